# The chart and the report in a real browser, headless Chromium: it builds
# from each the document an XML reader builds (nothing misread, no element
# made of a name); its pictures of them show the balance, the plain
# schedule, the marks and the bars where the chart put them, in their
# colours (read as areas of colour, whatever the fonts); and it prints the
# report of a 360-installment loan on Letter paper as ten pages, each
# table's heading on each page it runs on. Chromium ends each run when its
# picture or its PDF is written: nothing here waits on the clock. Skipped
# (status 77) where no chromium is on the PATH.
#
#   bash check_browser.sh path/to/kestram8 path/to/kestram8_picture
set -u

if [[ $# -ne 2 || ! -x $1 || ! -x $2 ]]; then
  echo "usage: bash $0 path/to/kestram8 path/to/kestram8_picture" >&2
  exit 2
fi
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
picture=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
if ! browser=$(command -v chromium); then
  echo "skipped: no chromium on the PATH (Debian chromium; make test installs it)"
  exit 77
fi
for tool in xmllint pdfinfo pdftotext; do
  if ! command -v $tool >/dev/null; then
    echo "FAIL: $tool is missing (make test installs libxml2-utils and poppler-utils)"
    exit 1
  fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-browser.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 2
mkdir home
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# browse ARGS... FILE: Chromium headless on FILE with a profile of its own,
# none of its own traffic (this machine has no network), its shared memory
# in files (a container's /dev/shm may be small), and the sandbox only where
# it can start: not as root. Its messages go to chromium.log.
browse() {
  local profile sandbox=()
  profile=$(mktemp -d "$scratch/profile.XXXXXX")
  [[ $(id -u) == 0 ]] && sandbox=(--no-sandbox)
  HOME=$scratch/home "$browser" --headless "${sandbox[@]}" --disable-gpu --disable-quic \
    --no-first-run --disable-background-networking --disable-component-update --disable-sync \
    --disable-dev-shm-usage --user-data-dir="$profile" "${@:1:$#-1}" "file://$scratch/${!#}" 2>>chromium.log
}

# loan NAME MEMBERS: NAME.json, monthly payments compounded semi-annually.
loan() {
  printf '{"format": "kestram8 loan", "version": 1, "compounding": "semi-annually", ' >"$1.json"
  printf '"payments": "monthly", "loan_date": "2027-01-23", "first_payment_date": "2027-02-23", ' >>"$1.json"
  printf '"lender": "Bramblewick Loans Inc.", %s}\n' "$2" >>"$1.json"
}
# A name that would make elements if it were not escaped.
sample='"borrower": "Tom & Jerry <b>\"Ltd\"</b> O'"'"'Neil", "amount": "4000.00", "term": "3.0", "rate": "11.50"'
loan sample "$sample"
loan reworked "$sample"', "calculation": {"count": 36}, "reworks": [
  {"option": "R", "amount": "150", "start": "6", "length": 36},
  {"option": "B", "installment": 12, "amount": "1000", "entry": "add", "length": 36}]'
loan thirty '"borrower": "Pat Thirty", "amount": "300000.00", "term": "30", "rate": "6.00"'
for name in sample reworked thirty; do
  "$binary" --chart "$name.json" >"$name.svg" && "$binary" --report "$name.json" >"$name.html" ||
    fail "the chart or the report of $name.json was refused"
done

xp() {
  xmllint --xpath "$2" "$1" 2>/dev/null
}
# count_xml FILE TAG: the elements of that name an XML reader finds.
count_xml() {
  xp "$1" "count(//*[local-name()='$2'])"
}
# count_dom FILE TAG: those the browser built, in its dump of the document.
count_dom() {
  grep -o "<$2[ >/]" "$1" | wc -l
}

# The browser's documents are the XML reader's, element for element.
for file in sample.svg reworked.svg sample.html reworked.html; do
  browse --dump-dom "$file" >"$file.dom"
  [[ -s $file.dom ]] || fail "$file: the browser gave no document"
  grep -qi 'parsererror\|This page contains the following errors' "$file.dom" &&
    fail "$file: the browser found errors: $(grep -io 'error on line[^<]*' "$file.dom" | head -1)"
  for tag in svg title desc polyline rect line text tr th td li section b; do
    [[ $(count_dom "$file.dom" "$tag") == $(count_xml "$file" "$tag") ]] ||
      fail "$file: the browser built $(count_dom "$file.dom" "$tag") <$tag>, an XML reader $(count_xml "$file" "$tag")"
  done
  [[ $(grep -o '<[a-zA-Z]' "$file.dom" | wc -l) == $(xp "$file" "count(//*)") ]] ||
    fail "$file: the browser built $(grep -o '<[a-zA-Z]' "$file.dom" | wc -l) elements, an XML reader $(xp "$file" "count(//*)")"
done
# The name, all markup, is the page's title as it stands.
grep -q '<title>Mortgage schedule: Tom &amp; Jerry &lt;b&gt;"Ltd"&lt;/b&gt; O'"'"'Neil: 4,000.00 at 11.50% over 3 years</title>' \
  sample.html.dom || fail "sample.html: the browser's title is $(grep -o '<title>[^<]*' sample.html.dom)"

# colours PNG [--in L,T,R,B] COLOUR...: leaves count, left, top, right and
# bottom, arrays by colour, from kestram8_picture.
colours() {
  declare -gA count=() left=() top=() right=() bottom=()
  local c n l t r b
  while read -r c n l t r b; do
    [[ -n $b ]] || continue
    count[$c]=$n left[$c]=$l top[$c]=$t right[$c]=$r bottom[$c]=$b
  done < <("$picture" "$@")
}
# near A B [SLACK]: two positions in pixels within SLACK (2) of each other.
near() {
  awk -v a="$1" -v b="$2" -v s="${3:-2}" 'BEGIN { exit !(a - b <= s && b - a <= s) }'
}
balance=1b4f8a plain=8a8a8a interest=e07b28 principal=3f9b5a mark=c0392b white=ffffff

# The chart's picture at its own size: where the SVG says, read back.
for name in sample reworked; do
  browse --hide-scrollbars --window-size=800,600 --screenshot="$scratch/$name.png" "$name.svg" >/dev/null
  [[ -s $name.png ]] || {
    fail "$name.svg: no picture taken"
    continue
  }
  px=$(xp "$name.svg" "string(//*[@id='balance-panel']/@x)")
  py=$(xp "$name.svg" "string(//*[@id='balance-panel']/@y)")
  pw=$(xp "$name.svg" "string(//*[@id='balance-panel']/@width)")
  ph=$(xp "$name.svg" "string(//*[@id='balance-panel']/@height)")
  panel=$(awk -v x="$px" -v y="$py" -v w="$pw" -v h="$ph" \
    'BEGIN { printf "%d,%d,%d,%d", x + 2, y + 2, x + w - 1, y + h - 2 }')
  # The bars' panel: from its axis's highest label to its lowest.
  bars_top=$(xp "$name.svg" "string(//*[@id='years-axis']/*[local-name()='text'][last()]/@y)")
  bars_bottom=$(xp "$name.svg" "string(//*[@id='years-axis']/*[local-name()='text'][1]/@y)")

  colours "$name.png" $white
  [[ ${count[$white]} -gt 240000 ]] || fail "$name.png: ${count[$white]} of 480000 pixels are white"
  # The balance runs from the panel's top left, the loan amount, down to
  # the axis; the bars stand in their own panel, principal on interest.
  colours "$name.png" --in "$(awk -v x="$px" -v y="$py" -v w="$pw" -v h="$ph" \
    'BEGIN { printf "%d,%d,%d,%d", x - 3, y - 3, x + w + 3, y + h + 3 }')" $balance
  [[ ${count[$balance]} -gt 400 ]] && near "${left[$balance]}" "$px" 3 &&
    near "${top[$balance]}" "$py" 3 && near "${bottom[$balance]}" "$(awk -v y="$py" -v h="$ph" 'BEGIN { print y + h }')" 3 ||
    fail "$name.png: the balance's ${count[$balance]} pixels lie in ${left[$balance]},${top[$balance]} to ${right[$balance]},${bottom[$balance]}"
  for bar in $interest $principal; do
    colours "$name.png" --in "$px,$bars_top,800,$bars_bottom" $bar
    inside=${count[$bar]}
    colours "$name.png" --in "$px,0,800,$(awk -v y="$bars_top" 'BEGIN { print y - 24 }')" $bar
    [[ $inside -gt 2000 && ${count[$bar]} -lt 200 ]] ||
      fail "$name.png: $bar: $inside pixels in the bars' panel, ${count[$bar]} above it but for the legend"
  done
  colours "$name.png" --in "$px,$bars_top,800,$bars_bottom" $interest $principal
  [[ ${top[$principal]} -lt ${top[$interest]} && ${bottom[$interest]} -ge ${bottom[$principal]} ]] ||
    fail "$name.png: the principal does not stand on the interest"
  # Inside the balance's panel: the plain schedule only beside the reworks,
  # reaching the panel's right end; the mark a line where the payments change.
  colours "$name.png" --in "$panel" $plain $mark
  if [[ $name == reworked ]]; then
    mark_x=$(xp reworked.svg "string(//*[@id='marks']/*[local-name()='line']/@x1)")
    [[ ${count[$plain]} -gt 150 ]] && near "${right[$plain]}" "$(awk -v x="$px" -v w="$pw" 'BEGIN { print x + w }')" 4 ||
      fail "$name.png: the plain schedule's ${count[$plain]} pixels end at ${right[$plain]}"
    [[ ${count[$mark]} -gt 50 ]] && near "${left[$mark]}" "$mark_x" && near "${right[$mark]}" "$mark_x" ||
      fail "$name.png: the mark's ${count[$mark]} pixels lie from ${left[$mark]} to ${right[$mark]}, not at $mark_x"
  else
    [[ ${count[$plain]} -lt 10 && ${count[$mark]} -lt 10 ]] ||
      fail "$name.png: ${count[$plain]} pixels of a plain schedule, ${count[$mark]} of a mark"
  fi
done

# The report's picture: the text first, then the chart drawn inline.
browse --hide-scrollbars --window-size=1000,1600 --screenshot="$scratch/report.png" reworked.html >/dev/null
colours report.png 222222 $balance $plain $interest $principal
for c in 222222 $balance $plain $interest $principal; do
  [[ ${count[$c]:-0} -gt 200 ]] || fail "report.png: ${count[$c]:-0} pixels of $c"
done
[[ ${top[222222]:-9999} -lt ${top[$balance]:-0} && ${bottom[$balance]:-9999} -lt ${bottom[$interest]:-0} ]] ||
  fail "report.png: the text, the balance and the bars are not in that order"

# Printed on Letter paper: the terms, the summary and the chart on page 1,
# the 31 year lines on page 2, the 360 installments on pages 3 to 10 (46
# below the heading on page 3, 49 on each page after), each page of a
# table under the table's heading.
browse --no-pdf-header-footer --print-to-pdf="$scratch/thirty.pdf" thirty.html >/dev/null
pages=$(pdfinfo thirty.pdf 2>/dev/null | sed -n 's/^Pages: *//p')
size=$(pdfinfo thirty.pdf 2>/dev/null | sed -n 's/^Page size: *//p')
[[ $pages == 10 && $size == "612 x 792 pts (letter)" ]] || fail "thirty.pdf: $pages pages of $size"
page() {
  pdftotext -f "$1" -l "$1" -layout thirty.pdf - 2>/dev/null
}
[[ $(page 1) == *Terms*Summary*"Balance, interest and principal"* ]] || fail "page 1 reads: $(page 1 | head -5)"
[[ $(page 2) == *"Year-end summaries"*Principal*Balance*2027*2057* ]] || fail "page 2 reads: $(page 2 | head -5)"
for n in $(seq 3 "${pages:-3}"); do
  above=$(page "$n" | awk '/^ *[0-9]+ +[0-9]{4}-[0-9]{2}-[0-9]{2} / { exit } { print }')
  [[ $above == *"Due date"*Payment*Interest*Principal*Balance* ]] ||
    fail "page $n has no heading above its rows: $(page "$n" | head -4)"
done
[[ $(page 3) == *Schedule*" 1 2027-02-23 "* && $(page "${pages:-3}") == *"360 2057-01-23 "* ]] ||
  fail "the schedule does not run from page 3 to the last"

if [[ $failures -gt 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the browser reads the chart and the report as written, draws them and prints the report"
