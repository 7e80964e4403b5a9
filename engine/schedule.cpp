#include "engine/schedule.h"

#include <stdexcept>
#include <string>

#include "engine/quick_scan.h"
#include "shell/dates.h"
#include "shell/numbers.h"
#include "terms/loan_terms.h"

Schedule schedule;

Installment& Schedule::row(int k) {
  if (k < 0 || k >= SCHEDULE_ROWS) {
    throw std::out_of_range("Installment " + std::to_string(k) + " is outside the schedule");
  }
  return rows[static_cast<std::size_t>(k)];
}

std::string format_installment_row(int k) {
  const Installment& r = schedule.row(k);
  const std::string year = number_text(static_cast<int>(r.due_year));
  return "### " + month_prefix(r.due_month) + two_digits(r.due_day) + "/" +
         year.substr(year.size() >= 2 ? year.size() - 2 : 0) +
         "#######.## ######.## ########.## ########.## ########.## ########.##";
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

namespace {
// The remaining balance goes into the row's payment, leaving it at exactly 0.
void absorb_balance(Installment& r) {
  r.amount += r.balance;
  r.principal_paid += r.balance;
  r.principal_to_date += r.balance;
  r.balance = 0;
}
}  // namespace

void settle_schedule(int k) {
  Installment& stopped = schedule.row(k);
  if (stopped.balance < 0) absorb_balance(stopped);
  const long n = whole_number(loan_terms.payment_count);
  for (long i = k + 1; i <= n; ++i) {
    Installment& emptied = schedule.row(static_cast<int>(i));
    emptied.amount = 0;
    emptied.balance = 0;
  }
  settle_final_payment();
}

void settle_final_payment() {
  Installment& last = schedule.row(static_cast<int>(whole_number(loan_terms.payment_count)));
  if (last.balance != 0) absorb_balance(last);
  schedule.recalculated_since_menu = true;
  if (!schedule.quick_scan_suppressed) quick_scan();
}
