#include "engine/schedule.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "platform/checked.h"
#include "shell/dates.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/picture.h"
#include "shell/refusal_note.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"

Schedule schedule;

bool same_bits(const Installment& a, const Installment& b) {
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  return bits(a.amount) == bits(b.amount) && bits(a.cost) == bits(b.cost) &&
         bits(a.cost_to_date) == bits(b.cost_to_date) &&
         bits(a.principal_paid) == bits(b.principal_paid) &&
         bits(a.principal_to_date) == bits(b.principal_to_date) &&
         bits(a.balance) == bits(b.balance) && a.due_month == b.due_month &&
         a.due_day == b.due_day && a.due_year == b.due_year;
}

namespace {
[[noreturn]] void outside_schedule(long k) {
  const std::string text = "Installment " + std::to_string(k) + " is outside the schedule";
  stop_if_checked(text);
  throw std::out_of_range(text);
}

// The schedule's length as the row that closes it. A count re-derived from
// new terms may lie beyond the table (or below its first installment); then
// the schedule is left untouched and the failure is reported.
int closing_row() {
  const long n = schedule_length();
  if (n < 1 || n > MAX_INSTALLMENTS) outside_schedule(n);
  return static_cast<int>(n);
}
}  // namespace

Installment& Schedule::row(int k) {
  if (k < 0 || k >= SCHEDULE_ROWS) outside_schedule(k);
  return rows[static_cast<std::size_t>(k)];
}

const Installment& Schedule::row(int k) const {
  return const_cast<Schedule*>(this)->row(k);
}

std::optional<int> Schedule::repaid_at(int count) const {
  for (int k = 1; k <= count; ++k) {
    if (row(k).balance == 0) return k;
  }
  return std::nullopt;
}

int Schedule::final_installment(int count) const {
  return repaid_at(count).value_or(count);
}

std::string format_installment_row(int k) {
  const Installment& r = schedule.row(k);
  const std::string year = number_text(static_cast<int>(r.due_year));
  return "### " + month_prefix(r.due_month) + two_digits(r.due_day) + "/" +
         year.substr(year.size() >= 2 ? year.size() - 2 : 0) +
         "#######.## ######.## ########.## ########.## ########.## ########.##";
}

std::string installment_row_text(int k) {
  const Installment& r = schedule.row(k);
  return format_picture(
      format_installment_row(k),
      {k, r.amount, r.cost, r.cost_to_date, r.principal_paid, r.principal_to_date, r.balance});
}

// The regular payment is read back from its text, which holds every digit of it.
InstallmentKind classify(int k) {
  const double amount = schedule.row(k).amount;
  const double regular = text_value(loan_terms.payment_text);
  if (amount > regular) return InstallmentKind::balloon;
  if (amount == regular) return InstallmentKind::regular;
  if (amount == 0) return InstallmentKind::zero_paid;
  return InstallmentKind::low_payment;
}

long schedule_length() {
  const std::optional<Schedule::Length>& given = schedule.given_length;
  if (given && given->derivation == loan_terms.derivations) return given->count;
  return whole_number(loan_terms.payment_count);
}

void set_schedule_length(long count) {
  schedule.given_length = Schedule::Length{count, loan_terms.derivations};
}

void cap_schedule_length() {
  if (schedule_length() > MAX_INSTALLMENTS) set_schedule_length(MAX_INSTALLMENTS);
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
  r.amount += r.balance;
  r.principal_paid += r.balance;
  r.principal_to_date += r.balance;
  r.balance = 0;
}
}  // namespace

void require_loan_figures() {
  if (!loan_figures_valid()) refuse_to_main_menu(loan_figures_refusal());
}

bool nothing_owed(double balance) {
  return balance <= 0 || round_cents(balance) == 0;
}

void settle_schedule(int k) {
  const int n = closing_row();
  Installment& stopped = schedule.row(k);
  // An overshoot comes off the payment; a rest below half a cent goes into
  // it. The row after the schedule's length takes back only an overshoot.
  if (stopped.balance < 0 || (k <= n && stopped.balance != 0 && nothing_owed(stopped.balance))) {
    absorb_balance(stopped);
  }
  for (int i = k + 1; i <= n; ++i) {
    Installment& emptied = schedule.row(i);
    emptied.amount = 0;
    emptied.balance = 0;
  }
  settle_final_payment();
}

void settle_final_payment() {
  Installment& last = schedule.row(closing_row());
  if (last.balance != 0) absorb_balance(last);
  schedule.recalculated_since_menu = true;
}
