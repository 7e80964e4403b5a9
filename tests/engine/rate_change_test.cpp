// A new rate from an installment on: recast over what the terms have left,
// or the payment kept until the loan is repaid; the rows before it stay as
// they were, and R, B and later changes work at the rate in force.
#include "engine/rate_change.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/operations.h"
#include "engine/rates.h"
#include "engine/schedule.h"
#include "platform/console.h"
#include "shell/dates.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/frequencies.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"
#include "tests/engine/engine_support.h"

namespace {

const LoanTexts BOOK_LOAN{"85000.00", "25", "11", "2", "12"};

// A loan of the test's own with |t| as its terms, due from |first_due| and
// calculated in full.
Loan calculated(const LoanTexts& t, const std::string& first_due = "01-31-2027") {
  Loan loan;
  load_sample_loan(loan.terms);
  loan.terms.first_payment_date() = first_due;
  enter_terms(loan.terms, t);
  const int count = static_cast<int>(std::min<long>(schedule_length(loan), MAX_INSTALLMENTS));
  const RunResult run = calculate_installments(loan, {count, {}});
  EXPECT_TRUE(run.done()) << run.reason;
  return loan;
}

// The shortest text that reads back as exactly |x|.
std::string exact_text(double x) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed).ptr;
  return std::string(buffer, end);
}

// MM-DD-YYYY of row k's due date.
std::string due_text(const Installment& r) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", r.due_month, r.due_day, r.due_year);
  return text;
}

// A term text in years that calls for exactly |n| payments of |per_year|.
std::string term_for(int n, double per_year) {
  for (int digits = 0; digits <= 9; ++digits) {
    char buffer[64];
    const double years = n / per_year;
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, years, std::chars_format::fixed, digits).ptr;
    LoanTerms t;
    load_sample_loan(t);
    t.term_years() = std::string(buffer, end);
    t.payments_per_year() = number_text(per_year).substr(1);
    derive_loan_figures(t);
    if (whole_number(t.payment_count) == n) return t.term_years();
  }
  ADD_FAILURE() << "no term for " << n << " payments at " << per_year;
  return "";
}

void expect_same_rows(const Loan& a, const Loan& b, int from, int to) {
  for (int k = from; k <= to; ++k) {
    EXPECT_TRUE(same_bits(a.schedule.row(k), b.schedule.row(k))) << "row " << k;
  }
}

// Installments from..to are charged at |rate| on the balance before them,
// and keep the schedule's relations up to the last, which the settle step
// closes.
void expect_charged_at(const Schedule& rows, int from, int to, double rate) {
  for (int k = from; k <= to; ++k) {
    const Installment& p = rows.row(k - 1);
    const Installment& r = rows.row(k);
    EXPECT_EQ(r.cost, period_cost_at(rate, p.balance)) << k;
    EXPECT_EQ(r.cost_to_date, p.cost_to_date + r.cost) << k;
    if (k == to) break;
    EXPECT_EQ(r.principal_paid, r.amount - r.cost) << k;
    EXPECT_EQ(r.principal_to_date, p.principal_to_date + r.principal_paid) << k;
    EXPECT_EQ(r.balance, p.balance - r.principal_paid) << k;
  }
}

class RateChangeTest : public testing::Test {
 protected:
  void SetUp() override { remove_backend(); }
};

