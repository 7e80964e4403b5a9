# make install puts exactly the program and its manual page in place, under
# PREFIX and DESTDIR; the installed program runs; make uninstall takes both
# away again.
#
#   bash check_install.sh BUILD_DIR SOURCE_DIR VERSION
set -u

if [[ $# -ne 3 || ! -f $1/cmake_install.cmake || ! -f $2/Makefile ]]; then
  echo "usage: bash $0 BUILD_DIR SOURCE_DIR VERSION" >&2
  exit 2
fi
build=$1 source=$2 version=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# install_into ROOT PREFIX: installs the build as make install does, with
# DESTDIR ROOT (empty for none) and the PREFIX. files_under DIR: every file
# under DIR (not directories), sorted.
install_into() {
  DESTDIR=$1 cmake --install "$build" --prefix "$2" >"$scratch/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"
}
files_under() {
  (cd "$1" && find . ! -type d | sort)
}

# A package's staging folder: DESTDIR with PREFIX /usr.
stage=$scratch/stage
mkdir "$stage"
install_into "$stage" /usr
expected=$'./usr/bin/kestram8\n./usr/share/man/man1/kestram8.1'
[[ $(files_under "$stage") == "$expected" ]] ||
  fail "the staging folder holds"$'\n'"$(files_under "$stage")"$'\n'"not"$'\n'"$expected"
[[ -x $stage/usr/bin/kestram8 ]] || fail "the installed program is not executable"
cmp -s "$source/kestram8.1" "$stage/usr/share/man/man1/kestram8.1" ||
  fail "the installed manual page differs from kestram8.1"
out=$("$stage/usr/bin/kestram8" --version </dev/null) || fail "the installed program failed"
[[ $out == "kestram8 $version" ]] || fail "the installed program says \"$out\""

make -s -C "$source" uninstall DESTDIR="$stage" PREFIX=/usr ||
  fail "make uninstall failed"
[[ -z $(files_under "$stage") ]] || fail "make uninstall left $(files_under "$stage")"

# A user's own prefix, with no DESTDIR.
home=$scratch/home/.local
install_into "" "$home"
expected=$'./bin/kestram8\n./share/man/man1/kestram8.1'
[[ $(files_under "$home") == "$expected" ]] || fail "PREFIX=$home holds $(files_under "$home")"
make -s -C "$source" uninstall PREFIX="$home" || fail "make uninstall failed"
[[ -z $(files_under "$home") ]] || fail "make uninstall left $(files_under "$home")"

echo "ok: kestram8 $version installs its program and manual page, and uninstalls"
