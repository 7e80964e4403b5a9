// One line per calendar year of the schedule, on the screen or the printer.
#pragma once

#include <functional>
#include <vector>

#include "reports/state.h"

// Option S; ends by entering the main menu.
[[noreturn]] void show_year_end_summaries();

// One year line of the summaries, as option S shows and prints it.
struct YearEndLine {
  // Counted from 1, as the lines are numbered.
  int number = 1;
  // The installment that closes the year, and its due month and year (the
  // line's label).
  int last = 0;
  int month = 0;
  int year = 0;
  // Payments, cost and principal of the year's installments.
  ReportSums sums;
  double cost_to_date = 0;
  double principal_to_date = 0;
  // The opening balance less the principal to date, to the cent.
  double balance = 0;
  // The next installment falls in a later year; false for the final
  // installment's line when its year goes on.
  bool ends_calendar_year = false;
};

// The year lines of the schedule held now, installments 1 to the final one,
// each handed to |take| as it is closed: the one summing of option S, which
// the screen, the printer and the exports all show.
void for_each_year_end_line(const std::function<void(const YearEndLine&)>& take);
// The same, installments 1 to |final_installment|.
void for_each_year_end_line(int final_installment,
                            const std::function<void(const YearEndLine&)>& take);
// The same lines, all at once.
std::vector<YearEndLine> year_end_lines();
// The same, installments 1 to |final_installment|.
std::vector<YearEndLine> year_end_lines(int final_installment);
