# A printer that cannot be written, or that takes nothing: kestram8.prn in a
# directory the program may not write to, kestram8.prn leading to a device
# that takes no data (/dev/full), and kestram8.prn a named pipe whose reader
# leaves, never comes, stops reading, or is already full. Each time the
# failure's text is shown with the path and the reason below it, a key brings
# the main menu back, and the loan and its schedule are still there for
# option D. ESC stops a job that waits for a full printer.
#
# Every key is sent once the pane shows the one state it is meant for.
source "$(dirname "$0")/lib.sh" "$@"
WIDE=$(dirname "$0")/../expected/reports/sample_wide.prn
# The printer file as the failure names it: in full, without symbolic links.
PRN=$(cd "$SCRATCH/run" && pwd -P)/kestram8.prn

# Option P for the whole schedule, up to the readiness prompt's ENTER.
print_all() {
  send_keys p
  wait_for "Lineprinter choices"
  send_keys Enter
  wait_for "Check the Lineprinter and depress [ENTER] when ready"
  send_keys Enter
}

# ... then, at the printer set-up (nothing reaches the printer before its
# first line), ENTER: the job at 80 columns.
print_at_80() {
  print_all
  wait_for "or depress [ENTER] if OK."
  send_keys Enter
}

# ... or A and then ENTER: the job at 132 columns, 5,504 bytes, more than a
# pipe's page holds.
print_at_132() {
  print_all
  wait_for "Type [A] for alternate (132), or depress [ENTER] if OK."
  send_keys a
  wait_for "Type [A] for alternate (80), or depress [ENTER] if OK."
  send_keys Enter
}

