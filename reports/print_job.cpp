#include <algorithm>
#include <cmath>
#include <string>

#include "engine/loan.h"
#include "engine/schedule.h"
#include "engine/schedule_terms.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "reports/printed_schedule.h"
#include "reports/report_heading.h"
#include "reports/state.h"
#include "shell/numbers.h"
#include "shell/picture.h"
#include "shell/signals.h"
#include "terms/frequencies.h"
#include "terms/loan_terms.h"

namespace {
const std::string DASHES(22, '-');
const std::string YEAR_LINE = "#### <----- #######.##  #####.##             ########.## <" + DASHES;
const std::string TOTALS_LINE =
    "#### TOTALS #######.##  #####.##             ########.## <" + DASHES;
// Installment lines on a page: the heading counts 10, so a page ends at 58.
constexpr int PAGE_END = 58;
// Keyboard reads after every installment line: the pause between lines and
// the only point at which a job can be stopped.
constexpr int POLLS_PER_LINE = 200;

// The loan printed, the installments chosen, and the count of year lines on
// the page.
struct PrintJob {
  const Loan& loan;
  int first = 1;
  int last = 0;
  float year_line_count = 0;
  // The payments' frequency, read from the payments field.
  const FrequencyEntry* frequency = nullptr;
  // The year lines after which a page ends, for a frequency whose pages end
  // by their years; 0 for one whose pages end by their lines.
  int year_lines_per_page = 0;
};

// What P takes, for a refused entry's reason.
std::string what_is_printed(const Loan& loan) {
  const int all = payment_rows(loan);
  if (all == 1) return "Type 1, or press [ENTER].";
  return "Type 1 to " + std::to_string(all) + ", or a range such as 12,18.";
}

// The installments the entry names, first and last, as typed: last may
// hold a fraction. Empty when it names something; otherwise what it does
// not name: a count not above 0, or a range with a first below 1, a last of
// 0 or a first above the last.
std::string read_entry(const std::string& entry, int& first, float& last) {
  first = 1;
  if (entry == "\r") {
    last = static_cast<float>(reports.final_installment);
  } else if (const auto comma = entry.find(','); comma == std::string::npos) {
    last = static_cast<float>(text_value(entry));
    if (!(last > 0)) return " names no payments.";
  } else {
    const long typed_first = whole_number(text_value(entry));
    last = static_cast<float>(text_value(entry.substr(comma + 1)));
    if (typed_first < 1) return " starts before payment 1.";
    if (last == 0) return " names no last payment.";
    if (typed_first > last) return " runs backwards.";
    first = static_cast<int>(typed_first);
  }
  return {};
}

std::string footer(const Loan& loan) {
  return "** PAGE" + number_text(reports.page_number) + " printed on " + today() + "/" +
         loan.terms.lender_name() + " **";
}

void print_sums_line(const std::string& picture, int year) {
  const ReportSums& s = reports.page_sums;
  printer_text(format_picture(picture, {year, s.amount, s.cost, s.principal}));
  reports.page_sums = ReportSums{};
}

// The printed schedule's year lines stand among the installment lines and
// go by the payments' frequency: none at 1 or 2 a year, and at 12 and more
// none after a final December installment, which the totals line follows.
bool year_line_follows(const PrintJob& job, int i) {
  const Schedule& rows = job.loan.schedule;
  return closes_year_under(job.frequency->year_line, rows.row(i).due_month,
                           rows.row(i + 1).due_month);
}

// A page of a few payments a year ends by its years (quarterly pages hold
// ten, bi-monthly ones eight), not by its lines. The heading's lines for
// rate changes take the room of as many years as they fill, each year its
// payments' lines and its year line, so that the page is no longer.
int year_lines_per_page(const FrequencyEntry& f, std::size_t rate_change_lines) {
  if (f.year_lines_per_page == 0) return 0;
  const auto lines_a_year = static_cast<std::size_t>(f.count) + 1;
  const auto taken = (rate_change_lines + lines_a_year - 1) / lines_a_year;
  return f.year_lines_per_page - static_cast<int>(taken);
}

bool year_lines_fill_page(const PrintJob& job) {
  return job.year_lines_per_page > 0 &&
         job.year_line_count == static_cast<float>(job.year_lines_per_page);
}

// ESC ejects the page; other keys pressed while printing are lost.
void poll_for_abort() {
  for (int n = 0; n < POLLS_PER_LINE; ++n) {
    if (read_key() == key::ESC) {
      printer_text(std::string(1, FORM_FEED));
      tell_where_printed("Print job stopped; printed so far to ");
      enter_main_menu();
    }
  }
}

void end_page(const PrintJob& job, int i) {
  reports.line_count = 0;
  printer_line("");
  if (printing_wide()) {
    printer_line("");
    printer_body_start();
  }
  center_printer_line(footer(job.loan));
  printer_text(std::string(1, FORM_FEED));
  print_report_heading(job.loan, i + 1, ReportVariant::schedule);
}

void print_installment(int i, PrintJob& job) {
  printer_body_start();
  const Installment& r = job.loan.schedule.row(i);
  printer_text(installment_row_text(job.loan.schedule, i));
  reports.page_sums.add(r);
  if (year_line_follows(job, i)) {
    printer_body_start();
    print_sums_line(YEAR_LINE, r.due_year);
    job.year_line_count += 1;
    if (year_lines_fill_page(job)) {
      reports.line_count = PAGE_END;
      job.year_line_count = 0;
      return;
    }
  }
  reports.line_count += 1;
  poll_for_abort();
}

void print_end(const PrintJob& job, int i) {
  if (printing_wide()) {
    printer_line("");
    printer_body_start();
  }
  print_sums_line(TOTALS_LINE, job.loan.schedule.row(i - 1).due_year);
  if (reports.line_count < PAGE_END) {
    for (long n = whole_number(reports.line_count); n <= PAGE_END; ++n) printer_line("");
  }
  printer_line("");
  printer_body_start();
  center_printer_line(footer(job.loan));
  printer_line(std::string(1, FORM_FEED));
}
}  // namespace

