// The library's public API as a program using it sees it: terms refused as
// the terms screen refuses them, the figures of known loans, and the runs'
// refusals, each leaving the loan as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "kestram8/kestram8.h"
#include "tests/library/library_support.h"

using kestram8::BalloonEntry;
using kestram8::Frequency;
using kestram8::Refused;
using kestram8::Terms;

namespace {
struct TermsCase {
  const char* name;
  std::function<void(Terms&)> change;
  const char* field;
  const char* reason;
};

const TermsCase REFUSED_TERMS[] = {
    {"separators", [](Terms& t) { t.amount = "85,000"; }, "amount",
     "Type the amount without separators: 85000, not 85,000."},
    {"amount_too_large", [](Terms& t) { t.amount = "10000000"; }, "amount",
     "The mortgage amount must be 9999999.99 or less."},
    {"amount_letters", [](Terms& t) { t.amount = "4000a"; }, "amount",
     "the terms screen cannot take this text"},
    {"term_too_long", [](Terms& t) { t.term = "51"; }, "term",
     "The term must be 50 years or less."},
    {"term_two_ways", [](Terms& t) { t.term = "3,2*"; }, "term",
     "Type the term one way: years (4.5), years,months (3,2) or months (180*)."},
    {"rate_sign", [](Terms& t) { t.rate = "11.5%"; }, "rate",
     "the terms screen cannot take this text"},
    {"no_borrower", [](Terms& t) { t.borrower = ""; }, "borrower",
     "the terms screen cannot take this text"},
    {"borrower_too_long", [](Terms& t) { t.borrower = std::string(46, 'x'); }, "borrower",
     "the terms screen cannot take this text"},
    {"lender_beyond_z", [](Terms& t) { t.lender = "Loans {Inc.}"; }, "lender",
     "the terms screen cannot take this text"},
    {"daily_payments", [](Terms& t) { t.payments = Frequency::daily; }, "payments",
     "the payments list does not offer it"},
    {"no_frequency", [](Terms& t) { t.compounding = static_cast<Frequency>(8); }, "compounding",
     "no such frequency"},
    {"february_30",
     [](Terms& t) {
       t.first_payment_date = {2027, 2, 30};
     },
     "first_payment_date", "02-30-2027: February 2027 has 28 days."},
    {"month_13",
     [](Terms& t) {
       t.loan_date = {2027, 13, 1};
     },
     "loan_date", "13-01-2027: type a month from 01 to 12."},
    {"day_0",
     [](Terms& t) {
       t.loan_date = {2027, 4, 0};
     },
     "loan_date", "04-00-2027: type a day from 01 to 30."},
    {"year_0",
     [](Terms& t) {
       t.loan_date = {0, 1, 1};
     },
     "loan_date", "01-01-0000: type a year from 0001 on."},
    {"year_10000",
     [](Terms& t) {
       t.first_payment_date = {10000, 1, 1};
     },
     "first_payment_date", "01-01-10000: type the date as MMDDYY or MM-DD-YYYY."},
};

void PrintTo(const TermsCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusedTerms : public testing::TestWithParam<TermsCase> {};

TEST_P(RefusedTerms, NamesTheFieldWithTheScreensReason) {
  Terms terms = sample_terms();
  GetParam().change(terms);
  const kestram8::Result<kestram8::Loan> made = kestram8::make_loan(terms);
  ASSERT_FALSE(made);
  EXPECT_EQ(made.outcome.refused, Refused::terms);
  EXPECT_EQ(made.outcome.field, GetParam().field);
  EXPECT_EQ(made.outcome.reason, GetParam().reason);
  EXPECT_EQ(made.outcome.message(), std::string(GetParam().field) + ": " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Library, RefusedTerms, testing::ValuesIn(REFUSED_TERMS),
                         [](const auto& info) { return std::string(info.param.name); });

// Each field takes every notation the terms screen takes.
TEST(LibraryTerms, TakeTheScreensNotations) {
  const struct {
    const char* term;
    Frequency payments;
    int payment_count;
  } cases[] = {
      {"3,2", Frequency::monthly, 38},   {"38*", Frequency::monthly, 38},
      {"4.5", Frequency::quarterly, 18}, {"50", Frequency::weekly, 2600},
      {"1", Frequency::bi_weekly, 26},
  };
  for (const auto& c : cases) {
    Terms terms = sample_terms();
    terms.term = c.term;
    terms.payments = c.payments;
    const kestram8::Loan loan = made_loan(terms);
    EXPECT_EQ(loan.figures().payment_count, c.payment_count) << c.term;
    EXPECT_FALSE(loan.calculated());
    EXPECT_TRUE(loan.rows().empty());
  }
}

// Figures that cannot drive a schedule are the terms screen's to keep and
// the calculation's to refuse, naming the field as End does.
TEST(LibraryTerms, FiguresRefusedAtTheCalculation) {
  const struct {
    std::function<void(Terms&)> change;
    const char* field;
    const char* reason;
  } cases[] = {
      {[](Terms& t) { t.amount = "0"; }, "amount", "The mortgage amount must be above 0."},
      {[](Terms& t) { t.term = "0"; }, "term",
       "The term must be above 0: years (4.5), years,months (3,2) or months (180*)."},
      {[](Terms& t) {
         t.term = "6*";
         t.payments = Frequency::annually;
       },
       "term", "The term is too short: it must be long enough for one payment."},
      {[](Terms& t) { t.rate = "-200"; }, "rate", "The rate must be 0% or more."},
  };
  for (const auto& c : cases) {
    Terms terms = sample_terms();
    c.change(terms);
    kestram8::Loan loan = made_loan(terms);
    const kestram8::Outcome run = loan.calculate();
    EXPECT_EQ(run.refused, Refused::figures) << c.reason;
    EXPECT_EQ(run.field, c.field);
    EXPECT_EQ(run.reason, c.reason);
    EXPECT_FALSE(loan.calculated());
  }
}

TEST(LibraryFigures, SampleLoan) {
  kestram8::Loan loan = made_loan(sample_terms());
  EXPECT_EQ(loan.figures().principal.shown, "4000.00");
  EXPECT_EQ(loan.figures().payment_word, "monthly");
  EXPECT_EQ(loan.figures().compounding_word, "semi-annual");
  const kestram8::Outcome run = loan.calculate();
  ASSERT_TRUE(run) << run.message();
  EXPECT_EQ(run.final_installment, 36);
  EXPECT_EQ(loan.figures().regular_payment.shown, "131.40");
  EXPECT_EQ(loan.figures().regular_payment.value, 131.40);
  const std::vector<kestram8::Row> rows = loan.rows();
  ASSERT_EQ(rows.size(), 36u);
  for (int k = 0; k < 35; ++k) EXPECT_EQ(rows[k].payment.shown, "131.40") << k + 1;
  const std::optional<kestram8::Row> last = loan.final_installment();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->installment, 36);
  EXPECT_EQ(last->due_date, (kestram8::Date{2030, 1, 23}));
  EXPECT_EQ(last->payment.shown, "131.34");
  EXPECT_EQ(last->interest_to_date.shown, "730.34");
  EXPECT_EQ(last->balance.shown, "0.00");
  EXPECT_EQ(last->balance.value, 0);
  // The year lines add up to the schedule.
  const std::vector<kestram8::YearLine> years = loan.year_end_lines();
  ASSERT_EQ(years.size(), 4u);
  EXPECT_EQ(years.front().year, 2027);
  EXPECT_EQ(years.front().last_installment, 11);
  EXPECT_EQ(years.back().interest_to_date.shown, "730.34");
  EXPECT_EQ(years.back().balance.shown, "0.00");
  const kestram8::Result<kestram8::Summary> summary = loan.summary();
  ASSERT_TRUE(summary) << summary.outcome.message();
  EXPECT_EQ(summary->schedule.installments, 36);
  EXPECT_EQ(summary->schedule.total_interest.shown, "730.34");
  EXPECT_EQ(summary->schedule.total_paid.shown, "4730.34");
  EXPECT_FALSE(summary->plain);
}

// The README's worked example, figure by figure.
TEST(LibraryFigures, WorkedExample) {
  Terms terms = sample_terms();
  terms.amount = "85000";
  terms.term = "25";
  terms.rate = "11";
  kestram8::Loan loan = made_loan(terms);
  ASSERT_TRUE(loan.calculate());
  EXPECT_NEAR(loan.figures().periodic_rate, 0.00896339, 5e-9);
  EXPECT_NEAR(loan.figures().periodic_rate, std::pow(1.055, 1.0 / 6) - 1, 1e-12);
  const std::vector<kestram8::Row> rows = loan.rows();
  ASSERT_EQ(rows.size(), 300u);
  EXPECT_EQ(rows[0].interest.shown, "761.89");
  EXPECT_EQ(rows[0].principal.shown, "56.26");
  EXPECT_EQ(rows[0].balance.shown, "84943.74");
  for (int k = 0; k < 299; ++k) EXPECT_EQ(rows[k].payment.shown, "818.15") << k + 1;
  EXPECT_EQ(rows[299].payment.shown, "817.85");
  EXPECT_EQ(rows[299].interest_to_date.shown, "160444.70");
  const kestram8::Result<kestram8::Summary> summary = loan.summary();
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->schedule.regular_payment.shown, "818.15");
  EXPECT_EQ(summary->schedule.final_due_date, (kestram8::Date{2052, 1, 23}));
  EXPECT_EQ(summary->schedule.total_paid.shown, "245444.70");
  EXPECT_EQ(summary->schedule.total_interest.value, 160444.70);
}

// A rework beside the plain schedule: the summary's differences.
TEST(LibraryFigures, SummaryBesideThePlainSchedule) {
  kestram8::Loan loan = made_loan(sample_terms());
  ASSERT_TRUE(loan.calculate());
  const kestram8::Outcome b = loan.balloon(12, 1000, BalloonEntry::add);
  ASSERT_TRUE(b) << b.message();
  EXPECT_EQ(b.final_installment, 27);
  const kestram8::Result<kestram8::Summary> s = loan.summary();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->plain);
  EXPECT_EQ(s->plain->installments, 36);
  EXPECT_EQ(s->plain->total_interest.shown, "730.34");
  EXPECT_EQ(s->schedule.installments, 27);
  EXPECT_EQ(s->installments_saved, 9);
  EXPECT_EQ(s->interest_saved.shown, "203.52");
  EXPECT_EQ(s->interest_saved.value, 203.52);
  EXPECT_EQ(s->payoff_days_earlier, 275);
}