# expect_failure TEXT DETAIL: the failure screen shows TEXT on row 14 and
# DETAIL, the path and the reason, on row 15, where a detail longer than the
# row keeps its last 77 characters after "...".
expect_failure() {
  local detail=$2
  ((${#detail} > 80)) && detail="...${detail: -77}"
  wait_for " --- The last operation failed --- "
  wait_for "$1"
  expect_row 14 "$1"
  expect_row 15 "$detail"
}

# Any key, then the menu; option D still shows the sample loan's terms and
# its schedule, first page and last.
expect_intact() {
  wait_for "Press any key to return to the main menu."
  send_keys Space
  wait_for "Please select "
  expect_row 2 "Oskar Brendelmeyer"
  capture | grep -qF "First >" && fail "the menu asks for terms again: the schedule is gone"
  send_keys d
  wait_for "Depress [ENTER] to display with 12 payments' summaries."
  send_keys Enter
  wait_for "Navigate with [PgUp] [PgDn] [Home] [End]"
  pane_row 12 | grep -qE "^  1 .* 131\.40 +37\.45 +37\.45 +93\.95 +93\.95 +3906\.05" ||
    fail "row 12 is not installment 1 of the sample loan"
  send_keys End
  poll_until 20 "installment 36 on the last page" pane_matches \
    "^ 36 .* 131\.34 +1\.22 +730\.34 +130\.12 +4000\.00 +0\.00"
  send_keys Escape
  wait_for "Please select "
}

# The printer's reader on the named pipe kestram8.prn, whose buffer it cuts
# to one page (4096 bytes). MODE leave: it takes the first 100 bytes into
# $SCRATCH/reader.bytes and leaves; stop: it takes them and reads no more;
# full: it fills the buffer itself and reads nothing. It is ready when
# $SCRATCH/reader.ready exists; it leaves by itself after two minutes.
READER_PID=""
start_reader() {
  rm -f "$SCRATCH/reader.ready" "$SCRATCH/reader.bytes"
  perl -e '
    use strict;
    use Fcntl;
    my ($fifo, $mode, $ready, $out) = @ARGV;
    sysopen(my $r, $fifo, O_RDONLY | O_NONBLOCK) or die "open $fifo: $!";
    fcntl($r, 1031, 4096) or die "F_SETPIPE_SZ: $!";
    if ($mode eq "full") {
      sysopen(my $w, $fifo, O_WRONLY | O_NONBLOCK) or die "open $fifo: $!";
      1 while syswrite($w, "f" x 4096);
      1 while syswrite($w, "f");
      close $w;
    }
    open(my $m, ">", $ready) or die; close $m;
    if ($mode ne "full") {
      my $got = "";
      while (length($got) < 100) {
        my $rin = ""; vec($rin, fileno($r), 1) = 1;
        select($rin, undef, undef, undef);
        my $n = sysread($r, my $buf, 100 - length($got));
        next if !defined $n;
        last if $n == 0;
        $got .= $buf;
      }
      open(my $o, ">:raw", $out) or die; print $o $got; close $o;
    }
    exit 0 if $mode eq "leave";
    sleep 120;
  ' "$PRN" "$1" "$SCRATCH/reader.ready" "$SCRATCH/reader.bytes" &
  READER_PID=$!
  poll_until 20 "the reader to open the pipe" test -e "$SCRATCH/reader.ready"
}
stop_reader() {
  [[ -n $READER_PID ]] && kill "$READER_PID" 2>/dev/null
  READER_PID=""
}
# The working directory is made writable again, so that a test that failed
# while it was read-only still leaves nothing behind.
trap 'stop_reader; chmod -R u+w "$SCRATCH" 2>/dev/null; cleanup' EXIT

# expect_taken: the reader took the first 100 bytes of the wide job.
expect_taken() {
  poll_until 20 "the reader's bytes" test -e "$SCRATCH/reader.bytes"
  cmp -s "$SCRATCH/reader.bytes" <(head -c 100 "$WIDE") || fail "the reader took other bytes"
}

start_shell 80 25

# A read-only working directory: the printer file cannot be made.
chmod a-w "$SCRATCH/run"
run_kestram8 KESTRAM8_RUN_AS=nobody
to_menu
calculate_dated_sample
print_all
expect_failure "Device unavailable" "$PRN: Permission denied"
expect_intact
[[ ! -e $PRN ]] || fail "kestram8.prn was created in a read-only directory"
exit_from_menu
chmod u+w "$SCRATCH/run"

# Every write failing.
ln -s /dev/full "$PRN"
run_kestram8
to_menu
calculate_dated_sample
print_at_80
expect_failure "Device fault" "$PRN: No space left on device"
expect_intact
exit_from_menu
rm -f "$PRN"
mkfifo "$PRN"

# A printer that goes away in the middle of a job: the reader takes the
# first bytes and leaves while the job still has more than the pipe holds.
start_reader leave
run_kestram8 KESTRAM8_PRINTER_TIMEOUT=60
to_menu
calculate_dated_sample
print_at_132
expect_failure "Device fault" "$PRN: Broken pipe"
expect_taken
expect_intact
exit_from_menu

# A pipe that nobody reads: after the timeout, the printer failure.
run_kestram8 KESTRAM8_PRINTER_TIMEOUT=1
to_menu
calculate_dated_sample
print_all
expect_failure "Device timeout" "$PRN: no reader for 1 second"
expect_intact
exit_from_menu

# A reader that takes the first bytes and then no more: once the pipe is
# full, the timeout.
start_reader stop
run_kestram8 KESTRAM8_PRINTER_TIMEOUT=1
to_menu
calculate_dated_sample
print_at_132
expect_failure "Device timeout" "$PRN: no byte taken for 1 second"
expect_taken
expect_intact
exit_from_menu
stop_reader

# A printer already full: the job's first line waits, and ESC, the only key
# read before it, stops the job long before the timeout.
start_reader full
run_kestram8 KESTRAM8_PRINTER_TIMEOUT=600
to_menu
calculate_dated_sample
print_at_80
wait_for "Depress [ESC] to abort print job!"
send_keys Escape
wait_for "Please select "
pane_has "Device timeout" && fail "the wait ended in the timeout, not at ESC"
expect_row 2 "Oskar Brendelmeyer"
exit_from_menu
stop_reader
