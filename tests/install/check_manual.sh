# The manual page renders without a single warning, through groff and
# through man as a reader opens it, and names the version the build gives
# the program.
#
#   bash check_manual.sh path/to/kestram8.1 VERSION
set -u

if [[ $# -ne 2 || ! -r $1 ]]; then
  echo "usage: bash $0 path/to/kestram8.1 VERSION" >&2
  exit 2
fi
page=$1 version=$2

for tool in "groff groff-base" "man man-db"; do
  if ! command -v "${tool% *}" >/dev/null; then
    echo "FAIL: ${tool% *} is not installed (Debian: ${tool#* })"
    exit 1
  fi
done

# warnings_of COMMAND...: what the command writes on standard error, and its
# status when it fails.
warnings_of() {
  local said status
  said=$("$@" 2>&1 >/dev/null)
  status=$?
  [[ $status -eq 0 ]] || said+=${said:+$'\n'}"(status $status)"
  printf '%s' "$said"
}

# Every warning groff knows, on its default device and on a terminal's, and
# the page as man shows it to a reader on 80 columns.
for command in "groff -man -ww -z" "groff -man -ww -z -Tutf8" "man --warnings -l"; do
  warnings=$(MANWIDTH=80 warnings_of $command "$page")
  if [[ -n $warnings ]]; then
    echo "FAIL: $command $page reports:"
    echo "$warnings"
    exit 1
  fi
done

# The page as a reader sees it: it has its sections and a non-empty body.
text=$(groff -man -Tutf8 -P -cbou "$page" 2>&1)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES; do
  grep -qx "$section" <<<"$text" || {
    echo "FAIL: the page has no $section section"
    exit 1
  }
done

th=$(grep -m1 '^\.TH ' "$page")
[[ $th == *"\"kestram8 $version\""* ]] || {
  echo "FAIL: the page's title line names no version $version: $th"
  exit 1
}
echo "ok: $page renders cleanly for kestram8 $version"
