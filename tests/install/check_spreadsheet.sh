# The README's worked examples in a real spreadsheet: the cells its tables
# give are laid into a sheet and filled down as it says, LibreOffice Calc
# works the sheet out headless, and every row must be the program's own
# schedule of the example to the cent; then the same for the example recast
# at a new rate, its cells put in where the README says. Skipped (status 77)
# where LibreOffice is not installed: make test does not install it.
#
#   bash check_spreadsheet.sh path/to/README.md path/to/kestram8
set -u

if [[ $# -ne 2 || ! -r $1 || ! -x $2 ]]; then
  echo "usage: bash $0 path/to/README.md path/to/kestram8" >&2
  exit 2
fi
readme=$1 binary=$2
office=$(command -v soffice || command -v libreoffice) || {
  echo "skipped: LibreOffice is not installed (Debian: libreoffice-calc-nogui)"
  exit 77
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-sheet.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# The example's section, up to the next heading of its level or above.
example=$(awk '/^### Worked example/ { on = 1; print; next } on && /^##? / { exit } on' "$readme")
[[ -n $example ]] || fail "the README has no worked example"

# take_formulas SECTION CELL...: the README's formula for each CELL, from
# the table of cells in SECTION, into cell_CELL.
take_formulas() {
  local section=$1 cell var
  shift
  for cell in "$@"; do
    printf -v "cell_$cell" '%s' "$(sed -n "s/^| $cell\( ([^)]*)\)\? | \`\(=.*\)\` |\$/\2/p" <<<"$section")"
    var=cell_$cell
    [[ -n ${!var} ]] || fail "the README's sheet has no formula for $cell"
  done
}
cell_B3='' cell_B4=''
take_formulas "$example" B1 B2 A5 B5 C5 D5 E5
last_row=$(tr '\n' ' ' <<<"$example" | grep -o 'fill row 5 down to row [0-9]*' | grep -o '[0-9]*$')
[[ -n $last_row ]] || fail "the README does not say how far to fill row 5"

# The loan, from the README's own words.
terms=$(grep -oE '[0-9,]+ at [0-9.]+% compounded [a-z-]+ over [0-9]+ years, paid [a-z-]+' \
  <<<"$example" | head -1)
read -r amount _ rate _ compounding _ years _ _ payments <<<"$terms"
[[ -n $payments ]] || fail "the README's example names no terms"
# loan_file MEMBERS: the example's loan file, MEMBERS (JSON) after its terms.
loan_file() {
  cat >"$scratch/example.json" <<EOF
{ "format": "kestram8 loan", "version": 1, "borrower": "Example", "amount": "${amount//,/}",
  "term": "$years", "rate": "${rate%\%}", "compounding": "$compounding", "payments": "$payments",
  "loan_date": "2027-01-23", "first_payment_date": "2027-02-23", "lender": "Example"$1 }
EOF
}

# check_sheet WHAT: the cells taken, laid into a sheet that LibreOffice works
# out, against kestram8 --schedule of example.json.
check_sheet() {
  "$binary" --schedule "$scratch/example.json" | tr -d '\r' >"$scratch/program.csv" ||
    fail "kestram8 --schedule refused the README's $1"

  # The sheet as a flat OpenDocument file: B1 to B4 hold the cells given,
  # row 4 the opening balance, rows 5 to last_row the formulas of row 5 filled
  # down (relative rows move, $-rows stay), and the row after them the sum of
  # column C.
  awk -v last="$last_row" -v amount="${amount//,/}" \
    -v b1="$cell_B1" -v b2="$cell_B2" -v a5="$cell_A5" -v b5="$cell_B5" -v c5="$cell_C5" \
    -v d5="$cell_D5" -v e5="$cell_E5" -v b3="$cell_B3" -v b4="$cell_B4" '
    function odf(f, shift,   out, ref, col, row) {
      sub(/^=/, "", f)
      out = ""
      while (match(f, /\$?[A-Z]\$?[0-9]+/)) {
        ref = substr(f, RSTART, RLENGTH)
        out = out substr(f, 1, RSTART - 1)
        f = substr(f, RSTART + RLENGTH)
        if (ref ~ /\$[0-9]/) { out = out "[." ref "]"; continue }
        col = ref; sub(/[0-9]+$/, "", col)
        row = ref; sub(/^\$?[A-Z]/, "", row)
        out = out "[." col (row + shift) "]"
      }
      out = out f
      gsub(/,/, ";", out)
      gsub(/&/, "\\&amp;", out); gsub(/</, "\\&lt;", out); gsub(/>/, "\\&gt;", out)
      return "of:=" out
    }
    function cell(f) { return "<table:table-cell table:formula=\"" f "\"/>" }
    function value(v) { return "<table:table-cell office:value-type=\"float\" office:value=\"" v "\"/>" }
    BEGIN {
      empty = "<table:table-cell/>"
      print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      print "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"" \
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"" \
        " xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\"" \
        " office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
      print "<office:body><office:spreadsheet><table:table table:name=\"example\">"
      print "<table:table-row>" empty cell(odf(b1, 0)) "</table:table-row>"
      print "<table:table-row>" empty cell(odf(b2, 0)) "</table:table-row>"
      print "<table:table-row>" empty (b3 == "" ? empty : cell(odf(b3, 0))) "</table:table-row>"
      print "<table:table-row>" value(0) (b4 == "" ? empty : cell(odf(b4, 0))) empty empty \
        value(amount) "</table:table-row>"
      for (r = 5; r <= last; ++r) {
        s = r - 5
        print "<table:table-row>" cell(odf(a5, s)) cell(odf(b5, s)) cell(odf(c5, s)) \
          cell(odf(d5, s)) cell(odf(e5, s)) "</table:table-row>"
      }
      print "<table:table-row>" empty empty cell("of:=SUM([.C5:.C" last "])") "</table:table-row>"
      print "</table:table></office:spreadsheet></office:body></office:document>"
    }' >"$scratch/example.fods"

  # Values as worked out, not as shown; a profile of its own, so that another
  # LibreOffice running meanwhile is left alone.
  rm -rf "$scratch/out"
  (cd "$scratch" && "$office" -env:UserInstallation="file://$scratch/profile" --headless \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1' \
    --outdir "$scratch/out" example.fods >"$scratch/office.log" 2>&1)
  # One file a sheet, named after it.
  sheet=$scratch/out/example-example.csv
  [[ -s $sheet ]] || fail "LibreOffice wrote no sheet: $(cat "$scratch/office.log")"
  if grep -q 'Err:\|#' "$sheet"; then
    fail "the sheet has errors: $(grep -m3 'Err:\|#' "$sheet")"
  fi

  # Row by row: payment, interest, principal and balance; then the total.
  result=$(awk -F, -v last="$last_row" '
    NR == FNR { if (FNR > 1) { row[$1] = $3 " " $4 " " $5 " " $8; total = $6 }; next }
    { gsub(/"/, "") }
    FNR >= 5 && FNR <= last {
      got = sprintf("%.2f %.2f %.2f %.2f", $2, $3, $4, $5)
      if (got != row[$1]) { print "installment " $1 ": the sheet " got ", the program " row[$1]; bad++ }
      n++
    }
    FNR == last + 1 && sprintf("%.2f", $3) != total { print "total interest " $3 " against " total; bad++ }
    END { if (n != length(row)) print n " rows in the sheet, " length(row) " in the schedule"; exit bad > 0 || n != length(row) }
  ' "$scratch/program.csv" "$sheet") || fail "the sheet is not the program's schedule:"$'\n'"$(head -20 <<<"$result")"
  echo "ok: the README's sheet of its $1 gives the program's $((last_row - 4)) rows in LibreOffice Calc"
}
loan_file ''
check_sheet 'worked example'

# The recast: its cells in place of the sheet's, and the example's loan
# file with the rate change the README types.
recast=$(awk '/^### Worked example of a recast/ { on = 1; print; next } on && /^##? / { exit } on' "$readme")
[[ -n $recast ]] || fail "the README has no worked example of a recast"
take_formulas "$recast" B3 B4 C5 B5
change=$(grep -oE 'recast at [0-9.]+% from installment [0-9]+' <<<"$recast" | head -1)
read -r _ _ new_rate _ _ start <<<"$change"
[[ -n $start ]] || fail "the README's recast names no rate and installment"
count=$((last_row - 4))
loan_file ", \"calculation\": {\"count\": $count}, \"reworks\": [{\"option\": \"rate\",
  \"start\": $start, \"rate\": \"${new_rate%\%}\", \"payment\": \"recast\", \"length\": $count}]"
check_sheet 'worked example of a recast'
