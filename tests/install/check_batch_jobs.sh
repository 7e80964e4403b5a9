# The batch filter on several threads through the built binary: --jobs N
# writes byte for byte what --jobs 1 writes, on standard output and
# standard error, with the same exit status, for every export and format;
# a write that fails stops it at once; --no-header lets the output of
# several processes, GNU parallel's among them, be joined as they stand.
#
# The books: tests/expected/batch/book.jsonl (varied loans and bad lines),
# and a larger one made from it, each loan ten times under ids of its own,
# with blank lines, CR LF line ends, an id that is neither a text nor a
# whole number, a line over 1 MiB and a last line without its line end.
#
#   bash check_batch_jobs.sh path/to/kestram8
set -u

if [[ $# -ne 1 || ! -x $1 ]]; then
  echo "usage: bash $0 path/to/kestram8" >&2
  exit 2
fi
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
expected=$(cd "$(dirname "$0")/../expected/batch" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-batch-jobs.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 2
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cp "$expected/book.jsonl" book.jsonl
# The larger book; plain.jsonl, without the long line and the last one,
# is for the runs that cut the book into parts.
for round in $(seq 1 10); do
  awk -v round="$round" '
    { sub(/^\{"id":"/, "{\"id\":\"R" round "-") }
    NR % 37 == 0 { print " \t " }
    NR % 53 == 0 { sub(/$/, "\r") }
    round == 3 && NR == 100 { print "{\"id\": 1.5}" }
    { print }' book.jsonl
done >plain.jsonl
{
  cat plain.jsonl
  printf '{"id": "long", "pad": "%*s"}\n' $((1024 * 1024)) ""
  # A last line without its line end.
  head -1 book.jsonl | tr -d '\n'
} >large.jsonl

# NAME ARGS: the outputs of a book.
outputs=(
  "schedule-csv --batch"
  "year-end-csv --batch --year-end"
  "summary-csv --batch --summary"
  "schedule-json --batch --format json"
  "year-end-json --batch --year-end --format json"
  "summary-json --batch --summary --format json"
)

# run BOOK OUT ARGS...: OUT, OUT.err and OUT.status.
run() {
  local book=$1 out=$2
  shift 2
  env -u TERM "$binary" "$@" <"$book" >"$out" 2>"$out.err"
  echo $? >"$out.status"
}

for book in book.jsonl large.jsonl; do
  for entry in "${outputs[@]}"; do
    read -r name args <<<"$entry"
    name=${book%.jsonl}.$name
    # shellcheck disable=SC2086
    run "$book" "$name.1" $args --jobs 1
    # The book holds loans and bad lines.
    [[ $(<"$name.1.status") == 1 && $(wc -l <"$name.1.err") -ge 15 &&
      $(wc -l <"$name.1") -ge 200 ]] ||
      fail "$book $name --jobs 1: status $(<"$name.1.status"), $(wc -l <"$name.1.err") messages"
    for jobs in 2 3 8 16; do
      # shellcheck disable=SC2086
      run "$book" "$name.$jobs" $args --jobs "$jobs"
      for part in "" .err .status; do
        cmp -s "$name.1$part" "$name.$jobs$part" ||
          fail "$book $name --jobs $jobs: ${part:-.out} differs from --jobs 1"
      done
    done
  done
done

# Into a full disk the batch stops at the first write that fails, whatever
# the threads: it says why once, and reads little of its input.
if [[ -w /dev/full ]]; then
  for n in $(seq 1 40); do cat plain.jsonl; done >full.jsonl
  for jobs in 1 2 16; do
    for header in "" --no-header; do
      exec 3<full.jsonl
      # shellcheck disable=SC2086
      env -u TERM "$binary" --batch --jobs "$jobs" $header <&3 >/dev/full 2>err
      status=$?
      read_to=$(awk '/^pos:/ { print $2 }' "/proc/$BASHPID/fdinfo/3")
      exec 3<&-
      [[ $status == 1 && $(<err) == "kestram8: standard output: No space left on device" ]] ||
        fail "--jobs $jobs $header > /dev/full: exit status $status, standard error '$(<err)'"
      ((read_to < $(wc -c <full.jsonl) / 4)) ||
        fail "--jobs $jobs $header > /dev/full read $read_to bytes of $(wc -c <full.jsonl)"
    done
  done
fi

# --no-header: the same lines without the first; JSON has no header.
for entry in "${outputs[@]}"; do
  read -r name args <<<"$entry"
  name=book.$name
  # shellcheck disable=SC2086
  run book.jsonl "$name.none" $args --no-header
  if [[ $name == *json ]]; then
    cmp -s "$name.1" "$name.none" || fail "$name --no-header differs"
  else
    [[ $(head -1 "$name.1") == loan,* ]] && tail -n +2 "$name.1" | cmp -s - "$name.none" ||
      fail "$name --no-header is not the output less its header"
  fi
  cmp -s "$name.1.err" "$name.none.err" && cmp -s "$name.1.status" "$name.none.status" ||
    fail "$name --no-header: other messages or status"
done

# Parts of a book through processes of their own, joined as they stand: the
# header alone from an empty input, then each part without it.
split -n l/3 plain.jsonl part.
run plain.jsonl one --batch
{
  "$binary" --batch </dev/null
  for part in part.a?; do "$binary" --batch --no-header <"$part" 2>/dev/null; done
} >joined
[[ $(wc -l <one) -gt 1000 ]] && cmp -s one joined || fail "the parts joined differ from one process"

# Through GNU parallel, on this machine as its one ssh login (":"), as the
# README runs it over several.
if command -v parallel >/dev/null; then
  {
    "$binary" --batch </dev/null
    parallel --pipe --keep-order -N 300 --sshlogin : "$binary" --batch --no-header --jobs 2 \
      <plain.jsonl 2>/dev/null
  } >through-parallel
  cmp -s one through-parallel || fail "--no-header through parallel --sshlogin differs"
else
  fail "GNU parallel is not installed (make test installs it)"
fi

((failures == 0)) && echo "ok: the batch on several threads writes what one writes"
((failures == 0))
