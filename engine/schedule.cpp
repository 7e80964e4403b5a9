#include "engine/schedule.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "engine/loan.h"
#include "engine/rate_change.h"
#include "engine/schedule_terms.h"
#include "platform/checked.h"
#include "shell/dates.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/picture.h"
#include "terms/loan_terms.h"

bool same_bits(const Installment& a, const Installment& b) {
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  return bits(a.amount) == bits(b.amount) && bits(a.cost) == bits(b.cost) &&
         bits(a.cost_to_date) == bits(b.cost_to_date) &&
         bits(a.principal_paid) == bits(b.principal_paid) &&
         bits(a.principal_to_date) == bits(b.principal_to_date) &&
         bits(a.balance) == bits(b.balance) && a.due_month == b.due_month &&
         a.due_day == b.due_day && a.due_year == b.due_year;
}

void Schedule::outside_schedule(long k) {
  const std::string text = "Installment " + std::to_string(k) + " is outside the schedule";
  stop_if_checked(text);
  throw std::out_of_range(text);
}

namespace {
// The schedule's length as the row that closes it. A count re-derived from
// new terms may lie beyond the table (or below its first installment); then
// the schedule is left untouched and the failure is reported.
int closing_row(const Loan& loan) {
  const long n = schedule_length(loan);
  if (n < 1 || n > MAX_INSTALLMENTS) Schedule::outside_schedule(n);
  return static_cast<int>(n);
}
}  // namespace

std::optional<int> Schedule::repaid_at(int count) const {
  for (int k = 1; k <= count; ++k) {
    // Comparing with exactly 0 works because absorb_balance assigns 0 instead of leaving a
    // rounding remainder. Emptied rows hold 0 too, so the first match counts: a loan repaid at 48
    // of 60 gives 48.
    if (row(k).balance == 0) return k;
  }
  return std::nullopt;
}

int Schedule::final_installment(int count) const {
  return repaid_at(count).value_or(count);
}

std::string format_installment_row(const Schedule& schedule, int k) {
  const Installment& r = schedule.row(k);
  const std::string year = number_text(static_cast<int>(r.due_year));
  return "### " + month_prefix(r.due_month) + two_digits(r.due_day) + "/" +
         year.substr(year.size() >= 2 ? year.size() - 2 : 0) +
         "#######.## ######.## ########.## ########.## ########.## ########.##";
}

std::string installment_row_text(const Schedule& schedule, int k) {
  const Installment& r = schedule.row(k);
  return format_picture(
      format_installment_row(schedule, k),
      {k, r.amount, r.cost, r.cost_to_date, r.principal_paid, r.principal_to_date, r.balance});
}

// The regular payment is the one in force at installment k: the terms',
// read back from their text, which holds every digit of it, or a rate
// change's.
InstallmentKind classify(const Loan& loan, int k) {
  const double amount = loan.schedule.row(k).amount;
  const double regular = payment_in_force(loan, k);
  if (amount > regular) return InstallmentKind::balloon;
  if (amount == regular) return InstallmentKind::regular;
  if (amount == 0) return InstallmentKind::zero_paid;
  return InstallmentKind::low_payment;
}

long schedule_length(const Loan& loan) {
  const std::optional<Schedule::Length>& given = loan.schedule.given_length;
  if (given && given->derivation == loan.terms.derivations) return given->count;
  // Past the terms' count, a kept payment's schedule keeps its length while
  // the terms stay those its rows were made from.
  if (given && given->past_terms && !rows_from_earlier_terms(loan)) return given->count;
  return whole_number(loan.terms.payment_count);
}

void set_schedule_length(Loan& loan, long count) {
  const bool past_terms = count > whole_number(loan.terms.payment_count);
  loan.schedule.given_length = Schedule::Length{count, loan.terms.derivations, past_terms};
}

void cap_schedule_length(Loan& loan) {
  if (schedule_length(loan) > MAX_INSTALLMENTS) set_schedule_length(loan, MAX_INSTALLMENTS);
}

void start_from_terms_count(Loan& loan) {
  std::optional<Schedule::Length>& given = loan.schedule.given_length;
  if (given && given->past_terms) given.reset();
  cap_schedule_length(loan);
}

int payment_rows(const Loan& loan) {
  return std::min(static_cast<int>(schedule_length(loan)), MAX_INSTALLMENTS);
}

int displayed_final_installment(const Loan& loan) {
  return loan.schedule.final_installment(MAX_INSTALLMENTS);
}

int reported_final_installment(const Loan& loan) {
  return loan.schedule.final_installment(payment_rows(loan));
}

int exported_final_installment(const Loan& loan) {
  return payment_rows(loan) >= 1 ? reported_final_installment(loan)
                                 : displayed_final_installment(loan);
}

bool installment_within_limit(const Installment& r) {
  for (double x :
       {r.amount, r.cost, r.cost_to_date, r.principal_paid, r.principal_to_date, r.balance}) {
    if (!within_money_limit(x)) return false;
  }
  return true;
}

namespace {
// The remaining balance goes into the row's payment, leaving it at exactly 0.
void absorb_balance(Installment& r) {
  // Works for either sign: an amount of 500 with a balance of -120 becomes 380, and with a balance
  // of 35 becomes 535. The cost stays as charged. The balance is cleared last because the three
  // sums read it.
  r.amount += r.balance;
  r.principal_paid += r.balance;
  r.principal_to_date += r.balance;
  r.balance = 0;
}
}  // namespace

bool nothing_owed(double balance) {
  return balance <= 0 || round_cents(balance) == 0;
}

void settle_schedule(Loan& loan, int k) {
  const int n = closing_row(loan);
  Installment& stopped = loan.schedule.row(k);
  // An overshoot comes off the payment; a rest below half a cent goes into
  // it. The row after the schedule's length takes back only an overshoot.
  if (stopped.balance < 0 || (k <= n && stopped.balance != 0 && nothing_owed(stopped.balance))) {
    absorb_balance(stopped);
  }
  for (int i = k + 1; i <= n; ++i) {
    Installment& emptied = loan.schedule.row(i);
    emptied.amount = 0;
    emptied.balance = 0;
  }
  settle_final_payment(loan);
}

void settle_final_payment(Loan& loan) {
  Installment& last = loan.schedule.row(closing_row(loan));
  if (last.balance != 0) absorb_balance(last);
  loan.schedule.recalculated_since_menu = true;
}
