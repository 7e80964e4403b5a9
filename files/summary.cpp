/*
 * Reads a schedule's key figures and sets them beside those of the plain schedule when the file
 * holds more than one run. summarise_loan fills a LoanSummary, recalculating the first run on a
 * separate loan where a comparison is needed; the difference functions and summary_lines then work
 * from that result alone. The first recorded run is taken to be the calculation and the later ones
 * its reworks.
 */
#include "files/summary.h"

#include "engine/schedule.h"
#include "shell/dates.h"
#include "terms/loan_figures.h"

namespace {
// The inverse of from_cents: an amount keeps its sign apart from its cents, and subtraction needs
// them joined.
std::int64_t signed_cents(ShownAmount a) {
  return a.negative ? -a.cents : a.cents;
}

// The terms the loan's calculation was made on: those it keeps, or the
// loan's own.
const TermsTexts& calculation_texts(const LoanFile& file) {
  // The result refers into |file|, which must outlive its use.
  if (!file.runs.empty() && file.runs.front().terms) return *file.runs.front().terms;
  return file.texts;
}

// The regular payment is left unset for the caller to fill, as it comes from terms and not from
// the rows. Payments are added unrounded and converted once, so the total may differ by cents from
// a sum of the rows as shown.
ScheduleSummary summary_of_schedule(const Loan& loan) {
  const Schedule& rows = loan.schedule;
  ScheduleSummary s;
  s.installments = exported_final_installment(loan);
  double paid = 0;
  for (int i = 1; i <= s.installments; ++i) paid += rows.row(i).amount;
  const Installment& last = rows.row(s.installments);
  s.final_year = last.due_year;
  s.final_month = last.due_month;
  s.final_day = last.due_day;
  s.final_payment = shown_amount(last.amount);
  s.total_paid = shown_amount(paid);
  s.total_interest = shown_amount(last.cost_to_date);
  return s;
}
std::string amount_text(ShownAmount a, bool grouped) {
  if (grouped) return grouped_amount_text(a);
  Output o;
  o.amount(a);
  return std::string(o.written());
}

std::string date_text(const ScheduleSummary& s) {
  Output o;
  o.date(s.final_year, s.final_month, s.final_day);
  return std::string(o.written());
}

std::vector<std::string> figures(const ScheduleSummary& x, bool grouped) {
  return {amount_text(x.regular_payment, grouped),
          std::to_string(x.installments),
          date_text(x),
          amount_text(x.final_payment, grouped),
          amount_text(x.total_paid, grouped),
          amount_text(x.total_interest, grouped)};
}

std::string plural(long n, const char* one) {
  return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}
}  // namespace

std::vector<SummaryLine> summary_lines(const LoanSummary& s, bool grouped) {
  static constexpr std::string_view LABELS[] = {"Regular payment", "Installments",
                                                "Final due date",  "Final payment",
                                                "Total paid",      "Total interest"};
  const std::vector<std::string> now = figures(s.schedule, grouped);
  std::vector<SummaryLine> lines;
  for (std::size_t i = 0; i < now.size(); ++i) lines.push_back({LABELS[i], now[i], {}, {}});
  if (!s.plain) return lines;
  const std::vector<std::string> plain = figures(*s.plain, grouped);
  for (std::size_t i = 0; i < now.size(); ++i) lines[i].plain = plain[i];
  const int saved = installments_saved(s);
  const long days = payoff_days_earlier(s);
  const std::int64_t interest = interest_saved_cents(s);
  lines[1].difference = saved >= 0 ? plural(saved, "installment") + " saved"
                                   : plural(-saved, "installment") + " added";
  lines[2].difference =
      days >= 0 ? plural(days, "day") + " earlier" : plural(-days, "day") + " later";
  lines[5].difference = interest >= 0 ? amount_text(from_cents(interest), grouped) + " saved"
                                      : amount_text(from_cents(-interest), grouped) + " added";
  return lines;
}

ShownAmount from_cents(std::int64_t cents) {
  return {cents < 0 ? -cents : cents, cents < 0};
}

std::string plain_schedule(const LoanFile& file, Loan& plain) {
  LoanFile calculation;
  calculation.texts = calculation_texts(file);
  // Only the first run is copied, which leaves the reworks out of the plain schedule.
  if (!file.runs.empty()) calculation.runs = {file.runs.front()};
  LoanFileRead done = load_loan(plain, calculation);
  if (done.reason.empty()) done = ready_loan(plain, {calculation, {}, {}});
  return done.reason.empty() ? "" : done.field + ": " + done.reason;
}

std::string summarise_loan(const Loan& loan, const LoanFile& file, LoanSummary& summary) {
  summary = LoanSummary{};
  summary.schedule = summary_of_schedule(loan);
  summary.rate_changes = loan.schedule.rate_changes;
  if (file.runs.size() <= 1) {
    // No reworks: the loan's schedule is its plain one, done by the same
    // calculation on the same terms. Only the payment those terms call for
    // is wanted of them.
    LoanTerms terms;
    terms.set_texts(calculation_texts(file));
    derive_loan_figures(terms);
    summary.schedule.regular_payment = shown_amount(terms.regular_payment);
    return {};
  }
  Loan plain_loan;
  if (std::string why = plain_schedule(file, plain_loan); !why.empty()) return why;
  ScheduleSummary plain_summary = summary_of_schedule(plain_loan);
  plain_summary.regular_payment = shown_amount(plain_loan.terms.regular_payment);
  // Both columns show the calculation's regular payment, so reworks never alter that line.
  summary.schedule.regular_payment = plain_summary.regular_payment;
  summary.plain = plain_summary;
  return {};
}

std::int64_t interest_saved_cents(const LoanSummary& s) {
  if (!s.plain) return 0;
  // Taken from the shown cents, so it agrees with the two printed totals: 1200.00 less 1150.25 is
  // 120000 - 115025, or 4975 cents.
  return signed_cents(s.plain->total_interest) - signed_cents(s.schedule.total_interest);
}

int installments_saved(const LoanSummary& s) {
  if (!s.plain) return 0;
  return s.plain->installments - s.schedule.installments;
}

long payoff_days_earlier(const LoanSummary& s) {
  if (!s.plain) return 0;
  const ScheduleSummary& a = *s.plain;
  const ScheduleSummary& b = s.schedule;
  // A plain payoff on 2030-06-01 against 2030-05-01 gives 31, a positive count for an earlier
  // payoff.
  return day_number(a.final_year, a.final_month, a.final_day) -
         day_number(b.final_year, b.final_month, b.final_day);
}