// A run refused with its field and reason leaves everything the loan gives
// as it was before it.
// What was done to the sample loan before the run.
enum class Before {
  calculated,
  nothing,
  // The first 12 installments, which R and B then work to.
  calculated_12,
  // Calculated, then B pays 1000 more at installment 12, repaying it at 27.
  repaid_early,
};

struct RunCase {
  const char* name;
  std::function<kestram8::Outcome(kestram8::Loan&)> run;
  Refused refused;
  const char* field;
  const char* reason;
  Before before = Before::calculated;
};

const RunCase REFUSED_RUNS[] = {
    {"count_0", [](kestram8::Loan& l) { return l.calculate(0); }, Refused::count, "count",
     "Type a number of payments from 1 to 36."},
    {"count_37", [](kestram8::Loan& l) { return l.calculate(37); }, Refused::count, "count",
     "Type a number of payments from 1 to 36."},
    {"first_cost_repays", [](kestram8::Loan& l) { return l.calculate(36, -3868.60); },
     Refused::first_cost, "first_cost",
     "Type an interest cost above -3868.60: a lower one repays the loan at once."},
    {"first_cost_too_long", [](kestram8::Loan& l) { return l.calculate(36, 37.456789); },
     Refused::entry, "first_cost", "not what the prompt takes: at most 7 characters of a number"},
    {"r_before_calculation", [](kestram8::Loan& l) { return l.alternate_amount(150); },
     Refused::no_schedule, "", "there is no calculation to rework", Before::nothing},
    {"b_before_calculation",
     [](kestram8::Loan& l) { return l.balloon(12, 1000, BalloonEntry::add); }, Refused::no_schedule,
     "", "there is no calculation to rework", Before::nothing},
    {"r_below_1", [](kestram8::Loan& l) { return l.alternate_amount(0.5); }, Refused::entry,
     "amount",
     "option R takes N or 0 for none, an amount from a digit 1 to 9 on, or a negative one"},
    {"r_too_long", [](kestram8::Loan& l) { return l.alternate_amount(1234567890); }, Refused::entry,
     "amount", "not what the prompt takes: at most 9 characters"},
    {"r_start_0", [](kestram8::Loan& l) { return l.alternate_amount(150, 0); },
     Refused::installment, "start", "Type a payment number from 1 to 36."},
    {"r_start_37", [](kestram8::Loan& l) { return l.alternate_amount(150, 37); },
     Refused::installment, "start", "Type a payment number from 1 to 36."},
    {"r_start_after_repaid", [](kestram8::Loan& l) { return l.alternate_amount(150, 30); },
     Refused::start_after_repaid, "start",
     "Type a payment number from 1 to 27: the loan is repaid at payment 27.", Before::repaid_early},
    // The calculation gives the schedule the terms' count again, as End
    // does, but not when it is refused.
    {"count_after_12", [](kestram8::Loan& l) { return l.calculate(0); }, Refused::count, "count",
     "Type a number of payments from 1 to 36.", Before::calculated_12},
    {"r_start_after_12", [](kestram8::Loan& l) { return l.alternate_amount(150, 13); },
     Refused::installment, "start", "Type a payment number from 1 to 12.", Before::calculated_12},
    {"r_first_cost_after_1", [](kestram8::Loan& l) { return l.alternate_amount(150, 6, 37.45); },
     Refused::entry, "first_cost", "option R asks for it only from installment 1"},
    {"r_first_cost_repays", [](kestram8::Loan& l) { return l.alternate_amount(150, 1, -3850); },
     Refused::first_cost, "first_cost",
     "Type an interest cost above -3850.00: a lower one repays the loan at once."},
    {"b_installment_0", [](kestram8::Loan& l) { return l.balloon(0, 1000, BalloonEntry::add); },
     Refused::installment, "installment", "Type an installment from 1 to 36."},
    {"b_installment_37", [](kestram8::Loan& l) { return l.balloon(37, 1000, BalloonEntry::total); },
     Refused::installment, "installment", "Type an installment from 1 to 36."},
    {"b_zero_added", [](kestram8::Loan& l) { return l.balloon(12, 0, BalloonEntry::add); },
     Refused::entry, "entry", "an amount of 0 is a zero payment, made as the total"},
    {"b_too_long", [](kestram8::Loan& l) { return l.balloon(12, 1e10, BalloonEntry::add); },
     Refused::entry, "amount", "not what the prompt takes: at most 9 characters of a number"},
    {"rate_before_calculation", [](kestram8::Loan& l) { return l.rate_change(13, "9.25"); },
     Refused::no_schedule, "", "there is no calculation to rework", Before::nothing},
    {"rate_start_0", [](kestram8::Loan& l) { return l.rate_change(0, "9.25"); },
     Refused::installment, "start", "Type a payment number from 1 to 36."},
    {"rate_start_after_repaid", [](kestram8::Loan& l) { return l.rate_change(28, "9.25"); },
     Refused::installment, "start",
     "Type a payment number from 1 to 27: the loan is repaid at payment 27.", Before::repaid_early},
    {"rate_not_typed_so", [](kestram8::Loan& l) { return l.rate_change(13, "9.25%"); },
     Refused::rate, "rate", "Type the rate as the terms take it: up to 7 characters of a number."},
    {"rate_below_0", [](kestram8::Loan& l) { return l.rate_change(13, "-1"); }, Refused::rate,
     "rate", "The rate must be 0% or more."},
    {"rate_recast_after_12",
     [](kestram8::Loan& l) { return l.rate_change(13, "9.25", kestram8::RatePayment::recast); },
     Refused::installment, "start", "Type a payment number from 1 to 12.", Before::calculated_12},
};