// From installment k a recast gives the figures of a new loan of the
// balance before k, at the new rate, over the installments the terms have
// left: payment, interest, principal, balance and due date, cent for cent,
// on every pair of compounding and payment frequencies.
TEST_F(RateChangeTest, RecastGivesTheFiguresOfANewLoanOfTheBalanceLeft) {
  const char* const RATES[] = {"6.25", "13.5", "0"};
  int pair = 0;
  for (const FrequencyEntry& compounding : FREQUENCIES) {
    for (const FrequencyEntry& payments : FREQUENCIES) {
      if (!payments.payable) continue;
      const std::string m = number_text(compounding.count).substr(1);
      const std::string p = number_text(payments.count).substr(1);
      const std::string rate = RATES[pair++ % 3];
      SCOPED_TRACE(m + " compoundings, " + p + " payments a year, to " + rate + "%");
      // Ten years: at most 520 installments, so that the new loan holds
      // every one left.
      Loan loan = calculated({"85000.00", "10", "11", m, p});
      const int n = static_cast<int>(schedule_length(loan));
      const int k = n / 3 + 1;
      const Loan before = loan;
      const RunResult run = apply_rate_change(loan, {k, rate, true});
      ASSERT_TRUE(run.done()) << run.reason;

      Loan fresh;
      load_sample_loan(fresh.terms);
      fresh.terms.first_payment_date() = due_text(loan.schedule.row(k));
      enter_terms(fresh.terms, {exact_text(loan.schedule.row(k - 1).balance),
                                term_for(n - k + 1, payments.count), rate, m, p});
      ASSERT_EQ(fresh.terms.principal, loan.schedule.row(k - 1).balance);
      ASSERT_TRUE(calculate_installments(fresh, {n - k + 1, {}}).done());

      EXPECT_EQ(run.final_installment, n);
      EXPECT_EQ(schedule_length(loan), n);
      EXPECT_EQ(rate_changes(loan).at(0).payment, fresh.terms.regular_payment);
      expect_same_rows(loan, before, 0, k - 1);
      for (int i = k; i <= n; ++i) {
        const Installment& a = loan.schedule.row(i);
        const Installment& b = fresh.schedule.row(i - k + 1);
        SCOPED_TRACE("installment " + std::to_string(i));
        EXPECT_EQ(a.amount, b.amount);
        EXPECT_EQ(a.cost, b.cost);
        EXPECT_EQ(a.principal_paid, b.principal_paid);
        EXPECT_EQ(a.balance, b.balance);
        EXPECT_EQ(due_text(a), due_text(b));
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// A kept payment runs until the loan is repaid: sooner at a lower rate,
// the installments after the payoff emptied as after an early payoff by B;
// later at a higher one, the schedule running past the terms' count, with
// the due dates going on as the schedule's own, and keeping that length
// when the terms are derived again. The rows before the change stay as
// they were.
TEST_F(RateChangeTest, KeptPaymentRepaysSoonerAtALowerRateLaterAtAHigherOne) {
  struct Case {
    const char* rate;
    int final_installment;
  };
  // 85,000 at 11% over 300 months, from installment 61.
  const Case cases[] = {{"9", 236}, {"11", 300}, {"11.5", 334}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    Loan loan = calculated(BOOK_LOAN);
    const Loan before = loan;
    const double payment = loan.terms.regular_payment;
    const RunResult run = apply_rate_change(loan, {61, c.rate, false});
    ASSERT_TRUE(run.done()) << run.reason;
    EXPECT_EQ(run.note, "");
    EXPECT_EQ(run.final_installment, c.final_installment);
    const long length = std::max(c.final_installment, 300);
    EXPECT_EQ(schedule_length(loan), length);
    derive_loan_figures(loan.terms);
    EXPECT_EQ(schedule_length(loan), length);
    const Schedule& rows = loan.schedule;
    expect_emptied_after(rows, c.final_installment, 300);
    expect_same_rows(loan, before, 0, 60);
    const double rate = periodic_rate_for(loan.terms, text_value(c.rate) / 100);
    expect_charged_at(rows, 61, c.final_installment, rate);
    for (int k = 61; k < c.final_installment; ++k) {
      EXPECT_EQ(rows.row(k).amount, payment) << k;
      EXPECT_EQ(classify(loan, k), InstallmentKind::regular) << k;
    }
    EXPECT_EQ(rows.row(c.final_installment).balance, 0.0);
    EXPECT_GT(rows.row(c.final_installment - 1).balance, 0.0);
    EXPECT_LE(rows.row(c.final_installment).amount, payment);
    // Monthly from January 31: the last day of each month.
    for (int k = 2; k <= c.final_installment; ++k) {
      const Installment& r = rows.row(k);
      const int months = (r.due_year - 2027) * 12 + r.due_month - 1;
      EXPECT_EQ(months, k - 1) << k;
      EXPECT_EQ(r.due_day, month_length(r.due_month, r.due_year)) << k;
    }
  }
}

// A rate at which the interest reaches the kept payment grows the balance:
// the rows show it as it is, a line says from which installment, and the
// schedule runs to its 600 rows, where the last pays the rest; one that
// would grow beyond what can be held to the cent is refused as the
// calculation is, with the schedule as it was. No figure is ever INF or NAN.
TEST_F(RateChangeTest, InterestThatReachesTheKeptPaymentGrowsTheBalance) {
  Loan loan = calculated(BOOK_LOAN);
  const Loan before = loan;
  const RunResult run = apply_rate_change(loan, {61, "13", false});
  ASSERT_TRUE(run.done()) << run.reason;
  const RateInForce& change = rate_changes(loan).at(0);
  // 13% on the 80,555.10 owed after installment 60: 849.94 a month.
  EXPECT_EQ(change.uncovered_from, 61);
  EXPECT_TRUE(change.balance_grows);
  EXPECT_EQ(run.note, "From installment 61 the payment of 818.15 no longer covers the interest.");
  EXPECT_EQ(run.final_installment, 600);
  EXPECT_EQ(schedule_length(loan), 600);
  const Schedule& rows = loan.schedule;
  EXPECT_LT(rows.row(61).principal_paid, 0);
  for (int k = 61; k < 600; ++k) {
    EXPECT_GT(rows.row(k).balance, rows.row(k - 1).balance) << k;
    EXPECT_EQ(rows.row(k).amount, 818.15) << k;
  }
  expect_charged_at(rows, 61, 600, change.periodic_rate);
  EXPECT_EQ(rows.row(600).balance, 0.0);
  EXPECT_GT(rows.row(600).amount, rows.row(599).balance);
  for (int k = 0; k <= 600; ++k) {
    const Installment& r = rows.row(k);
    for (double x :
         {r.amount, r.cost, r.cost_to_date, r.principal_paid, r.principal_to_date, r.balance}) {
      ASSERT_TRUE(std::isfinite(x)) << k;
    }
  }

  Loan limited = before;
  const RunResult refused = apply_rate_change(limited, {61, "900", false});
  EXPECT_EQ(refused.refusal, Refusal::money_limit);
  EXPECT_EQ(refused.reason, "The balance would grow too large to be held to the cent.");
  expect_same_rows(limited, before, 0, SCHEDULE_ROWS - 1);
  EXPECT_TRUE(rate_changes(limited).empty());
  EXPECT_EQ(schedule_length(limited), 300);
}

// A change at installment 1 is the calculation at the new rate; at the
// final installment, a recast over the one installment left and a kept
// payment both settle the rest there.
TEST_F(RateChangeTest, ChangeAtTheFirstAndAtTheFinalInstallment) {
  Loan loan = calculated(BOOK_LOAN);
  ASSERT_TRUE(apply_rate_change(loan, {1, "6.25", true}).done());
  const Loan at_new_rate = calculated({"85000.00", "25", "6.25", "2", "12"});
  expect_same_rows(loan, at_new_rate, 0, 300);
  EXPECT_EQ(payment_in_force(loan, 1), at_new_rate.terms.regular_payment);

  // 810.58 owed before the last: with 12.98 of interest at 20%, a kept
  // payment of 818.15 leaves 5.41, which the one installment more pays
  // with its 0.09 of interest.
  struct Case {
    const char* name;
    RateChange change;
    int final_installment;
  };
  const Case cases[] = {
      {"recast_at_20", {300, "20", true}, 300},
      {"kept_at_5", {300, "5", false}, 300},
      {"kept_at_20", {300, "20", false}, 301},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loan last = calculated(BOOK_LOAN);
    const Loan before = last;
    const RunResult run = apply_rate_change(last, c.change);
    ASSERT_TRUE(run.done()) << run.reason;
    EXPECT_EQ(run.final_installment, c.final_installment);
    EXPECT_EQ(schedule_length(last), c.final_installment);
    expect_same_rows(last, before, 0, 299);
    const double rate = periodic_rate_for(last.terms, text_value(c.change.rate) / 100);
    expect_charged_at(last.schedule, 300, c.final_installment, rate);
    const Installment& r = last.schedule.row(c.final_installment);
    const double owed = last.schedule.row(c.final_installment - 1).balance;
    EXPECT_EQ(round_cents(r.amount), round_cents(owed + r.cost));
    EXPECT_EQ(r.balance, 0.0);
  }
}

// R and B after a change work at the rate in force at each installment; a
// change after them makes its rows afresh, their amounts not carried over.
TEST_F(RateChangeTest, RAndBWorkAtTheRateInForce) {
  Loan loan = calculated(BOOK_LOAN);
  ASSERT_TRUE(apply_rate_change(loan, {61, "6.25", true}).done());
  const RateInForce change = rate_changes(loan).at(0);
  const double old_rate = loan.terms.periodic_rate;

  Loan with_b = loan;
  ASSERT_TRUE(apply_balloon_entry(with_b, {40, 5000, false}).done());
  expect_charged_at(with_b.schedule, 41, 60, old_rate);
  const int b_final = with_b.schedule.final_installment(300);
  expect_charged_at(with_b.schedule, 61, b_final, change.periodic_rate);
  EXPECT_EQ(with_b.schedule.row(61).amount, change.payment);
  EXPECT_LT(b_final, 300);

  Loan with_r = loan;
  ASSERT_TRUE(apply_alternate_amount(with_r, {1000, 30, {}}).done());
  const int r_final = with_r.schedule.final_installment(300);
  expect_charged_at(with_r.schedule, 30, 60, old_rate);
  expect_charged_at(with_r.schedule, 61, r_final, change.periodic_rate);
  // The markers compare with the payment in force: 1000 is a balloon
  // against 818.15 and against the recast's payment alike.
  EXPECT_EQ(classify(with_r, 61), InstallmentKind::balloon);

  // R and B first, then the change from 61: its rows pay the recast's
  // payment, the rows before it are as R and B left them.
  Loan reworked = calculated(BOOK_LOAN);
  ASSERT_TRUE(apply_alternate_amount(reworked, {900, 20, {}}).done());
  ASSERT_TRUE(apply_balloon_entry(reworked, {70, 0, true}).done());
  const Loan before = reworked;
  ASSERT_TRUE(apply_rate_change(reworked, {61, "6.25", true}).done());
  expect_same_rows(reworked, before, 0, 60);
  const RateInForce& after = rate_changes(reworked).at(0);
  const int final = reworked.schedule.final_installment(300);
  EXPECT_EQ(final, 300);
  for (int k = 61; k < final; ++k) {
    EXPECT_EQ(reworked.schedule.row(k).amount, after.payment) << k;
  }
  expect_charged_at(reworked.schedule, 61, final, after.periodic_rate);
  EXPECT_EQ(classify(reworked, 60), InstallmentKind::balloon);
  EXPECT_EQ(classify(reworked, 70), InstallmentKind::regular);
}

// Two changes in order: each from its installment on, the kept payment the
// one the recast before it set. A later change from an earlier installment
// replaces the one after it, as if it had never been made.
TEST_F(RateChangeTest, TwoChangesInOrderAndOneReplacedFromEarlier) {
  Loan loan = calculated(BOOK_LOAN);
  ASSERT_TRUE(apply_rate_change(loan, {61, "6.25", true}).done());
  const Loan after_first = loan;
  ASSERT_TRUE(apply_rate_change(loan, {121, "8", false}).done());
  const std::vector<RateInForce>& changes = rate_changes(loan);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].payment, changes[0].payment);
  EXPECT_FALSE(changes[1].recast);
  expect_same_rows(loan, after_first, 0, 120);
  const int final = loan.schedule.final_installment(MAX_INSTALLMENTS);
  EXPECT_GT(final, 300);
  expect_charged_at(loan.schedule, 121, final, changes[1].periodic_rate);
  EXPECT_EQ(rate_text_in_force(loan, 60), "11");
  EXPECT_EQ(rate_text_in_force(loan, 61), "6.25");
  EXPECT_EQ(rate_text_in_force(loan, 120), "6.25");
  EXPECT_EQ(rate_text_in_force(loan, 121), "8");
  EXPECT_EQ(payment_in_force(loan, 60), 818.15);
  EXPECT_EQ(payment_in_force(loan, 200), changes[0].payment);

  // From 100 at 7.5%, recast: the change from 121 is gone.
  ASSERT_TRUE(apply_rate_change(loan, {100, "7.5", true}).done());
  Loan direct = after_first;
  ASSERT_TRUE(apply_rate_change(direct, {100, "7.5", true}).done());
  ASSERT_EQ(rate_changes(loan).size(), 2u);
  EXPECT_EQ(rate_changes(loan), rate_changes(direct));
  EXPECT_EQ(schedule_length(loan), 300);
  expect_same_rows(loan, direct, 0, 300);
  // From 61 again: the first change itself is replaced.
  ASSERT_TRUE(apply_rate_change(loan, {61, "9", true}).done());
  ASSERT_EQ(rate_changes(loan).size(), 1u);
  EXPECT_EQ(rate_changes(loan)[0].rate, "9");
}

// What a change refuses, with its reason, leaving the schedule as it was.
TEST_F(RateChangeTest, RefusalsLeaveTheScheduleAsItWas) {
  Loan loan = calculated(BOOK_LOAN);
  // Kept at 11.5% the schedule runs to 334, past the terms' 300.
  ASSERT_TRUE(apply_rate_change(loan, {61, "11.5", false}).done());
  const Loan before = loan;
  struct Case {
    const char* name;
    RateChange change;
    Refusal refusal;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"start_0", {0, "6", true}, Refusal::installment, "Type a payment number from 1 to 334."},
      {"start_after_the_final",
       {335, "6", false},
       Refusal::installment,
       "Type a payment number from 1 to 334."},
      {"below_0", {100, "-0.5", true}, Refusal::rate, "The rate must be 0% or more."},
      {"not_a_number",
       {100, "6%", true},
       Refusal::rate,
       "Type the rate as the terms take it: up to 7 characters of a number."},
      {"too_long",
       {100, "6.250000", true},
       Refusal::rate,
       "Type the rate as the terms take it: up to 7 characters of a number."},
      {"empty",
       {100, "", true},
       Refusal::rate,
       "Type the rate as the terms take it: up to 7 characters of a number."},
      {"recast_beyond_the_terms",
       {301, "6", true},
       Refusal::recast_beyond_terms,
       "The terms call for 300 payments: a recast starts by payment 300, or keep the payment."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = apply_rate_change(loan, c.change);
    EXPECT_EQ(run.refusal, c.refusal);
    EXPECT_EQ(run.reason, c.reason);
    EXPECT_EQ(check_rate_change(loan, c.change).reason, c.reason);
    expect_same_rows(loan, before, 0, SCHEDULE_ROWS - 1);
    EXPECT_EQ(rate_changes(loan), rate_changes(before));
    EXPECT_EQ(schedule_length(loan), 334);
  }
  // Kept from 301 is taken where a recast is not.
  EXPECT_TRUE(apply_rate_change(loan, {301, "6", false}).done());

  // Compounded daily, 9999999% a year is 6.1e73% a month.
  Loan daily = calculated({"85000.00", "25", "11", "365", "12"});
  for (const bool recast : {true, false}) {
    const RunResult huge = apply_rate_change(daily, {100, "9999999", recast});
    EXPECT_EQ(huge.refusal, Refusal::rate);
    EXPECT_EQ(huge.reason, "This rate gives figures too large to hold: type a lower one.");
  }

  // Repaid early by B at 50: nothing is owed to charge a rate on after it.
  Loan repaid = calculated(BOOK_LOAN);
  ASSERT_TRUE(apply_balloon_entry(repaid, {50, 100000, false}).done());
  const RunResult late = apply_rate_change(repaid, {51, "6", false});
  EXPECT_EQ(late.refusal, Refusal::installment);
  EXPECT_EQ(late.reason, "Type a payment number from 1 to 50: the loan is repaid at payment 50.");
}

// A kept payment's schedule past the terms' count keeps its length while
// the terms are those its rows were made from; terms changed since give it
// their count. A calculation starts from the terms' count again.
TEST_F(RateChangeTest, AScheduleRunPastTheTermsKeepsItsLengthUntilACalculation) {
  Loan loan = calculated(BOOK_LOAN);
  ASSERT_TRUE(apply_rate_change(loan, {61, "11.5", false}).done());
  derive_loan_figures(loan.terms);
  EXPECT_EQ(schedule_length(loan), 334);
  loan.terms.term_years() = "20";
  derive_loan_figures(loan.terms);
  EXPECT_EQ(schedule_length(loan), 240);
  loan.terms.term_years() = "25";
  derive_loan_figures(loan.terms);
  EXPECT_EQ(schedule_length(loan), 334);
  const RunResult longer = calculate_installments(loan, {334, {}});
  EXPECT_EQ(longer.refusal, Refusal::count);
  EXPECT_EQ(longer.reason, "Type a number of payments from 1 to 300.");
  EXPECT_EQ(schedule_length(loan), 300);
}

// A new calculation starts from the terms, without rate changes.
TEST_F(RateChangeTest, ANewCalculationRunsAtTheTermsRate) {
  Loan loan = calculated(BOOK_LOAN);
  const Loan plain = loan;
  ASSERT_TRUE(apply_rate_change(loan, {61, "13", false}).done());
  ASSERT_TRUE(calculate_installments(loan, {300, {}}).done());
  EXPECT_TRUE(rate_changes(loan).empty());
  expect_same_rows(loan, plain, 0, 300);
  EXPECT_EQ(payment_in_force(loan, 100), 818.15);
}

}  // namespace

namespace {
// The worked example of the notes: the 85,000 loan at 11% over 25 years,
// recast from installment 61 at 6.25%. Every figure can be checked by hand
// or in a spreadsheet: r' = 1.03125^(1/6) - 1, the payment the level
// payment of the 80,555.10 owed over the 240 installments left, each
// interest the cost on the balance before it.
TEST_F(RateChangeTest, WorkedExample) {
  Loan loan = calculated(BOOK_LOAN, "02-23-2027");
  ASSERT_TRUE(apply_rate_change(loan, {61, "6.25", true}).done());
  const Schedule& rows = loan.schedule;
  const double owed = rows.row(60).balance;
  EXPECT_EQ(round_cents(owed), 80555.10);
  const double r = std::pow(1 + 0.0625 / 2, 1.0 / 6) - 1;
  EXPECT_NEAR(r, 0.00514178, 5e-9);
  EXPECT_EQ(rate_changes(loan).at(0).periodic_rate, r);
  const double payment = round_cents(owed * r / (1 - std::pow(1 + r, -240)));
  EXPECT_EQ(payment, 585.06);
  struct Row {
    int k;
    double amount, cost, principal, balance;
  };
  const Row figures[] = {
      {60, 818.15, 722.90, 95.25, 80555.10},
      {61, 585.06, 414.20, 170.86, 80384.24},
      {62, 585.06, 413.32, 171.74, 80212.50},
      {300, 583.47, 2.98, 580.49, 0},
  };
  for (const Row& f : figures) {
    const Installment& i = rows.row(f.k);
    EXPECT_EQ(round_cents(i.amount), f.amount) << f.k;
    EXPECT_EQ(i.cost, f.cost) << f.k;
    EXPECT_EQ(round_cents(i.principal_paid), f.principal) << f.k;
    EXPECT_EQ(round_cents(i.balance), f.balance) << f.k;
  }
  EXPECT_EQ(round_cents(rows.row(300).cost_to_date), 104501.81);
  // The interest is r' x balance rounded to the cent on every row but one.
  std::vector<int> a_cent_above;
  for (int k = 61; k <= 300; ++k) {
    if (rows.row(k).cost != round_cents(r * rows.row(k - 1).balance)) a_cent_above.push_back(k);
  }
  EXPECT_EQ(a_cent_above, std::vector<int>{158});
}
}  // namespace
