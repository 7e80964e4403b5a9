# The manual page renders without a single groff warning, and names the
# version the build gives the program.
#
#   bash check_manual.sh path/to/kestram8.1 VERSION
set -u

if [[ $# -ne 2 || ! -r $1 ]]; then
  echo "usage: bash $0 path/to/kestram8.1 VERSION" >&2
  exit 2
fi
page=$1 version=$2

if ! command -v groff >/dev/null; then
  echo "FAIL: groff is not installed (Debian: groff-base)"
  exit 1
fi

warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
status=$?
if [[ $status -ne 0 || -n $warnings ]]; then
  echo "FAIL: groff -man -ww reports (status $status):"
  echo "$warnings"
  exit 1
fi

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