void PrintTo(const RunCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusedRuns : public testing::TestWithParam<RunCase> {};

TEST_P(RefusedRuns, LeaveTheLoanAsItWas) {
  const RunCase& c = GetParam();
  kestram8::Loan loan = made_loan(sample_terms());
  switch (c.before) {
    case Before::nothing:
      break;
    case Before::calculated:
      ASSERT_TRUE(loan.calculate());
      break;
    case Before::calculated_12:
      ASSERT_TRUE(loan.calculate(12));
      break;
    case Before::repaid_early:
      ASSERT_TRUE(loan.calculate());
      ASSERT_TRUE(loan.balloon(12, 1000, BalloonEntry::add));
      break;
  }
  const kestram8::Loan before = loan;
  const kestram8::Outcome run = c.run(loan);
  EXPECT_EQ(run.refused, c.refused);
  EXPECT_EQ(run.field, c.field);
  EXPECT_EQ(run.reason, c.reason);
  EXPECT_EQ(run.final_installment, 0);
  EXPECT_EQ(everything(loan), everything(before));
}

INSTANTIATE_TEST_SUITE_P(Library, RefusedRuns, testing::ValuesIn(REFUSED_RUNS),
                         [](const auto& info) { return std::string(info.param.name); });

// A balance that would grow beyond what can be held to the cent stops the
// run, and the schedule stays as it was.
TEST(LibraryRuns, MoneyLimit) {
  Terms terms = sample_terms();
  terms.term = "50";
  terms.rate = "999";
  kestram8::Loan loan = made_loan(terms);
  ASSERT_TRUE(loan.calculate());
  const std::string before = everything(loan);
  const kestram8::Outcome run = loan.alternate_amount(0);
  EXPECT_EQ(run.refused, Refused::money_limit);
  EXPECT_EQ(run.field, "");
  EXPECT_EQ(run.reason, "The balance would grow too large to be held to the cent.");
  EXPECT_EQ(everything(loan), before);
}

// A rate change: the rows from its start at the new rate and its payment,
// the rows say the rate in force, and a kept payment the interest reaches
// says from which installment.
TEST(LibraryRuns, RateChange) {
  kestram8::Loan loan = made_loan(sample_terms());
  ASSERT_TRUE(loan.calculate());
  const kestram8::Outcome recast = loan.rate_change(5, "9.25");
  ASSERT_TRUE(recast) << recast.message();
  EXPECT_EQ(recast.final_installment, 36);
  EXPECT_EQ(recast.note, "");
  const std::vector<kestram8::Row> rows = loan.rows();
  EXPECT_EQ(rows[3].rate, "11.50");
  EXPECT_EQ(rows[4].rate, "9.25");
  EXPECT_EQ(rows[3].payment.shown, "131.40");
  EXPECT_EQ(rows[4].payment.shown, "127.75");
  EXPECT_EQ(loan.rate_changes().at(0).regular_payment.shown, "127.75");

  // At 62% the 2794.28 owed after installment 12 costs 128.63 a month,
  // more than the 127.75 kept.
  const kestram8::Outcome kept = loan.rate_change(13, "62", kestram8::RatePayment::kept);
  ASSERT_TRUE(kept) << kept.message();
  EXPECT_EQ(kept.final_installment, 600);
  EXPECT_EQ(loan.rows().size(), 600u);
  EXPECT_EQ(loan.rows()[12].rate, "62");
  ASSERT_EQ(loan.rate_changes().size(), 2u);
  const kestram8::RateChange last = loan.rate_changes()[1];
  EXPECT_EQ(last.payment, kestram8::RatePayment::kept);
  EXPECT_EQ(last.regular_payment.shown, "127.75");
  EXPECT_EQ(last.interest_uncovered_from, 13);
  EXPECT_EQ(kept.note, "From installment 13 the payment of 127.75 no longer covers the interest.");
  ASSERT_TRUE(loan.calculate());
  EXPECT_TRUE(loan.rate_changes().empty());
  EXPECT_EQ(loan.rows()[12].rate, "11.50");
}

// A copy is a loan of its own.
TEST(LibraryLoan, CopiesAreApart) {
  kestram8::Loan loan = made_loan(sample_terms());
  ASSERT_TRUE(loan.calculate());
  kestram8::Loan copy = loan;
  ASSERT_TRUE(copy.balloon(12, 1000, BalloonEntry::add));
  EXPECT_EQ(loan.final_installment()->installment, 36);
  EXPECT_EQ(copy.final_installment()->installment, 27);
  loan = copy;
  EXPECT_EQ(everything(loan), everything(copy));
  kestram8::Loan moved = std::move(copy);
  EXPECT_EQ(everything(moved), everything(loan));
}

TEST(LibraryLoan, SummaryNeedsACalculation) {
  const kestram8::Loan loan = made_loan(sample_terms());
  const kestram8::Result<kestram8::Summary> s = loan.summary();
  EXPECT_FALSE(s);
  EXPECT_EQ(s.outcome.refused, Refused::no_schedule);
  EXPECT_FALSE(loan.final_installment());
  EXPECT_TRUE(loan.year_end_lines().empty());
}
}  // namespace
