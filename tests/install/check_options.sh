# The command line through the built binary: what goes to standard output
# and standard error, and the exit status. None of these runs has a
# terminal, so an option that tried to take the terminal over would fail.
#
#   bash check_options.sh path/to/kestram8 VERSION
set -u

if [[ $# -ne 2 || ! -x $1 ]]; then
  echo "usage: bash $0 path/to/kestram8 VERSION" >&2
  exit 2
fi
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-options.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

# check STATUS STDOUT-PATTERN STDERR-PATTERN ARGS...: the patterns are
# extended regular expressions matched against the whole output; "" means
# that stream must be empty.
check() {
  local want_status=$1 want_out=$2 want_err=$3
  shift 3
  (cd "$scratch" && env -u TERM -u KESTRAM8_PRINTER "$binary" "$@" </dev/null \
    >"$scratch/out" 2>"$scratch/err")
  local status=$? out err
  out=$(<"$scratch/out") err=$(<"$scratch/err")
  local what="kestram8 $*"
  if [[ $status -ne $want_status ]]; then
    echo "FAIL: $what: exit status $status, not $want_status"
    failures=$((failures + 1))
  fi
  if [[ -z $want_out && -n $out || -n $want_out && ! $out =~ ^$want_out$ ]]; then
    echo "FAIL: $what: standard output is"
    echo "$out"
    failures=$((failures + 1))
  fi
  if [[ -z $want_err && -n $err || -n $want_err && ! $err =~ ^$want_err$ ]]; then
    echo "FAIL: $what: standard error is"
    echo "$err"
    failures=$((failures + 1))
  fi
}

usage='Usage: kestram8 \[--printer PATH\] \[LOANFILE\]'$'\n''.*man kestram8'
check 0 "$usage" "" --help
check 0 "$usage" "" -h
check 0 "$usage" "" --printer somewhere.prn --help
check 0 "kestram8 ${version//./\\.}" "" --version
check 2 "" "kestram8: unknown option '--bogus'"$'\n'"$usage" --bogus
check 2 "" "kestram8: unknown option '--bogus'"$'\n'"$usage" --bogus --help
check 2 "" "kestram8: option '--printer' needs a path"$'\n'"$usage" --printer
check 2 "" "kestram8: unexpected argument 'other'"$'\n'"$usage" loan other
# Without options the program wants a terminal, and says so.
check 1 "" "kestram8: standard input and output must be a terminal"
check 1 "" "kestram8: standard input and output must be a terminal" --printer x.prn

# Standard output that cannot be written is a failure, not a silent success.
if (cd "$scratch" && "$binary" --version >&- 2>/dev/null); then
  echo "FAIL: kestram8 --version with standard output closed reported success"
  failures=$((failures + 1))
fi

# None of the runs above printed anything or left a printer file behind.
if [[ -n $(ls -A "$scratch" | grep -vxE 'out|err') ]]; then
  echo "FAIL: the runs left files behind: $(ls -A "$scratch")"
  failures=$((failures + 1))
fi

((failures == 0)) && echo "ok: the command line of kestram8 $version"
((failures == 0))
