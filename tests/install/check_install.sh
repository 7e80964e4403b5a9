# make install puts exactly the program, its manual page and the library
# (its header, shared and static libraries, pkg-config file and CMake
# package) in place, under PREFIX and DESTDIR; the installed program runs;
# the library shows the names of its header alone; make uninstall takes all
# of it away again.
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
  (cd "$1" && find . ! -type d | LC_ALL=C sort)
}
# What make install puts under a prefix, led by |lead| ("./usr"). The CMake
# package's file of imported locations is named for the build type.
expected_files() {
  local f
  for f in bin/kestram8 include/kestram8/kestram8.h lib/cmake/kestram8/kestram8Config.cmake \
    lib/cmake/kestram8/kestram8ConfigVersion.cmake lib/cmake/kestram8/kestram8Targets-CONFIG.cmake \
    lib/cmake/kestram8/kestram8Targets.cmake lib/libkestram8.a lib/libkestram8.so \
    lib/libkestram8.so.$major lib/libkestram8.so.$version lib/pkgconfig/kestram8.pc \
    share/man/man1/kestram8.1; do
    echo "$1/$f"
  done | LC_ALL=C sort
}
installed_files() {
  files_under "$1" | sed 's/kestram8Targets-[a-z]*\.cmake$/kestram8Targets-CONFIG.cmake/'
}
major=${version%%.*}

# A package's staging folder: DESTDIR with PREFIX /usr.
stage=$scratch/stage
mkdir "$stage"
install_into "$stage" /usr
expected=$(expected_files ./usr)
[[ $(installed_files "$stage") == "$expected" ]] ||
  fail "the staging folder holds"$'\n'"$(files_under "$stage")"$'\n'"not"$'\n'"$expected"
[[ -x $stage/usr/bin/kestram8 ]] || fail "the installed program is not executable"
cmp -s "$source/kestram8.1" "$stage/usr/share/man/man1/kestram8.1" ||
  fail "the installed manual page differs from kestram8.1"
out=$("$stage/usr/bin/kestram8" --version </dev/null) || fail "the installed program failed"
[[ $out == "kestram8 $version" ]] || fail "the installed program says \"$out\""

# The library: its header as it stands in the source, the shared library
# under its SONAME with the links to it, and a pkg-config file that finds
# the header and the library wherever the tree was put.
lib=$stage/usr/lib
cmp -s "$source/include/kestram8/kestram8.h" "$stage/usr/include/kestram8/kestram8.h" ||
  fail "the installed header differs from include/kestram8/kestram8.h"
[[ -f $lib/libkestram8.so.$version && ! -L $lib/libkestram8.so.$version ]] ||
  fail "libkestram8.so.$version is not the library itself"
[[ $(readlink "$lib/libkestram8.so.$major") == "libkestram8.so.$version" &&
  $(readlink "$lib/libkestram8.so") == "libkestram8.so.$major" ]] ||
  fail "the links are libkestram8.so -> $(readlink "$lib/libkestram8.so"), libkestram8.so.$major -> $(readlink "$lib/libkestram8.so.$major")"
readelf -d "$lib/libkestram8.so.$version" | grep -q "SONAME.*\[libkestram8\.so\.$major\]" ||
  fail "the library's SONAME is not libkestram8.so.$major"
export PKG_CONFIG_PATH=$lib/pkgconfig
[[ $(pkg-config --modversion kestram8) == "$version" ]] ||
  fail "pkg-config gives version $(pkg-config --modversion kestram8)"
# (read drops the blank pkg-config ends its answer with)
read -r include < <(pkg-config --cflags-only-I kestram8)
read -r libdir < <(pkg-config --libs-only-L kestram8)
read -r libs < <(pkg-config --libs-only-l kestram8)
[[ -f ${include#-I}/kestram8/kestram8.h && -f ${libdir#-L}/libkestram8.so ]] ||
  fail "pkg-config names $include and $libdir, which hold no library"
[[ $libs == "-lkestram8" ]] || fail "pkg-config links $libs"

# Every name the shared library exports, and every name of the static one
# that is not a template's or an inline function's (which are merged with
# the program's), is one of the header's, in kestram8::.
exported=$(nm -DC --defined-only "$lib/libkestram8.so.$version" | cut -d' ' -f3-)
strong=$(nm -gC --defined-only "$lib/libkestram8.a" | awk '$2 ~ /^[A-TX-Z]$/' | cut -d' ' -f3-)
[[ -n $exported && -n $strong ]] || fail "no names in the libraries"
others=$(grep -v '^kestram8::' <<<"$exported"$'\n'"$strong")
[[ -z $others ]] || fail "the libraries show names that are not the header's: $(head -5 <<<"$others")"
grep -q '^kestram8::make_loan(kestram8::Terms const&)$' <<<"$exported" ||
  fail "the shared library exports no kestram8::make_loan"

make -s -C "$source" uninstall DESTDIR="$stage" PREFIX=/usr ||
  fail "make uninstall failed"
[[ -z $(files_under "$stage") ]] || fail "make uninstall left $(files_under "$stage")"
for dir in include/kestram8 lib/cmake/kestram8; do
  [[ ! -e $stage/usr/$dir ]] || fail "make uninstall left the folder $dir"
done

# A user's own prefix, with no DESTDIR.
home=$scratch/home/.local
install_into "" "$home"
[[ $(installed_files "$home") == "$(expected_files .)" ]] ||
  fail "PREFIX=$home holds $(files_under "$home")"
make -s -C "$source" uninstall PREFIX="$home" || fail "make uninstall failed"
[[ -z $(files_under "$home") ]] || fail "make uninstall left $(files_under "$home")"

echo "ok: kestram8 $version installs its program, manual page and library, and uninstalls"
