#include "reports/report_heading.h"

#include <algorithm>

#include "engine/loan.h"
#include "engine/rate_change.h"
#include "engine/schedule.h"
#include "engine/schedule_terms.h"
#include "platform/console.h"
#include "reports/state.h"
#include "shell/line_input.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/picture.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "terms/frequencies.h"
#include "terms/loan_terms.h"

namespace {
const std::string EQUALS_LINE(80, '=');
const std::string SCHEDULE_COLUMNS =
    "   Inst/Date     Amount     Cost,--> To-Date   Principal,--> To-Date     Balance";
const std::string YEAR_END_COLUMNS =
    "  Year-end    Payments       Cost,--->To-Date   Principal,-->To-Date     Balance";

// Digits after the point, or -1 when there is no point.
int decimals(const std::string& s) {
  const auto point = s.find('.');
  return point == std::string::npos ? -1 : static_cast<int>(s.size() - point - 1);
}

// The count of payments the terms the rows were made from call for, whole,
// as the terms show it (a term typed in months is held in single-precision years, whose
// product with the payments a year is seldom whole). It stays what the terms
// call for when a calculation was asked for fewer: that is the schedule's
// length, not the terms' count.
long nominal_count(const LoanTerms& rows_terms) {
  return whole_number(rows_terms.payment_count);
}

// The final installment, as the printed schedule found it, when the
// schedule ends before the count of payments the terms call for.
std::string count_note(const LoanTerms& rows_terms, int final_installment) {
  if (final_installment < nominal_count(rows_terms)) {
    return " (OPTIONALLY REDUCED to" + number_text(final_installment) + " payments).";
  }
  return ".";
}

// number_text's digits in plain decimals: an exponent form ("8.3E-05")
// cut to its first characters would lose its magnitude.
std::string plain_decimals(const std::string& text) {
  const auto e = text.find('E');
  if (e == std::string::npos) return text;
  std::string digits;
  for (char c : text.substr(1, e - 1)) {
    if (c != '.') digits += c;
  }
  const int exponent = std::stoi(text.substr(e + 1));
  const std::string sign = text.substr(0, 1);
  if (exponent < 0) {
    return sign + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
  return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

void set_width(const char* width, int columns, char pitch) {
  reports.printer_width = width;
  set_printer_width(columns);
  printer_text(std::string(1, pitch));
}

void show_setup_messages() {
  locate(16, 1);
  set_viewport(16, 25);
  const std::string now = "==> Printer is now set " + reports.printer_width + " columns per page.";
  clear_viewport();
  center_on_row(16, now);
  const std::string alternative = reports.printer_width == "80" ? "(132)" : "(80)";
  const std::string offer = "Type [A] for alternate " + alternative + ", or depress [ENTER] if OK.";
  center_on_row(18, offer);
  locate(20, 38);
  prompt_mark(">  ");
}
}  // namespace

std::string heading_term_text(std::string s) {
  const int d = decimals(s);
  if (d < 0) return s + ".000";
  if (d == 0) return s;
  if (d < 3) return s + std::string(static_cast<std::size_t>(3 - d), '0');
  return s.substr(0, s.size() - static_cast<std::size_t>(d - 3));
}

// The first 11 characters after the sign's place; a whole part longer than
// that is kept whole.
std::string heading_rate_text(double periodic_rate) {
  const std::string text = plain_decimals(number_text(periodic_rate * 100));
  const std::size_t whole = std::min(text.find('.'), text.size());
  return text.substr(1, std::max<std::size_t>(whole, 12) - 1);
}

std::string heading_payment_text(const std::string& payment_text) {
  if (payment_text.empty()) return "$";
  return "$" + payment_text.substr(1);
}

// The compounding frequency as an adverb, the payment word of its row.
std::string heading_compounding_text(double compound_count) {
  const FrequencyEntry* f = frequency_of(compound_count);
  return f ? std::string(f->payment_word) : "";
}

// The figures are those of the terms the rows were made from; the names and
// the loan date, which shape no row, are the terms' as they stand.
std::string heading_line(const Loan& loan, int n, bool schedule_variant, int final_installment) {
  const LoanTerms t = schedule_terms(loan);
  switch (n) {
    case 1:
      return std::string("Mortgage Schedule ") + "NOT SAVED TO FILES" +
             (schedule_variant ? "" : " -- Year-End Summaries ");
    case 2:
      return "Borrower(s) - " + loan.terms.borrower_names() + ",   Date of Loan - " +
             loan.terms.loan_date();
    case 3:
      return "Mortgage AMOUNT - $" + normalise_amount_text(t.loan_amount()) +
             ",   Amortization TERM - " + heading_term_text(t.term_years()) + " Year(s)";
    case 4: {
      const std::string count = number_text(static_cast<double>(nominal_count(t))).substr(1);
      return "Terms : " + count + " " + t.payment_word + " payments of " +
             heading_payment_text(t.payment_text) +
             (schedule_variant ? count_note(t, final_installment) : "");
    }
    default:
      return "NOMINAL Annual Rate - " + t.nominal_rate() + "%, " + "  compounded " +
             heading_compounding_text(t.compound_count) + " (" +
             heading_rate_text(t.periodic_rate) + "%)";
  }
}

void center_printer_line(std::string_view s) {
  const int col = centered_column(s) + (printing_wide() ? WIDE_BODY_COLUMN : 0);
  printer_tab_to(col);
  printer_line(s);
}

void tell_where_printed(std::string_view lead) {
  const std::string where = printer_destination();
  if (where.empty()) return;
  hold_menu_line(std::string(lead) +
                 fit_keeping_end(where, SCREEN_COLS - static_cast<int>(lead.size())));
}

void printer_body_start() {
  if (printing_wide()) printer_tab_to(WIDE_BODY_COLUMN);
}

std::vector<std::string> heading_rate_change_lines(const Loan& loan) {
  const std::vector<RateInForce>& changes = rate_changes(loan);
  std::vector<std::string> lines;
  for (const RateInForce& change : changes) {
    if (lines.size() + 1 == MOST_RATE_CHANGE_LINES && changes.size() > MOST_RATE_CHANGE_LINES) {
      const std::size_t more = changes.size() - lines.size();
      lines.push_back("... and " + std::to_string(more) +
                      " more rate changes, the last from installment " +
                      std::to_string(changes.back().start) + ".");
      break;
    }
    lines.push_back(rate_change_line(change));
  }
  return lines;
}

void print_report_heading(const Loan& loan, int first, ReportVariant variant) {
  const bool schedule_variant = variant == ReportVariant::schedule;
  reports.page_number += 1;
  for (int n = 1; n <= 5; ++n)
    center_printer_line(heading_line(loan, n, schedule_variant, reports.final_installment));
  // Each counts as a line of the page, which then holds fewer installments.
  for (const std::string& line : heading_rate_change_lines(loan)) {
    center_printer_line(line);
    reports.line_count += 1;
  }
  const bool wide = printing_wide();
  printer_body_start();
  printer_text(EQUALS_LINE);
  if (wide) printer_line("");
  printer_body_start();
  printer_text(schedule_variant ? SCHEDULE_COLUMNS : YEAR_END_COLUMNS);
  if (wide) printer_line("");
  printer_body_start();
  printer_text(EQUALS_LINE);
  // Past that column already: the balance gets a line of its own, under the
  // Balance column of the installment lines.
  printer_tab_to(wide ? 99 : 70);
  printer_text(format_picture("########.##", {loan.schedule.row(first - 1).balance}));
  reports.line_count += 10;
}

void set_up_printer_width(int columns) {
  if (reports.printer_width.empty()) set_width("80", 80, CONDENSED_OFF);
  if (columns == 132 && !printing_wide()) set_width("132", 132, CONDENSED_ON);
  if (columns == 80 && printing_wide()) set_width("80", 80, CONDENSED_OFF);
}

void printer_setup() {
  if (reports.printer_width.empty()) set_width("80", 80, CONDENSED_OFF);
  for (;;) {
    show_setup_messages();
    for (;;) {
      const std::string key = upper_case(line_input({InputKind::one_key}).last_key);
      if (key == "\r") {
        set_viewport(12, 25);
        return;
      }
      if (key == "A") break;
    }
    if (reports.printer_width == "80") {
      set_width("132", 132, CONDENSED_ON);
    } else {
      set_width("80", 80, CONDENSED_OFF);
    }
  }
}
