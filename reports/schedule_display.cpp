#include "reports/schedule_display.h"

#include <algorithm>
#include <string>

#include "engine/schedule.h"
#include "engine/schedule_terms.h"
#include "platform/console.h"
#include "reports/state.h"
#include "shell/line_input.h"
#include "shell/numbers.h"
#include "shell/picture.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "terms/frequencies.h"
#include "terms/loan_terms.h"

namespace {
const std::string PAGE_LABEL = " Page Totals#######.##";
const std::string YEAR_LABEL = " Totals#######.##";
const std::string COST = " ######.##";
const std::string TAIL = "             ########.##                      ";
const std::string WIDE_COST = " #######.##";
const std::string WIDE_TAIL = "            ########.##                      ";
const std::string NAVIGATION =
    "--- Navigate with [PgUp] [PgDn] [Home] [End] & [Enter] or [ESC] to Menu ---";

struct Display {
  int final_installment = 0;
  int last = 0;
  int page_row = 0;
  bool december = false;
  bool at_end = false;
};
Display display;

bool december_summaries() {
  return reports.summary_mode == "D";
}

void ask_summary_mode() {
  title_bar(11, "--- Option \"D\"............Display the Mortgage ---");
  locate(14, 1);
  center_message("Depress [ENTER] to display with 12 payments' summaries.");
  locate(16, 1);
  center_message("Deprss [D] to display Decembers' summaries.");
  locate(18, 38);
  prompt_mark(">  ");
  show_earlier_terms_note(EARLIER_TERMS_ROW);
  for (;;) {
    const std::string key = upper_case(line_input({InputKind::one_key}).last_key);
    if (key == "\r" || key == "D") {
      reports.summary_mode = key == "D" ? "D" : "E";
      return;
    }
  }
}

// The screen's December summaries close a year at its last installment due
// in December at every frequency, 1 and 2 a year too (the printer has no
// year lines there): each summary ends a page of its own.
bool closes_december_summary(int i) {
  const YearClose rule =
      payment_frequency(schedule_terms().payment_count_per_year).december_summary;
  return closes_year_under(rule, schedule.row(i).due_month, schedule.row(i + 1).due_month);
}

// The sums of the year that installment i belongs to, from the installment
// after the last one that closed a year up to i, read from the schedule:
// paging back or jumping ahead never counts an installment twice or leaves
// one out.
ReportSums year_so_far(int i) {
  int start = i;
  while (start > 1 && !closes_december_summary(start - 1)) --start;
  ReportSums sums;
  for (int k = start; k <= i; ++k) sums.add(schedule.row(k));
  return sums;
}

void show_installment(int i) {
  ++display.page_row;
  locate(11 + display.page_row, 1);
  // A row widened by a figure too wide for its field is cut at the last
  // column: running on to the next row would scroll the page under its
  // heading.
  print_within_row(installment_row_text(i));
  reports.page_sums.add(schedule.row(i));
}

bool page_ends_at(int i) {
  if (display.december && closes_december_summary(i)) return true;
  return display.page_row == 12 || i == display.last || schedule.row(i).balance == 0;
}

void end_page(int i) {
  const int b = display.page_row + 12;
  paint_bar(b, palette::totals_bar);
  const bool wide = reports.page_sums.cost > 999999.99;
  std::string label = PAGE_LABEL;
  ReportSums& page = reports.page_sums;
  if (display.december) {
    reports.year_sums = year_so_far(i);
    if (schedule.row(i).due_month == 12 && schedule.row(i + 1).due_month != 1) {
      page = reports.year_sums;
    }
    if (closes_december_summary(i) || i == display.last) {
      label = number_text(static_cast<int>(schedule.row(i).due_year)) + YEAR_LABEL;
      page = reports.year_sums;
      reports.year_sums = ReportSums{};
    }
  }
  // On row 24 a bar that ran on would scroll the page.
  print_within_row(format_picture(label + (wide ? WIDE_COST + WIDE_TAIL : COST + TAIL),
                                  {page.amount, page.cost, page.principal}));
  display.at_end = schedule.row(i).balance == 0 || i == display.last;
  page = ReportSums{};
  if (b <= 23) {
    set_viewport(b + 1, 24);
    clear_viewport();
  }
}

// The installment after which the next page starts.
int navigate(int i) {
  for (;;) {
    paint_bar(25, palette::bar);
    center_message(NAVIGATION);
    const LineInput input = line_input({InputKind::one_number_key});
    switch (input.nav_request) {
      case nav::previous:
        return std::max(i - 24, 0);
      case nav::first:
        reports.year_sums = ReportSums{};
        return 0;
      case nav::last:
        return std::max(display.final_installment - 12, 0);
      case nav::next:
        break;
      default:
        if (input.last_key != "\r") continue;
    }
    if (!display.at_end) return i;
    beep();
  }
}

void start_display() {
  display = Display{};
  display.december = december_summaries();
  display.final_installment = schedule.final_installment(MAX_INSTALLMENTS);
  clear_viewport();
  set_colour(palette::normal);
  reports.page_sums = ReportSums{};
  reports.year_sums = ReportSums{};
  // A schedule paid off early is shown to its final installment. The
  // schedule's length is left as it is: the single count of the terms and
  // the schedule was shortened to the final installment only while the
  // display ran, and the main menu gave it back.
  display.last = display.final_installment;
}
}  // namespace

void show_schedule_heading(int first) {
  set_colour(palette::normal);
  set_viewport(11, 24);
  print_within_row(format_picture(
      "Instal./Date   Payment      Cost------>Total   Principal------>Total ########.##",
      {schedule.row(first - 1).balance}));
  locate(12, 1);
  set_colour(palette::schedule_row);
}

void show_schedule() {
  ask_summary_mode();
  start_display();
  int first = 1;
  for (;;) {
    show_schedule_heading(first);
    display.page_row = 0;
    int i = first;
    for (;; ++i) {
      show_installment(i);
      if (page_ends_at(i)) break;
    }
    end_page(i);
    first = navigate(i) + 1;
  }
}
