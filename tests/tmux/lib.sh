# Helpers for running the real binary in a real terminal: a private tmux
# server with one pane running an interactive bash, in which the binary is
# started from a scratch working directory.
#
#   source "$(dirname "$0")/lib.sh" "$1"    # $1: the kestram8 binary
#   start_shell [cols rows]
#   run_kestram8 [NAME=value...] [-- ARG...]  # started from the pane's shell
#   wait_for " Depress [ENTER] to start KESTRAM8 "
#   send_keys Enter
#
#   expect_pane menu                        # the whole pane, as expected/menu.txt
#
# Every wait polls the pane until a deadline; a failure prints the pane and
# exits non-zero. The tmux server and the scratch directory go away on exit.
# Without tmux a test is skipped: it exits with SKIPPED (CTest's
# SKIP_RETURN_CODE for these tests).

set -u

SKIPPED=77
if [[ $# -lt 1 || ! -x $1 ]]; then
  echo "usage: bash $0 /path/to/kestram8" >&2
  exit 2
fi
KESTRAM8=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: skipped" >&2
  exit "$SKIPPED"
fi
EXPECTED_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/expected

TEST_NAME=$(basename "$0" .sh)
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-$TEST_NAME.XXXXXX")
TMUX_SOCKET="kestram8-$TEST_NAME-$$"
PANE="k8:0.0"
PID_FILE="$SCRATCH/kestram8.pid"
mkdir "$SCRATCH/run"

cleanup() {
  local socket
  socket=$(tmux -L "$TMUX_SOCKET" display-message -p '#{socket_path}' 2>/dev/null)
  tmux -L "$TMUX_SOCKET" kill-server >/dev/null 2>&1
  [[ -n $socket ]] && rm -f "$socket"
  rm -rf "$SCRATCH"
}
trap cleanup EXIT

# A terminal type whose Home and End keys curses can decode.
pick_terminal_type() {
  local t
  for t in tmux-256color screen-256color; do
    if { infocmp "$t" || tput -T "$t" longname; } >/dev/null 2>&1; then
      echo "$t"
      return
    fi
  done
  echo screen
}

# A UTF-8 locale for the pane (and for tmux, so the frame's box characters
# come back as they are); the C locale when there is none.
pick_utf8_locale() {
  local l
  l=$(locale -a 2>/dev/null | grep -i -m1 -E '^c\.utf-?8$') ||
    l=$(locale -a 2>/dev/null | grep -i -m1 -E '\.utf-?8$') || l=C
  echo "$l"
}

TERMINAL_TYPE=$(pick_terminal_type)
TEST_LOCALE=$(pick_utf8_locale)
export LANG=$TEST_LOCALE LC_ALL=$TEST_LOCALE

tm() {
  tmux -L "$TMUX_SOCKET" "$@"
}

# The launcher the pane's shell runs. The binary records its process id, so
# a test signals exactly the process it started; as soon as the binary ends,
# the launcher records the terminal modes it left behind (beside those it
# found) and its exit status, before the interactive shell could mend
# anything.
#
# Ctrl-Z stops the whole job at once, but the binary first gives the screen
# back. Were the launcher stopped with it, the shell would report the job
# stopped and print its prompt while the program's screen was still up, and
# the program would then switch that away. So the launcher ignores the stop
# signal and a small supervisor stops it only once the binary has stopped;
# fg continues them all.
STATUS_FILE="$SCRATCH/kestram8.status"
MODES_FILE="$SCRATCH/kestram8.modes"
# A program in another window (use_window) records itself in files of its own.
printf 'PID_FILE=${K8_PID_FILE:-%q} STATUS_FILE=${K8_STATUS_FILE:-%q} MODES_FILE=${K8_MODES_FILE:-%q} KESTRAM8=%q\n' \
  "$PID_FILE" "$STATUS_FILE" "$MODES_FILE" "$KESTRAM8" >"$SCRATCH/kestram8.sh"
cat >>"$SCRATCH/kestram8.sh" <<'EOF'
ulimit -c 0
stty -g >"$MODES_FILE.before"
# Ctrl-C and Ctrl-\ are for the binary; the launcher stays to record them,
# and to record how the binary ended when its terminal is closed (HUP).
trap '' INT QUIT TSTP HUP
# KESTRAM8_RUN_AS=user: root runs the binary as that user (files it cannot
# write stay unwritable, as they would for anyone else).
run_as=()
if [[ -n ${KESTRAM8_RUN_AS:-} && $(id -u) == 0 ]]; then
  run_as=(setpriv --reuid="$(id -u "$KESTRAM8_RUN_AS")" --regid="$(id -g "$KESTRAM8_RUN_AS")"
    --clear-groups --)
fi
perl -MPOSIX=:sys_wait_h -e '
  my ($pid_file, $binary, @args) = @ARGV;
  my $pid = fork() // die "fork: $!";
  if ($pid == 0) {
    $SIG{$_} = "DEFAULT" for qw(INT QUIT TSTP HUP);
    open(my $f, ">", $pid_file) or die; print $f "$$\n"; close $f;
    exec($binary, @args) or die "exec: $!";
  }
  for (;;) {
    my $r = waitpid($pid, WUNTRACED);
    next if $r < 0 && $!{EINTR};
    my $s = ${^CHILD_ERROR_NATIVE};
    if (WIFSTOPPED($s)) { kill "STOP", getppid(), $$; next; }
    exit(WIFSIGNALED($s) ? 128 + WTERMSIG($s) : WEXITSTATUS($s));
  }' "$PID_FILE" "${run_as[@]}" "$KESTRAM8" "$@"
status=$?
stty -g >"$MODES_FILE.after" 2>/dev/null
stty -a 2>/dev/null | tr ' ;' '\n\n' | grep -xE -e '-?(isig|icanon|iexten|echo|ixon)' |
  tr '\n' ' ' >"$MODES_FILE"
echo "$status" >"$STATUS_FILE"
echo "KESTRAM8-EXIT=$status MODES: $(cat "$MODES_FILE")" 2>/dev/null
EOF

# The interactive bash of every pane: a plain prompt, no start-up files or
# history.
PANE_SHELL="env -u ESCDELAY -u LINES -u COLUMNS LANG=$TEST_LOCALE LC_ALL=$TEST_LOCALE \
  HISTFILE=/dev/null PS1='$ ' PROMPT_COMMAND= bash --norc --noprofile -i"

# An interactive bash in a pane of the given size (80x25 by default).
start_shell() {
  local cols=${1:-80} rows=${2:-25}
  cat >"$SCRATCH/tmux.conf" <<EOF
set -g default-terminal "$TERMINAL_TYPE"
set -g status off
set -g escape-time 0
EOF
  tm -f "$SCRATCH/tmux.conf" new-session -d -s k8 -x "$cols" -y "$rows" -c "$SCRATCH/run" \
    "$PANE_SHELL" || fail "tmux would not start"
  wait_for_prompt
  local size
  size=$(tm display-message -p -t "$PANE" '#{pane_width}x#{pane_height}')
  [[ $size == "${cols}x${rows}" ]] || fail "the pane is $size, not ${cols}x${rows}"
}

# open_window N: another interactive bash, in window N of the session, of
# the first one's size, for a second program at the same time.
open_window() {
  tm new-window -d -t "k8:$1" -c "$SCRATCH/run" "$PANE_SHELL" || fail "no window $1"
  local first=$PANE
  PANE="k8:$1.0"
  wait_for_prompt
  PANE=$first
}

# use_window N: the helpers that follow drive window N (0, the first, at the
# start), and the program started there, which keeps its own records.
use_window() {
  PANE="k8:$1.0"
  local own=""
  (($1 == 0)) || own="-$1"
  PID_FILE="$SCRATCH/kestram8$own.pid"
  STATUS_FILE="$SCRATCH/kestram8$own.status"
  MODES_FILE="$SCRATCH/kestram8$own.modes"
}

# Types a command line into the pane's shell and presses Enter.
type_command() {
  tm send-keys -t "$PANE" -l "$1"
  tm send-keys -t "$PANE" Enter
}

# run_kestram8 [NAME=value...] [-- ARGUMENT...]: starts the binary from the
# pane's shell, with those variables in its environment and those arguments
# on its command line, and waits until it is running.
run_kestram8() {
  local -a vars=() args=()
  while (($#)); do
    if [[ $1 == -- ]]; then
      shift
      args=("$@")
      break
    fi
    vars+=("$1")
    shift
  done
  rm -f "$PID_FILE" "$STATUS_FILE" "$MODES_FILE" "$MODES_FILE".*
  RUN_DAY=$(date +%m-%d-%Y)
  # A clear screen first, so nothing of an earlier run is read as this one's.
  type_command "clear; env K8_PID_FILE=$PID_FILE K8_STATUS_FILE=$STATUS_FILE \
K8_MODES_FILE=$MODES_FILE ${vars[*]} bash $SCRATCH/kestram8.sh${args[*]+$(printf ' %q' "${args[@]}")}"
  poll_until 20 "kestram8 to start" test -s "$PID_FILE"
}

kestram8_pid() {
  cat "$PID_FILE"
}

# send_keys KEY...: tmux key names (Enter, Escape, Home, End, Up, ...) or
# single characters.
send_keys() {
  tm send-keys -t "$PANE" "$@"
}

# capture [tmux capture-pane options]: the pane as text, every row its full
# width (trailing blanks kept).
capture() {
  tm capture-pane -p -N -t "$PANE" "$@" 2>/dev/null
}

# The pane's row r (counting from 1), as text.
pane_row() {
  capture -S $(($1 - 1)) -E $(($1 - 1))
}

fail() {
  echo "FAIL [$TEST_NAME]: $*"
  echo "----- pane -----"
  tm capture-pane -p -t "$PANE" 2>/dev/null
  echo "----------------"
  exit 1
}

# poll_until SECONDS WHAT COMMAND...: runs COMMAND every 50 ms until it
# succeeds; at the deadline the test fails, "timed out waiting for WHAT".
poll_until() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    sleep 0.05
  done
}

pane_has() {
  capture | grep -qF -- "$1"
}

pane_matches() {
  capture | grep -qE -- "$1"
}

# wait_for TEXT [seconds]: polls the pane until TEXT is on it.
wait_for() {
  poll_until "${2:-20}" "\"$1\"" pane_has "$1"
}

wait_for_prompt() {
  poll_until 20 "the shell prompt" pane_matches '^\$ *$'
}

# expect_row r TEXT: row r of the pane contains TEXT.
expect_row() {
  pane_row "$1" | grep -qF -- "$2" || fail "row $1 does not contain \"$2\""
}

# cell_attributes r: the background and video attributes of each of the 80
# cells of row r, one word per cell: the background as the SGR codes give it
# (0-7 for 40-47, 8-15 for 100-107, n for 48;5;n, "rgb" for 48;2, "default"
# when none is set), followed by "r" when in reverse video and "b" when
# blinking. White on red is "1", blinking on blue "4b", a cleared cell on a
# terminal without colours "default".
# The attributes tmux reports carry over from line to line, so the whole pane
# is read from the top.
cell_attributes() {
  local target=$1 row=0 bg=default rev="" blink="" line text params rest c i k
  local -a codes out
  local esc=$'\e'
  while IFS= read -r line; do
    row=$((row + 1))
    out=()
    while [[ -n $line ]]; do
      if [[ $line =~ ^([^$esc]*)$esc\[([0-9:\;]*)m(.*)$ ]]; then
        text=${BASH_REMATCH[1]} params=${BASH_REMATCH[2]} rest=${BASH_REMATCH[3]}
      else
        text=$line params="" rest=""
      fi
      if ((row == target)); then
        for ((i = 0; i < ${#text}; i++)); do out+=("$bg$rev$blink"); done
      fi
      [[ $text == "$line" ]] && break
      IFS=';:' read -r -a codes <<<"${params:-0}"
      for ((k = 0; k < ${#codes[@]}; k++)); do
        c=$((10#${codes[k]:-0}))
        case $c in
          0) bg=default rev="" blink="" ;;
          5) blink=b ;;
          25) blink="" ;;
          7) rev=r ;;
          27) rev="" ;;
          49) bg=default ;;
          4[0-7]) bg=$((c - 40)) ;;
          10[0-7]) bg=$((c - 92)) ;;
          48)
            if [[ ${codes[k + 1]:-} == 5 ]]; then
              bg=$((10#${codes[k + 2]:-0}))
              k=$((k + 2))
            else
              bg=rgb
              k=$((k + 4))
            fi
            ;;
          38) [[ ${codes[k + 1]:-} == 5 ]] && k=$((k + 2)) || k=$((k + 4)) ;;
        esac
      done
      line=$rest
    done
    if ((row == target)); then
      # Cells tmux leaves out at the end of a row are blank, in no colour.
      while ((${#out[@]} < 80)); do out+=(default); done
      echo "${out[*]}"
      return
    fi
  done < <(capture -e)
}

# pane_attribute_map: the colours of the whole pane, one letter per cell and
# one line per row, in the letters of the headless tests' attribute maps
# (tests/support/golden.h), from the foreground, background and blinking that
# tmux reports:
#   n white on blue    r white on red      b blinking white on blue
#   l blue on cyan     v black on white    e white on black
#   w blinking white on black              g red on green
#   c dark grey on cyan                    - the terminal's own colours
#   ? any other (reverse video, bold, another pair)
# The attributes tmux reports carry over from line to line.
pane_attribute_map() {
  local fg=default bg=default rev="" blink="" bold="" line text params rest c k letter pad map
  local -a codes
  local esc=$'\e' shift_out=$'\x0e' shift_in=$'\x0f'
  while IFS= read -r line; do
    map=""
    # The line-drawing shifts take no cell.
    line=${line//$shift_out/} line=${line//$shift_in/}
    while [[ -n $line ]]; do
      if [[ $line =~ ^([^$esc]*)$esc\[([0-9:\;]*)m(.*)$ ]]; then
        text=${BASH_REMATCH[1]} params=${BASH_REMATCH[2]} rest=${BASH_REMATCH[3]}
      else
        text=$line params="" rest=""
      fi
      if [[ -n $text ]]; then
        case "$fg/$bg/$blink$rev$bold" in
          7/4/) letter=n ;;
          7/1/) letter=r ;;
          7/4/b) letter=b ;;
          4/6/) letter=l ;;
          0/7/) letter=v ;;
          7/0/) letter=e ;;
          7/0/b) letter=w ;;
          1/2/) letter=g ;;
          8/6/) letter=c ;;
          default/default/) letter=- ;;
          *) letter="?" ;;
        esac
        printf -v pad '%*s' "${#text}" ''
        map+=${pad// /$letter}
      fi
      [[ $text == "$line" ]] && break
      IFS=';:' read -r -a codes <<<"${params:-0}"
      for ((k = 0; k < ${#codes[@]}; k++)); do
        c=$((10#${codes[k]:-0}))
        case $c in
          0) fg=default bg=default rev="" blink="" bold="" ;;
          1) bold=B ;;
          22) bold="" ;;
          5) blink=b ;;
          25) blink="" ;;
          7) rev=r ;;
          27) rev="" ;;
          39) fg=default ;;
          49) bg=default ;;
          3[0-7]) fg=$((c - 30)) ;;
          9[0-7]) fg=$((c - 82)) ;;
          4[0-7]) bg=$((c - 40)) ;;
          10[0-7]) bg=$((c - 92)) ;;
          38 | 48)
            if [[ ${codes[k + 1]:-} == 5 ]]; then
              ((c == 38)) && fg=$((10#${codes[k + 2]:-0})) || bg=$((10#${codes[k + 2]:-0}))
              k=$((k + 2))
            else
              ((c == 38)) && fg=rgb || bg=rgb
              k=$((k + 4))
            fi
            ;;
        esac
      done
      line=$rest
    done
    # Cells tmux leaves out at the end of a row are blank, in no colour.
    while ((${#map} < 80)); do map+=-; done
    echo "$map"
  done < <(capture -e)
}

# The date the program shows one month after mm-dd-yyyy, the day cut to the
# month's length (every fourth year a leap year), as start-up sets the first
# payment date.
month_after() {
  local m=$((10#${1:0:2})) d=$((10#${1:3:2})) y=$((10#${1:6:4})) last=31
  if ((m == 12)); then
    m=1 y=$((y + 1))
  else
    m=$((m + 1))
  fi
  case $m in
    4 | 6 | 9 | 11) last=30 ;;
    2) last=$((y % 4 == 0 ? 29 : 28)) ;;
  esac
  ((d > last)) && d=$last
  printf '%02d-%02d-%04d' "$m" "$d" "$y"
}

# The pane as expected files hold it: its 25 rows as text without trailing
# blanks, then its attribute map. The terminal's own line drawing (curses'
# alternate characters where the locale is not UTF-8, which tmux reports as
# the VT100 letters between SO and SI) is shown as the single lines and
# arrows it draws: ┌ ─ ┐ │ ├ ┤ └ ┘ ↑ ↓.
pane_as_expected() {
  capture -e | perl -CSD -Mutf8 -pe 's/\e\[[0-9;:]*m//g;
    s/\x0e([^\x0f\n]*)\x0f?/$1 =~ tr{lqkxtumj\-.}{┌─┐│├┤└┘↑↓}r/ge; s/ +$//'
  pane_attribute_map
}

# expected_pane NAME DAY: tests/tmux/expected/NAME.txt with the program's
# start-up dates for DAY: TODAY-DATE as the loan date, NEXT-MONTH as the
# first payment date.
expected_pane() {
  sed -e "s/TODAY-DATE/$2/g" -e "s/NEXT-MONTH/$(month_after "$2")/g" "$EXPECTED_DIR/$1.txt"
}

# Each line of a pane as expected files hold it, named: "row 7 text|...",
# "row 7 colours|...".
label_rows() {
  awk '{ printf "row %2d %s|%s\n", (NR - 1) % 25 + 1, NR <= 25 ? "text   " : "colours", $0 }'
}

pane_is() {
  local shown day
  shown=$(pane_as_expected)
  for day in "$RUN_DAY" "$(date +%m-%d-%Y)"; do
    [[ $shown == "$(expected_pane "$1" "$day")" ]] && return 0
  done
  return 1
}

# expect_pane NAME [seconds]: polls until the whole pane, every character and
# every cell's colours, is tests/tmux/expected/NAME.txt (25 rows of text
# without trailing blanks, then 25 rows of pane_attribute_map); a failure
# shows the difference. With KESTRAM8_WRITE_EXPECTED=1 the file is written
# from the pane instead (the start-up dates put back as TODAY-DATE and
# NEXT-MONTH; read it through before committing it).
expect_pane() {
  local name=$1 deadline=$((SECONDS + ${2:-20}))
  [[ -f $EXPECTED_DIR/$name.txt || ${KESTRAM8_WRITE_EXPECTED:-} == 1 ]] ||
    fail "no expected file $EXPECTED_DIR/$name.txt"
  if [[ ${KESTRAM8_WRITE_EXPECTED:-} == 1 ]]; then
    # Writing, not testing: the screen is given a second to be drawn whole.
    sleep 1
    pane_as_expected | sed -e "s/$(month_after "$RUN_DAY")/NEXT-MONTH/g" -e "s/$RUN_DAY/TODAY-DATE/g" \
      >"$EXPECTED_DIR/$name.txt"
    return
  fi
  until pane_is "$name"; do
    if ((SECONDS >= deadline)); then
      diff <(expected_pane "$name" "$(date +%m-%d-%Y)" | label_rows) <(pane_as_expected | label_rows) |
        grep '^[<>]' | sed 's/^/    /'
      fail "the pane is not as tests/tmux/expected/$name.txt (< expected, > shown)"
    fi
    sleep 0.05
  done
}

# expect_cells r ATTRIBUTES [from to]: cells from..to of row r (all 80 by
# default) have those attributes (a word of cell_attributes).
expect_cells() {
  local -a cells
  read -r -a cells <<<"$(cell_attributes "$1")"
  local from=${3:-1} to=${4:-80} c
  for ((c = from; c <= to; c++)); do
    [[ ${cells[c - 1]:-none} == "$2" ]] ||
      fail "row $1 column $c is ${cells[c - 1]:-none}, not $2 (row: ${cells[*]})"
  done
}

# pane_flag NAME: a tmux format variable of the pane (alternate_on,
# cursor_flag, keypad_cursor_flag, ...).
pane_flag() {
  tm display-message -p -t "$PANE" "#{$1}"
}

# expect_ended_with STATUS: the program has ended with that exit status (an
# extended regular expression) and given the terminal back: every mode as it
# found them (signals, line editing, echo and output flow control on among
# them), the shell's own screen back (not the alternate one),
# the cursor visible and the cursor keys in their normal mode; and the shell
# runs a command as usual.
expect_ended_with() {
  poll_until 20 "kestram8 to end" test -s "$STATUS_FILE"
  local status modes
  status=$(<"$STATUS_FILE") modes=$(<"$MODES_FILE")
  [[ $status =~ ^($1)$ ]] || fail "kestram8 ended with status $status, not $1"
  [[ $modes == "ixon isig icanon iexten echo " ]] || fail "kestram8 left the terminal modes $modes"
  [[ $(<"$MODES_FILE.before") == $(<"$MODES_FILE.after") ]] ||
    fail "kestram8 changed the terminal modes from $(<"$MODES_FILE.before") to $(<"$MODES_FILE.after")"
  [[ $(pane_flag alternate_on) == 0 ]] || fail "the alternate screen is still on"
  [[ $(pane_flag cursor_flag) == 1 ]] || fail "the cursor is still hidden"
  [[ $(pane_flag keypad_cursor_flag) == 0 ]] || fail "the cursor keys are still in keypad mode"
  wait_for_prompt
  type_command 'echo SANE-$((1+1))'
  wait_for "SANE-2"
}

# start_at_menu: the program started in an 80x25 pane and taken past the
# start screen to the main menu.
start_at_menu() {
  start_shell 80 25
  run_kestram8
  wait_for " Depress [ENTER] to start KESTRAM8 "
  send_keys Enter
  wait_for "Please select "
}

# calculate_all: End on the terms screen of the sample's 36 installments,
# ENTER at the count and at the first cost, and ENTER at the quick-scan: back
# at the menu.
calculate_all() {
  send_keys End
  wait_for "The mortgage calls for 36 monthly paymentsto be repaid."
  send_keys Enter
  wait_for "The first payment Interest cost is"
  send_keys Enter
  wait_for "Final Payment   Amount"
  send_keys Enter
  wait_for "Please select "
}

# print_all: option P, every one of 36 monthly installments, at 80 columns;
# back at the menu.
print_all() {
  send_keys p
  wait_for "press [ENTER] to print all 36 monthly payments."
  send_keys Enter
  wait_for "Request to print payments 1 to 36 on lineprinter."
  send_keys Enter
  wait_for "Type [A] for alternate"
  send_keys Enter
  wait_for "Please select "
}

# to_menu: ENTER at the start screen of a program just started, and the
# main menu is there.
to_menu() {
  wait_for " Depress [ENTER] to start KESTRAM8 "
  send_keys Enter
  wait_for "Please select "
}

# close_terminal: kills the pane, as closing a terminal window does. The
# program is hung up and must end (status 129, or 1 when it saw the terminal
# go first), not linger without a terminal. The tmux server goes with it.
close_terminal() {
  local pid
  pid=$(kestram8_pid)
  tm kill-pane -t "$PANE"
  poll_until 20 "kestram8 to end after its terminal closed" test -s "$STATUS_FILE"
  local status
  status=$(<"$STATUS_FILE")
  [[ $status =~ ^(129|1)$ ]] || fail "kestram8 ended with status $status after a hang-up"
  ! kill -0 "$pid" 2>/dev/null || fail "kestram8 ($pid) is still running"
}

# dated_sample_quick_scan: from the main menu, the sample loan dated
# 03-07-1992 with its first payment on 04-07-1992 (so that neither the
# screens nor a printout depend on today), calculated whole, and its
# quick-scan shown.
dated_sample_quick_scan() {
  send_keys i
  wait_for "You may type up to 45 characters in name(s)."
  send_keys Down Down Down Down Down Down
  wait_for "The LOAN (TRANSACTION) Date is now set to"
  send_keys -l "030792"
  send_keys Enter
  wait_for "The FIRST PAYMENT Date is now set to"
  send_keys -l "040792"
  send_keys Enter
  wait_for "The Lending Institution is listed as"
  send_keys End
  wait_for "The mortgage calls for 36 monthly paymentsto be repaid."
  send_keys Enter
  wait_for "The first payment Interest cost is  37.45"
  send_keys Enter
  wait_for "Final Payment   Amount"
}

# calculate_dated_sample: the same, and back at the main menu.
calculate_dated_sample() {
  dated_sample_quick_scan
  send_keys Enter
  wait_for "Please select "
}

# exit_from_menu: E at the main menu, ENTER on the exit screen, and the
# program has ended normally with the terminal given back.
exit_from_menu() {
  send_keys e
  wait_for " Press [ENTER] to return to DOS "
  send_keys Enter
  expect_ended_with 0
}
