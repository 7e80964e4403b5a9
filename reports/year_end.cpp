#include "reports/year_end.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/schedule.h"
#include "engine/schedule_terms.h"
#include "platform/console.h"
#include "reports/report_heading.h"
#include "reports/schedule_display.h"
#include "reports/state.h"
#include "shell/dates.h"
#include "shell/line_input.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/picture.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "terms/loan_terms.h"

namespace {
const std::string FIGURES = " ######.## ########.## ########.## ########.## ########.##";
// Year lines on the screen between two clearings of the area.
constexpr int LINES_PER_SCREEN = 12;
// The printed page is filled with empty lines up to this count.
constexpr int PAGE_FILL = 63;

struct YearEnd {
  bool to_printer = false;
  double screen_line = 0;
};
YearEnd run;

void ask_target() {
  set_colour(palette::normal);
  set_viewport(11, 25);
  clear_viewport();
  reports.page_sums = ReportSums{};
  run = YearEnd{};
  reports.page_number = 0;
  reports.line_count = 0;
  title_bar(11, "--- Option \"S\"........Display/Print Year-End Summaries ---");
  locate(14, 1);
  center_message(" Press [P] for Lineprinter or [D] for Display output ");
  locate(16, 1);
  center_message(" Press [ESC] to return to Main Options menu ");
  prompt_mark(" >");
  show_earlier_terms_note(EARLIER_TERMS_ROW);
  for (;;) {
    reports.report_target = upper_case(line_input({InputKind::one_key}).last_key);
    if (reports.report_target == "P" || reports.report_target == "D") break;
  }
  run.to_printer = reports.report_target == "P";
  if (run.to_printer) {
    require_loan_figures();
    check_printer();
    printer_setup();
  }
}

// The last two digits of the year, as the schedule rows show it (2100 gives
// 00), so that the label keeps its width in every century.
std::string two_digit_year(int year) {
  return two_digits(std::abs(year) % 100);
}

// The label's text with the payments field that belongs to it.
std::string year_line_picture(int month, int year) {
  return month_prefix(month) + " " + two_digit_year(year) + " ########.##" + FIGURES;
}

void clear_year_area() {
  set_viewport(12, 25);
  set_colour(palette::schedule_row);
  run.screen_line = 0;
  clear_viewport();
}

void wait_after_screenful() {
  set_colour(palette::totals_bar);
  clear_bottom_rows();
  const std::string message = "          Payment/Cost/Principal Summaries          ";
  center_on_row(24, message);
  locate(25, 1);
  wait_continue();
}

void write_year_line(const YearEndLine& y) {
  const std::string picture = year_line_picture(y.month, y.year);
  const auto line = [&](const std::string& lead) {
    return format_picture(lead + picture, {y.number, y.sums.amount, y.sums.cost, y.cost_to_date,
                                           y.sums.principal, y.principal_to_date, y.balance});
  };
  locate(12 + static_cast<int>(run.screen_line), 1);
  // A line widened by a figure too wide for its field is cut at the last
  // column: running on would push the lines below it, and the last row of
  // the area would scroll.
  print_within_row(line(" ###"));
  if (run.to_printer) {
    printer_body_start();
    // The blank after the year number fits only on wide paper: an 80-column
    // line stays on its own printed line.
    printer_text(line(printing_wide() ? " ### " : " ###"));
  }
  run.screen_line += 1;
  if (static_cast<long>(run.screen_line) % LINES_PER_SCREEN == 0) {
    if (!run.to_printer) wait_after_screenful();
    clear_year_area();
  }
}

// The year-end summaries go by calendar year, whatever the frequency: a
// year ends at the installment whose next one falls in a later year, in any
// month (a loan paid each June has a line a year, and no December).
bool ends_calendar_year(int i) {
  return schedule.row(i).due_year < schedule.row(i + 1).due_year;
}

void print_page_end() {
  for (long n = whole_number(reports.line_count); n <= PAGE_FILL; ++n) printer_line("");
  center_printer_line("Printed on " + today() + "/" + loan_terms.lender_name());
  printer_text(std::string(1, FORM_FEED));
}
}  // namespace

void for_each_year_end_line(const std::function<void(const YearEndLine&)>& take) {
  for_each_year_end_line(schedule.final_installment(payment_rows()), take);
}

void for_each_year_end_line(int final_installment,
                            const std::function<void(const YearEndLine&)>& take) {
  YearEndLine y;
  // Installments summed since the last year line was closed.
  bool year_open = false;
  const auto close = [&](int k, bool calendar_year) {
    const Installment& r = schedule.row(k);
    y.last = k;
    y.month = r.due_month;
    y.year = r.due_year;
    y.balance = round_cents(schedule.row(0).balance - y.principal_to_date);
    y.ends_calendar_year = calendar_year;
    take(y);
    y.number += 1;
    y.sums = ReportSums{};
    year_open = false;
  };
  for (int i = 1; i <= final_installment; ++i) {
    const Installment& r = schedule.row(i);
    y.sums.add(r);
    year_open = true;
    y.cost_to_date += r.cost;
    y.principal_to_date += r.principal_paid;
    if (ends_calendar_year(i)) close(i, true);
  }
  // The final installment's year, unless its line was closed in the pass.
  // Its sums alone cannot tell: an interest-free year costs nothing.
  if (year_open) close(final_installment, false);
}

std::vector<YearEndLine> year_end_lines() {
  return year_end_lines(schedule.final_installment(payment_rows()));
}

std::vector<YearEndLine> year_end_lines(int final_installment) {
  std::vector<YearEndLine> lines;
  for_each_year_end_line(final_installment, [&](const YearEndLine& y) { lines.push_back(y); });
  return lines;
}

void show_year_end_summaries() {
  ask_target();
  set_colour(palette::normal);
  show_schedule_heading(1);
  locate(11, 1);
  set_colour(palette::normal);
  print_text("  Year-end  ");
  clear_year_area();
  if (run.to_printer) print_report_heading(1, ReportVariant::year_end);

  // Each line is shown as it is summed: the screen waits between screenfuls
  // holding no list of the schedule's years.
  for_each_year_end_line([](const YearEndLine& y) {
    write_year_line(y);
    if (y.ends_calendar_year) {
      set_colour(palette::schedule_row);
      reports.line_count += 1;
    }
  });

  set_viewport(std::min(cursor_row() + 1, SCREEN_ROWS), SCREEN_ROWS);
  set_colour(palette::totals_bar);
  clear_viewport();
  if (run.to_printer) {
    print_page_end();
    tell_where_printed(PRINTED_TO);
  } else {
    locate(24, 1);
    center_message("Payment/Cost/Principal Summaries");
    locate(25, 1);
    wait_continue();
  }
  enter_main_menu();
}
