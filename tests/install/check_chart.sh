# The chart (SVG) and the report (HTML) through the built binary, read back
# with xmllint: both are well-formed XML with every name escaped, nothing is
# fetched from outside, the chart's points are the schedule's balances
# scaled to its axis, its bars the year-end lines' interest and principal,
# and the report's tables hold the exports' rows. The browser's reading of
# them is check_browser.sh's.
#
#   bash check_chart.sh path/to/kestram8
set -u

if [[ $# -ne 1 || ! -x $1 ]]; then
  echo "usage: bash $0 path/to/kestram8" >&2
  exit 2
fi
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
if ! command -v xmllint >/dev/null; then
  echo "FAIL: xmllint is missing (Debian libxml2-utils; make test installs it)"
  exit 1
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-chart.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 2
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# loan NAME MEMBERS: NAME.json, a monthly loan compounded semi-annually with
# the members given (borrower, amount, term, rate, runs).
loan() {
  printf '{"format": "kestram8 loan", "version": 1, "compounding": "semi-annually", ' >"$1.json"
  printf '"payments": "monthly", "loan_date": "2027-01-23", "first_payment_date": "2027-02-23", ' >>"$1.json"
  printf '"lender": "Bramblewick Loans Inc.", %s}\n' "$2" >>"$1.json"
}
sample='"borrower": "Oskar Brendelmeyer", "amount": "4000.00", "term": "3.0", "rate": "11.50"'
loan sample "$sample"
loan reworked "$sample"', "calculation": {"count": 36}, "reworks": [
  {"option": "R", "amount": "150", "start": "6", "length": 36},
  {"option": "B", "installment": 12, "amount": "1000", "entry": "add", "length": 36}]'
loan reworked_plain "$sample"', "calculation": {"count": 36}'
# 600 rows, and a name that is all markup.
name="Tom & Jerry <\\\"Ltd\\\"> O'Neil"
loan long "\"borrower\": \"$name\", \"amount\": \"250000.00\", \"term\": \"50\", \"rate\": \"6.25\""
# A balloon at installment 120 that repays the loan there.
early='"borrower": "Ann Early", "amount": "200000.00", "term": "30", "rate": "5.00"'
loan balloon "$early"', "calculation": {"count": 360}, "reworks": [
  {"option": "B", "installment": 120, "amount": "180000", "entry": "add", "length": 360}]'
loan balloon_plain "$early"', "calculation": {"count": 360}'
# A higher rate from installment 61 with the payment kept: the payment no
# longer covers the interest and the balance grows to the table's end.
kept='"borrower": "Kim Kept", "amount": "200000.00", "term": "30", "rate": "5.00"'
loan kept "$kept"', "calculation": {"count": 360}, "reworks": [
  {"option": "rate", "start": 61, "rate": "7.250", "payment": "kept", "length": 360}]'
loan kept_plain "$kept"', "calculation": {"count": 360}'
# A recast at the same rate: a new payment from there.
loan recast "$kept"', "calculation": {"count": 360}, "reworks": [
  {"option": "rate", "start": 61, "rate": "7.250", "payment": "recast", "length": 360}]'
# The same kept change, then payments of 1,200.00 from installment 30, which makes the
# rows from there afresh: the rate change is gone.
loan replaced "$kept"', "calculation": {"count": 360}, "reworks": [
  {"option": "rate", "start": 61, "rate": "7.250", "payment": "kept", "length": 360},
  {"option": "R", "amount": "1200", "start": "30", "length": 600}]'

# run ARGS... (standard input from $input): leaves status, out and err.
input=/dev/null
run() {
  "$binary" "$@" <"$input" >out 2>err
  status=$?
}

# xp FILE XPATH: what xmllint finds there (elements by local name, as the
# SVG and the page each have a namespace of their own).
xp() {
  xmllint --xpath "$2" "$1" 2>/dev/null
}
# attrs FILE XPATH: the values of the attributes it finds, one a line.
attrs() {
  xp "$1" "$2" | grep -o '="[^"]*"' | sed 's/^="//; s/"$//'
}
el() {
  echo "*[local-name()='$1']"
}