// The entry's installments, or why it names none a job can print. A last
// above the schedule's length (schedule_length), or past the schedule's 600
// rows, is refused. Nothing after the final installment is printed: a last
// beyond it is cut to it, and a range that starts after it is refused, as
// is an entry that names no whole installment (a count of 0.4).
ChoiceRead read_print_choice(const Loan& loan, const std::string& entry) {
  reports.final_installment = reported_final_installment(loan);
  ChoiceRead read;
  PrintChoice& choice = read.choice;
  float last = 0;
  const std::string typed = entry == "\r" ? "[ENTER]" : entry;
  const auto refuse = [&](const std::string& what, const std::string& taken) {
    read.refusal = typed + what + " " + taken;
    return read;
  };
  if (const std::string what = read_entry(entry, choice.first, last); !what.empty()) {
    return refuse(what, what_is_printed(loan));
  }
  if (last > static_cast<float>(schedule_length(loan)) || last > MAX_INSTALLMENTS) {
    return refuse(" runs past payment " + std::to_string(payment_rows(loan)) + ".",
                  what_is_printed(loan));
  }
  if (choice.first > reports.final_installment) {
    const std::string final = std::to_string(reports.final_installment);
    return refuse(" starts after the loan is repaid at " + final + ".",
                  "Start at " + final + " or before.");
  }
  choice.last = std::min(static_cast<int>(std::floor(last)), reports.final_installment);
  if (choice.last < choice.first) {
    return refuse(" names no whole payment.", what_is_printed(loan));
  }
  return read;
}

std::optional<PrintChoice> print_choice(const Loan& loan, const std::string& entry) {
  const ChoiceRead read = read_print_choice(loan, entry);
  if (!read.refusal.empty()) return std::nullopt;
  return read.choice;
}

void print_installments(const Loan& loan, const PrintChoice& choice) {
  PrintJob job{loan};
  job.first = choice.first;
  job.last = choice.last;
  reports.page_sums = ReportSums{};
  reports.page_number = 0;
  reports.line_count = 0;
  job.frequency = &payment_frequency(text_value(schedule_terms(loan).payments_per_year()));
  job.year_lines_per_page =
      year_lines_per_page(*job.frequency, heading_rate_change_lines(loan).size());
  print_report_heading(loan, job.first, ReportVariant::schedule);
  int i = job.first;
  for (; i <= job.last; ++i) {
    print_installment(i, job);
    if (reports.line_count == PAGE_END && i < schedule_length(loan)) end_page(job, i);
  }
  print_end(job, i);
}
