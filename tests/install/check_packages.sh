# The package check that the Makefile runs before CMake, on a fake machine:
# dpkg-query, apt-get, sudo and id are stubs on a PATH of their own, so nothing
# is really installed. Each stub call is logged; apt-get logs the user it runs
# as and its front end.
#
#   bash check_packages.sh path/to/install-packages.sh
set -u

if [[ $# -ne 1 || ! -r $1 ]]; then
  echo "usage: bash $0 path/to/install-packages.sh" >&2
  exit 2
fi
script=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The stubs use nothing but bash itself, since their PATH holds only stubs.
# dpkg-query: every package is installed but those in MISSING (unknown to
# dpkg; "*" for all) and REMOVED (known, with only its configuration left).
stub() {
  printf '#!%s\n%s\n' "$BASH" "$2" >"$scratch/stubs/$1"
  chmod +x "$scratch/stubs/$1"
}
mkdir "$scratch/stubs"
stub dpkg-query '
echo "dpkg-query $*" >>"$LOG"
[[ $1 == -W && $2 == -f=* ]] || exit 2
format=${2#-f=} status=0
for p in "${@:3}"; do
  if [[ $MISSING == "*" || " $MISSING " == *" $p "* ]]; then
    echo "dpkg-query: no packages found matching $p" >&2
    status=1
    continue
  fi
  state=installed
  [[ " $REMOVED " == *" $p "* ]] && state=config-files
  line=${format//"\${Package}"/$p}
  printf "%b" "${line//"\${db:Status-Status}"/$state}"
done
exit $status'
stub apt-get 'echo "apt-get as $FAKE_UID with ${DEBIAN_FRONTEND:-no front end}: $*" >>"$LOG"'
# sudo clears the environment but for the variables given before the command.
stub sudo '
echo "sudo $*" >>"$LOG"
unset DEBIAN_FRONTEND
while [[ $1 == *=* ]]; do export "$1"; shift; done
FAKE_UID=0 exec "$@"'
stub id '[[ $1 == -u ]] && echo "$FAKE_UID"'

# machine NAME STUB...: a PATH directory holding only those stubs.
machine() {
  local dir=$scratch/$1 s
  mkdir "$dir"
  for s in "${@:2}"; do ln -s "$scratch/stubs/$s" "$dir/$s"; done
}
machine debian dpkg-query apt-get sudo id
machine nosudo dpkg-query apt-get id
machine noapt dpkg-query sudo id
machine bare id

# check MACHINE UID MISSING REMOVED TARGET [NAME=value...]: runs the script for
# TARGET, leaving its status, output, error output and the stubs' log in
# status, out, err and log.
check() {
  local where=$1 uid=$2 missing=$3 removed=$4 target=$5
  shift 5
  case_name="make $target on $where as uid $uid, missing \"$missing\" \"$removed\""
  : >"$scratch/log"
  env -i PATH="$scratch/$where" LOG="$scratch/log" FAKE_UID="$uid" MISSING="$missing" \
    REMOVED="$removed" "$@" "$BASH" "$script" "$target" >"$scratch/out" 2>"$scratch/err"
  status=$?
  out=$(<"$scratch/out") err=$(<"$scratch/err") log=$(<"$scratch/log")
}

# sorted WORD...: the words, one a line, sorted and without repeats.
sorted() {
  printf '%s\n' "$@" | sort -u
}
# installed: the packages of the logged apt-get install, sorted.
installed() {
  sorted $(grep -m1 '^apt-get.*: install ' <<<"$log" | sed 's/.*: install //' | tr ' ' '\n' | grep -v '^-')
}
# named: the packages named after "missing here:", sorted.
named() {
  sorted $(grep -m1 -o 'missing here: .*' <<<"$err" | cut -d: -f2)
}
expect() {
  [[ $status == "$1" ]] || fail "$case_name: status $status, not $1"$'\n'"$out"$'\n'"$err"
}
expect_no_apt_get() {
  grep -q '^apt-get\|^sudo' <<<"$log" && fail "$case_name: called"$'\n'"$log"
}

# (a) Nothing missing: one dpkg-query, no apt-get, nothing said.
for target in run test fuzz; do
  check debian 1000 "" "" "$target"
  expect 0
  [[ -z $out && -z $err ]] || fail "$case_name: said"$'\n'"$out$err"
  [[ $(grep -c . <<<"$log") == 1 && $log == "dpkg-query -W "* ]] ||
    fail "$case_name: the stubs' log is"$'\n'"$log"
done

# (b) Missing as root: apt-get update, then apt-get install of exactly the
# missing packages that the target needs, with no questions asked. A package
# with only its configuration left is missing too.
missing="libncurses-dev libgtest-dev tmux" removed="groff-base"
for row in "run:libncurses-dev" "all:libncurses-dev" "bench:libncurses-dev" \
  "money-walk:libncurses-dev" "install:libncurses-dev" "soak:libncurses-dev" \
  "fuzz:libncurses-dev" \
  "test:groff-base libgtest-dev libncurses-dev tmux" \
  "fuzz-seeds:groff-base libgtest-dev libncurses-dev tmux" \
  "tsan:groff-base libgtest-dev libncurses-dev tmux"; do
  check debian 0 "$missing" "$removed" "${row%%:*}"
  expect 0
  want="apt-get as 0 with noninteractive: update -q"$'\n'"apt-get as 0 with noninteractive: install -y -q --no-install-recommends "
  [[ $(grep '^apt-get' <<<"$log") == "$want"* && $(grep -c '^apt-get' <<<"$log") == 2 ]] ||
    fail "$case_name: apt-get was called"$'\n'"$log"
  [[ $(installed) == "$(sorted ${row#*:})" ]] ||
    fail "$case_name: installed $(installed), not ${row#*:}"
  grep -q '^sudo' <<<"$log" && fail "$case_name: root went through sudo"
  [[ $out == "kestram8: installing "* && $(sorted $(sed 's/.*: //' <<<"$out")) == "$(installed)" ]] ||
    fail "$case_name: said \"$out\""
done

# (c) Not root: the same through sudo, which is given the front end.
check debian 1000 "tmux" "" test
expect 0
[[ $log == *"sudo DEBIAN_FRONTEND=noninteractive apt-get update -q"* &&
  $(installed) == tmux && $(grep -c '^apt-get as 0 with noninteractive' <<<"$log") == 2 &&
  $(grep -c '^apt-get' <<<"$log") == 2 ]] || fail "$case_name: the stubs' log is"$'\n'"$log"

# Neither root nor sudo: refused, with the packages and the command for root.
check nosudo 1000 "tmux libncurses-dev" "" run
expect 1
expect_no_apt_get
[[ $(named) == libncurses-dev && $err == *"apt-get install --no-install-recommends libncurses-dev"* ]] ||
  fail "$case_name: said \"$err\""

# (d) No apt-get: the exact missing packages, and a failure.
check noapt 0 "tmux libncurses-dev" "" run
expect 1
expect_no_apt_get
[[ $(named) == libncurses-dev ]] || fail "$case_name: said \"$err\""

# No apt-get and no dpkg-query: every package the target needs, the same that
# apt-get installs on a machine that has none of them. run needs the compiler
# and curses, and neither GoogleTest nor tmux; test needs all of those.
declare -A needs
for target in run test; do
  check debian 0 "*" "" "$target"
  all=$(installed)
  check bare 0 "" "" "$target"
  expect 1
  needs[$target]=$(named)
  [[ -n ${needs[$target]} && ${needs[$target]} == "$all" ]] ||
    fail "$case_name: named \"${needs[$target]}\", where apt-get installs \"$all\""
done
for p in cmake make g++ libncurses-dev; do
  grep -qx -- "$p" <<<"${needs[run]}" || fail "make run does not install $p"
done
for p in libgtest-dev tmux parallel chromium; do
  grep -qx -- "$p" <<<"${needs[run]}" && fail "make run installs $p"
done
for p in ${needs[run]} libgtest-dev tmux groff-base man-db parallel libxml2-utils chromium \
  poppler-utils zlib1g-dev; do
  grep -qx -- "$p" <<<"${needs[test]}" || fail "make test does not install $p"
done

# The opt-out, and a target the script does not know.
check nosudo 1000 "*" "" test KESTRAM8_NO_INSTALL=1
expect 0
[[ -z $out$err && -z $log ]] || fail "$case_name with KESTRAM8_NO_INSTALL=1: $out$err$log"
check debian 0 "" "" clean
expect 2

if [[ $failures -ne 0 ]]; then
  exit 1
fi
echo "ok: each make target installs exactly the Debian packages it needs that are missing"