# The first and the last of an axis's labels, as "y value" pairs: the axis
# the points are read against. Each label stands at its amount's height.
axis() {
  paste -d' ' <(attrs "$1" "//*[@id='$2']/$(el text)/@y") \
    <(xp "$1" "//*[@id='$2']/$(el text)/text()" | tr -d ,) | sed -n '1p;$p' | tr '\n' ' '
}

# check_points SVG ID CSV OPENING COUNT: the polyline ID has a point for the
# opening balance and for each installment of the CSV, the n-th at n/COUNT
# of the balance panel's width and at its balance's height on the axis.
check_points() {
  local svg=$1 id=$2 csv=$3 opening=$4 count=$5
  local points x width
  points=$(xp "$svg" "string(//*[@id='$id']/@points)")
  x=$(xp "$svg" "string(//*[@id='balance-panel']/@x)")
  width=$(xp "$svg" "string(//*[@id='balance-panel']/@width)")
  local why
  why=$(tr -d '\r' <"$csv" | awk -F, -v points="$points" -v px="$x" -v pw="$width" \
    -v count="$count" -v opening="$opening" -v axis="$(axis "$svg" balance-axis)" '
    function off(a, b) { return a - b > 0.006 || b - a > 0.006 }
    BEGIN { n = split(points, p, " "); split(axis, t, " ") }
    NR > 1 { balance[++rows] = $8 }
    END {
      if (n != rows + 1) { print n " points for " rows " installments"; exit }
      balance[0] = opening
      for (i = 0; i <= rows; i++) {
        split(p[i + 1], xy, ",")
        x = px + pw * i / count
        y = t[1] + (balance[i] - t[2]) * (t[3] - t[1]) / (t[4] - t[2])
        if (off(xy[1], x) || off(xy[2], y)) { print "point " i " is " p[i + 1] ", not " x "," y; exit }
      }
    }')
  [[ -z $why && -n $points ]] || fail "$svg: $id against $csv: ${why:-no points}"
}

# check_bars SVG CSV: one interest bar and one principal bar a year line of
# the year-end CSV, each as tall as its amount on the bars' axis; and the
# chart's description gives the same figures.
check_bars() {
  local svg=$1 csv=$2 why
  why=$(tr -d '\r' <"$csv" | awk -F, -v axis="$(axis "$svg" years-axis)" \
    -v interest="$(attrs "$svg" "//*[@id='interest-bars']/*/@height" | tr '\n' ' ')" \
    -v principal="$(attrs "$svg" "//*[@id='principal-bars']/*/@height" | tr '\n' ' ')" '
    function off(a, b) { return a - b > 0.011 || b - a > 0.011 }
    BEGIN {
      split(axis, t, " "); scale = (t[1] - t[3]) / (t[4] - t[2])
      n = split(interest, hi, " "); split(principal, hp, " ")
    }
    NR > 1 {
      ++years
      if (off(hi[years], $3 * scale)) { print $1 ": interest bar " hi[years] ", not " $3 * scale; exit }
      p = $4 < 0 ? -$4 : $4
      if (off(hp[years], p * scale)) { print $1 ": principal bar " hp[years] ", not " p * scale; exit }
    }
    END { if (n != years) print n " bars for " years " years" }')
  [[ -z $why ]] || fail "$svg: bars against $csv: $why"
  local told wanted
  told=$(xp "$svg" "string(//$(el desc))" | grep -o '[0-9]\{4\}, [0-9,.]* interest and [0-9,.-]* principal' | tr -d ,)
  wanted=$(tr -d '\r' <"$csv" | awk -F, 'NR > 1 { print $1 " " $3 " interest and " $4 " principal" }')
  [[ -n $told && $told == "$wanted" ]] || fail "$svg: the description's years are"$'\n'"$told"
}

# well_formed OPTION NAME FILE: OPTION's export of NAME.json written to FILE
# without a word on standard error, well-formed XML, with no script and
# nothing that a reader would fetch from outside.
well_formed() {
  run "$1" "$2.json"
  [[ $status == 0 && ! -s err ]] || fail "$1 $2.json: status $status: $(<err)"
  mv out "$3"
  xmllint --noout "$3" 2>err || fail "$3 is not well-formed XML: $(<err)"
  grep -Eiq '<script|<foreignObject|<image|<img|<link|<iframe|<object|src=|href=|url\(|@import' \
    "$3" && fail "$3 reaches outside or runs a script"
}

# Every loan: a well-formed picture, the points and the bars of the
# exports' figures.
for name in sample reworked long balloon kept recast replaced; do
  well_formed --chart "$name" "$name.svg"
  [[ $(xp "$name.svg" "count(/$(el svg)/$(el title))") == 1 &&
    $(xp "$name.svg" "string(/$(el svg)/$(el desc))") == *"installments"* ]] ||
    fail "$name.svg has no title and description for a screen reader"
  run --schedule "$name.json"
  mv out "$name.csv"
  run --year-end "$name.json"
  mv out "$name.year-end.csv"
  check_bars "$name.svg" "$name.year-end.csv"
done
# Without reworks the points span the width; with them the plain schedule
# runs beside, and the longer of the two spans it.
check_points sample.svg balance sample.csv 4000.00 36
check_points long.svg balance long.csv 250000.00 600
for name in reworked balloon kept; do
  run --schedule "${name}_plain.json"
  mv out "${name}_plain.csv"
  count=$(($(wc -l <"${name}_plain.csv") - 1))
  rows=$(($(wc -l <"$name.csv") - 1))
  ((rows > count)) && count=$rows
  opening=$(sed -n 's/.*"amount": "\([0-9.]*\)".*/\1/p' "$name.json" | head -1)
  check_points "$name.svg" balance "$name.csv" "$opening" "$count"
  check_points "$name.svg" plain-balance "${name}_plain.csv" "$opening" "$count"
done
for name in sample long; do
  [[ $(xp "$name.svg" "count(//*[@id='plain-balance'])") == 0 ]] ||
    fail "$name.svg draws a plain schedule beside a loan without reworks"
done
# A change of payment or rate is marked where it starts, at the end of the
# installment before it: the payments of 150.00 from installment 6, the rate
# from 61; the balloon, of one installment, is not, nor a change that a
# later one made afresh.
while IFS='|' read -r name before count label; do
  x=$(xp "$name.svg" "string(//*[@id='balance-panel']/@x)")
  width=$(xp "$name.svg" "string(//*[@id='balance-panel']/@width)")
  marks=$(attrs "$name.svg" "//*[@id='marks']/$(el line)/@x1")
  if [[ -z $before ]]; then
    [[ -z $marks ]] || fail "$name.svg marks a change at $marks"
    continue
  fi
  awk -v m="$marks" -v px="$x" -v pw="$width" -v i="$before" -v n="$count" \
    'BEGIN { d = m - (px + pw * i / n); exit !(d < 0.006 && d > -0.006) }' ||
    fail "$name.svg: the mark stands at '$marks', not at installment $before's end"
  [[ $(xp "$name.svg" "string(//*[@id='marks'])") == "$label" ]] ||
    fail "$name.svg: the mark says '$(xp "$name.svg" "string(//*[@id='marks'])")'"
done <<'MARKS'
reworked|5|36|From installment 6: payments of 150.00
kept|60|600|From installment 61: 7.250% (kept)
recast|60|360|From installment 61: 7.250% (recast), payments of 1,313.88
replaced|29|430|From installment 30: payments of 1,200.00From installment 61: 7.250% (kept)
balloon|||
sample|||
MARKS
# The balance that grows is told, with where the payment stops covering
# the interest.
[[ $(xp kept.svg "string(//$(el desc))") == *"It grows to 282,327.89 after installment 599."*"From installment 61 the payment of 1067.38 no longer covers the interest."* ]] ||
  fail "kept.svg: the description is $(xp kept.svg "string(//$(el desc))" | head -c 400)"
# The name stays text, whatever it holds.
[[ $(xp long.svg "string(/$(el svg)/$(el title))") == "Tom & Jerry <\"Ltd\"> O'Neil: 250,000.00 at 6.25% over 50 years" ]] ||
  fail "long.svg: the title is '$(xp long.svg "string(/$(el svg)/$(el title))")'"

# The loan on standard input draws the same; the size is the one asked.
input=sample.json run --chart -
cmp -s out sample.svg || fail "--chart - differs from --chart sample.json"
input=/dev/null run --chart --width 1200 --height 900 sample.json
[[ $status == 0 && $(xp out "concat(/$(el svg)/@width, ' ', /$(el svg)/@height, ' ', /$(el svg)/@viewBox)") == \
  "1200 900 0 0 1200 900" ]] || fail "--width 1200 --height 900: $(head -c 300 out)"
check_points out balance sample.csv 4000.00 36

# Refused, with the reason, and nothing on standard output: sizes outside
# what the chart takes, and the batch, which stays a filter of data (even
# with a loan waiting on standard input).
input=sample.json
while IFS='|' read -r args message; do
  run $args
  [[ $status == 2 && $(head -1 err) == "kestram8: $message" && ! -s out ]] ||
    fail "$args: status $status, '$(head -1 err)', $(wc -c <out) bytes out"
done <<'EOF'
--chart --width 479 sample.json|option '--width' takes 480 to 4000 (pixels) for --chart, not '479'
--chart --height 3001 sample.json|option '--height' takes 360 to 3000 (pixels) for --chart, not '3001'
--report --height 600 sample.json|option '--height' is for --chart
--batch --chart|option '--chart' does not go with --batch: a chart is one picture of one loan
--batch --report|option '--report' does not go with --batch: a report is one page of one loan
EOF
input=/dev/null

# The report: one well-formed page with the chart inline, nothing from
# outside, and the exports' rows in its tables.
for name in sample reworked long balloon kept; do
  well_formed --report "$name" "$name.html"
  [[ $(xp "$name.html" "count(//$(el figure)/$(el svg)//*[@id='balance'])") == 1 ]] ||
    fail "$name.html holds no chart"
  for table in schedule:"$name.csv" years:"$name.year-end.csv"; do
    id=${table%%:*} csv=${table#*:}
    rows="//*[@id='$id']//$(el tbody)/$(el tr)"
    [[ $(xp "$name.html" "count($rows)") == $(($(wc -l <"$csv") - 1)) ]] ||
      fail "$name.html: $(xp "$name.html" "count($rows)") rows in $id for $(($(wc -l <"$csv") - 1))"
    for n in 1 2 "$(($(wc -l <"$csv") - 1))"; do
      got=$(xp "$name.html" "$rows[$n]/$(el td)/text()" | tr -d , | paste -sd,)
      want=$(sed -n "$((n + 1))p" "$csv" | tr -d '\r')
      [[ $got == "$want" ]] || fail "$name.html: $id row $n is '$got', not '$want'"
    done
  done
done
[[ $(xp long.html "string(//$(el title))") == "Mortgage schedule: Tom & Jerry <\"Ltd\"> O'Neil: 250,000.00 at 6.25% over 50 years" ]] ||
  fail "long.html: the title is '$(xp long.html "string(//$(el title))")'"
# The summary beside the plain schedule: the figures of --summary.
run --summary reworked.json
summary=$(tr -s ' ' <out)
for label in "Installments" "Total interest"; do
  got=$(xp reworked.html "//*[@id='summary']//$(el tr)[$(el th)='$label']/$(el td)/text()" |
    tr -d , | paste -sd' ')
  [[ $summary == *"$label $got"* ]] || fail "reworked.html: $label reads '$got'"$'\n'"$summary"
done
# The changes are listed in order, and the schedule's row where the
# payments change is marked.
[[ $(xp reworked.html "//*[@id='terms']//$(el li)/text()" | paste -sd'|') == \
  "From installment 6: payments of 150.00|Installment 12: 1,000.00 added to the payment" ]] ||
  fail "reworked.html lists the changes as '$(xp reworked.html "//*[@id='terms']//$(el li)/text()")'"
[[ $(xp reworked.html "string(//*[@id='schedule']//$(el tr)[@class='change']/$(el td)[1])") == 6 ]] ||
  fail "reworked.html does not mark installment 6"
run --summary kept.json
rate_line=$(sed -n 's/^Rate change *//p' out)
[[ -n $rate_line && $(xp kept.html "string(//*[@id='summary']//$(el tr)[$(el th)='Rate change']/$(el td))") == "$rate_line" ]] ||
  fail "kept.html: the summary's rate change is not '$rate_line'"
[[ $(xp kept.html "//*[@id='terms']//$(el li)/text()") == "From installment 61: 7.250% (kept)" &&
  $(xp kept.html "string(//*[@id='schedule']//$(el tr)[@class='change']/$(el td)[1])") == 61 ]] ||
  fail "kept.html does not list and mark the rate change from installment 61"

if [[ $failures -gt 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the chart and the report are well-formed, and draw and hold the exports' figures"
