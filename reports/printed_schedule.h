// The schedule on the line printer: all of it, the first n installments or
// a range, with headings, year lines, a totals line and page footers.
#pragma once

#include <optional>
#include <string>

// Option P; ends by entering the main menu (ESC stops a job between lines).
[[noreturn]] void print_schedule();

// The whole installments a job prints, first to last.
struct PrintChoice {
  int first = 1;
  int last = 0;
};

// What P makes of an entry at its choice ("\r" for ENTER alone, a count, a
// range "12,18") for the schedule held now: the installments to print, or
// none when P would ask again. Sets the final installment the heading quotes.
std::optional<PrintChoice> print_choice(const std::string& entry);
// The same, with the reason when P would ask again: the entry, what it
// names that cannot be printed, and what P takes ("700 runs past payment
// 600. Type 1 to 600, or a range such as 12,18."). The reason is empty when
// the choice stands.
struct ChoiceRead {
  PrintChoice choice;
  std::string refusal;
};
ChoiceRead read_print_choice(const std::string& entry);

// The job itself, sent to the printer once it is checked and set up: the
// heading, the installment and year lines, the totals and the footers. ESC
// read between two lines ejects the page and enters the main menu.
void print_installments(const PrintChoice& choice);
