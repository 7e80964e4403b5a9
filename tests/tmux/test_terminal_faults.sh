# Ending the program from outside wherever it is: SIGTERM, Ctrl-C and a
# closed terminal (the pane killed) at the main menu, half-way through a
# field of the terms entry, in the schedule display and during a print job. The terminal comes back as it was each time. A
# resize below 80x25 shows the notice, and back at 80x25 the screen returns
# with nothing lost, the entry going on where it was.
source "$(dirname "$0")/lib.sh" "$@"

# Option I, and part of a borrower's name typed.
in_terms_entry() {
  to_menu
  send_keys i
  wait_for "Mortgagor(s) NAME(S) now listed as"
  send_keys -l "Ann"
  poll_until 20 "the typed letters" pane_matches '^  Mortgagor.*> ?Ann'
}

# The whole pane is text as it was before.
pane_is() {
  [[ $(capture) == "$1" ]]
}

# The sample loan calculated, its schedule on the screen.
in_display() {
  to_menu
  calculate_dated_sample
  send_keys d
  wait_for "Depress [ENTER] to display with 12 payments' summaries."
  send_keys Enter
  wait_for "Navigate with [PgUp] [PgDn] [Home] [End]"
}

# A print job held at its first line: kestram8.prn is a pipe already full,
# which a reader of our own keeps open. The program waits for the printer,
# reading the keyboard meanwhile (its first read shows the job's screen).
during_print_job() {
  local prn=$SCRATCH/run/kestram8.prn
  rm -f "$prn"
  mkfifo "$prn"
  exec 3<>"$prn"
  dd if=/dev/zero of="$prn" bs=4096 count=1024 oflag=nonblock >/dev/null 2>&1
  in_display
  send_keys Escape
  wait_for "Please select "
  send_keys p
  wait_for "Lineprinter choices"
  send_keys Enter
  wait_for "Check the Lineprinter and depress [ENTER] when ready"
  send_keys Enter
  wait_for "or depress [ENTER] if OK."
  send_keys Enter
  wait_for "Depress [ESC] to abort print job!"
}

# The pipe goes when the job is over.
after_print_job() {
  exec 3<&-
  rm -f "$SCRATCH/run/kestram8.prn"
}

# The printer's timeout is long enough that the held job is still waiting
# when the signal comes.
for place in to_menu in_terms_entry in_display during_print_job; do
  start_shell 80 25
  run_kestram8 KESTRAM8_PRINTER_TIMEOUT=600
  $place
  kill -TERM "$(kestram8_pid)"
  expect_ended_with 143

  run_kestram8 KESTRAM8_PRINTER_TIMEOUT=600
  $place
  send_keys C-c
  expect_ended_with 130

  run_kestram8 KESTRAM8_PRINTER_TIMEOUT=600
  $place
  close_terminal
done
after_print_job

# A resize to 60x20 and back, at the menu and in the middle of an entry.
start_shell 80 25
run_kestram8
to_menu
before=$(capture)
tm resize-window -t k8 -x 60 -y 20
wait_for "60x20"
tm resize-window -t k8 -x 80 -y 25
poll_until 20 "the menu as it was" pane_is "$before"

send_keys i
wait_for "Mortgagor(s) NAME(S) now listed as"
send_keys -l "Ann"
poll_until 20 "the typed letters" pane_matches '> ?Ann'
before=$(capture)
tm resize-window -t k8 -x 60 -y 20
wait_for "60x20"
tm resize-window -t k8 -x 80 -y 25
poll_until 20 "the entry as it was" pane_is "$before"
send_keys -l "a Lee"
send_keys Enter
wait_for "The Mortgage AMOUNT is now"
expect_row 2 "Anna Lee"
send_keys Escape
wait_for "Please select "
exit_from_menu
