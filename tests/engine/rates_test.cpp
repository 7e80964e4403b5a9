#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/state.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "tests/engine/engine_support.h"

namespace {

// How closely the rate is known: every digit, the digits given (4 ulps), or
// up to the rounding of j / m.
enum class RateCheck { none, exact, ulps, near };

struct DerivationCase {
  const char* name;
  LoanTexts texts;
  float payment_count;
  double periodic_rate;
  RateCheck rate_check;
  double regular_payment;  // below 0: not checked
  const char* payment_word;
  const char* compounding_word;
};
PRINTS_AS_ITS_NAME(DerivationCase)

const std::vector<DerivationCase> DERIVATIONS = {
    {"sample", SAMPLE_LOAN, 36, 0.0093614857982256, RateCheck::ulps, 131.40, "monthly",
     "semi-annual"},
    {"semi_annual_monthly",
     {"100000", "25", "10", "2", "12"},
     300,
     0.008164846051901042,
     RateCheck::exact,
     894.49,
     "monthly",
     "semi-annual"},
    {"monthly_bi_weekly",
     {"100000", "25", "10", "12", "26"},
     650,
     0.0038673671872997417,
     RateCheck::exact,
     420.99,
     "bi-weekly",
     "monthly"},
    {"monthly_monthly",
     {"150000", "30", "9.75", "12", "12"},
     360,
     0.0975 / 12,
     RateCheck::near,
     1288.73,
     "monthly",
     "monthly"},
    {"quarterly_annually",
     {"4000.00", "3.0", "11.50", "4", "1"},
     3,
     0,
     RateCheck::none,
     -1,
     "annually",
     "quarterly"},
    {"term_4_1",
     {"4000.00", "4.1", "11.50", "2", "12"},
     49,
     0,
     RateCheck::none,
     -1,
     "monthly",
     "semi-annual"},
    {"term_4_5",
     {"4000.00", "4.5", "11.50", "2", "12"},
     54,
     0,
     RateCheck::none,
     -1,
     "monthly",
     "semi-annual"},
    // 4.158334 x 12 = 49.900005 and 24.95 x 2 = 49.9000015: the 0.9 rounds up.
    {"product_49_9_monthly",
     {"4000.00", "4.158334", "11.50", "2", "12"},
     50,
     0,
     RateCheck::none,
     -1,
     "monthly",
     "semi-annual"},
    {"product_49_9_semi_annually",
     {"4000.00", "24.95", "11.50", "2", "2"},
     50,
     0,
     RateCheck::none,
     -1,
     "semi-annually",
     "semi-annual"},
    // Single precision holds 4.1583334 as 4.1583333: the product is 49.8999996.
    {"years_in_single_precision",
     {"4000.00", "4.1583334", "11.50", "2", "12"},
     49,
     0,
     RateCheck::none,
     -1,
     "monthly",
     "semi-annual"},
};

class DeriveLoanFigures : public EngineTest, public testing::WithParamInterface<DerivationCase> {};

TEST_P(DeriveLoanFigures, GivesCountRateAndPayment) {
  const DerivationCase& c = GetParam();
  enter_terms(c.texts);
  const LoanTerms& t = loan_terms;
  EXPECT_EQ(t.payment_count, c.payment_count);
  switch (c.rate_check) {
    case RateCheck::exact:
      EXPECT_EQ(t.periodic_rate, c.periodic_rate);
      break;
    case RateCheck::ulps:
      EXPECT_DOUBLE_EQ(t.periodic_rate, c.periodic_rate);
      break;
    case RateCheck::near:
      EXPECT_NEAR(t.periodic_rate, c.periodic_rate, 1e-15);
      break;
    case RateCheck::none:
      break;
  }
  if (c.regular_payment >= 0) {
    EXPECT_EQ(t.regular_payment, c.regular_payment);
  }
  EXPECT_EQ(t.payment_text, number_text(t.regular_payment));
  EXPECT_EQ(t.payment_word, c.payment_word);
  EXPECT_EQ(t.compounding_word, c.compounding_word);
  EXPECT_TRUE(loan_figures_valid(loan_terms));
}

INSTANTIATE_TEST_SUITE_P(Terms, DeriveLoanFigures, testing::ValuesIn(DERIVATIONS),
                         case_name<DerivationCase>);

TEST_F(EngineTest, SampleLoanFiguresInFull) {
  enter_terms(SAMPLE_LOAN);
  EXPECT_EQ(loan_terms.principal, 4000.0);
  EXPECT_EQ(loan_terms.years, 3.0f);
  EXPECT_EQ(loan_terms.compound_count, 2.0);
  EXPECT_EQ(loan_terms.payment_count_per_year, 12.0);
  EXPECT_EQ(loan_terms.payment_text, " 131.4");
  EXPECT_EQ(period_cost(program_loan, loan_terms.principal), 37.45);
}

// The day periods enter the exponent as their single-precision values:
// daily compounding with monthly payments compounds 30.1000016 times a
// period, not 30.1 times.
TEST_F(EngineTest, DayPeriodsUseTheirSinglePrecisionLength) {
  enter_terms({"4000.00", "3.0", "11.50", "365", "12"});
  const double x = std::log1p(loan_terms.periodic_rate) / std::log1p(0.115 / 365);
  EXPECT_NEAR(x, 30.1000016, 2e-7);
  EXPECT_EQ(loan_terms.compounding_word, "daily");
}

// Without interest the principal is shared out and nothing is charged.
TEST_F(EngineTest, InterestFreeLoan) {
  enter_terms({"4000.00", "3.0", "0", "2", "12"});
  EXPECT_EQ(loan_terms.periodic_rate, 0.0);
  EXPECT_EQ(loan_terms.regular_payment, 111.11);
  EXPECT_EQ(loan_terms.payment_text, " 111.11");
  EXPECT_TRUE(loan_figures_valid(loan_terms));
  EXPECT_EQ(period_cost(program_loan, 4000), 0.0);
}

struct WithoutValueCase {
  const char* name;
  LoanTexts texts;
};
PRINTS_AS_ITS_NAME(WithoutValueCase)

const std::vector<WithoutValueCase> WITHOUT_VALUE = {
    {"negative_rate", {"4000.00", "3.0", "-5", "2", "12"}},
    {"rate_taking_more_than_the_balance", {"4000.00", "3.0", "-250", "2", "12"}},
    {"no_payment_in_the_term", {"4000.00", ".05", "11.50", "2", "12"}},
    {"no_term", {"4000.00", "0", "11.50", "2", "12"}},
    {"negative_term", {"4000.00", "-3", "11.50", "2", "12"}},
    {"no_amount", {"0", "3.0", "11.50", "2", "12"}},
    {"negative_amount", {"-4000", "3.0", "11.50", "2", "12"}},
    {"no_interest_and_no_payment", {"4000.00", "0", "0", "2", "12"}},
    {"unknown_frequency", {"4000.00", "3.0", "11.50", "0", "12"}},
    // A payment or first balance beyond what a double holds to the cent.
    {"payment_beyond_the_cents", {"4000.00", "3.0", "99999", "365", "12"}},
    {"yearly_payment_beyond_the_cents", {"4000.00", "3.0", "51999", "12", "1"}},
};

class FiguresWithoutValue : public EngineTest,
                            public testing::WithParamInterface<WithoutValueCase> {};

// The summary shows the count and a payment of 0.00, never "nan" or "inf".
TEST_P(FiguresWithoutValue, LeaveNoPaymentAndAreRefused) {
  enter_terms(GetParam().texts);
  EXPECT_FALSE(loan_figures_valid(loan_terms));
  EXPECT_EQ(loan_terms.regular_payment, 0.0);
  EXPECT_EQ(loan_terms.payment_text, " 0");
  EXPECT_TRUE(std::isfinite(loan_terms.periodic_rate));
  EXPECT_TRUE(std::isfinite(loan_terms.payment_count));
}

INSTANTIATE_TEST_SUITE_P(Terms, FiguresWithoutValue, testing::ValuesIn(WITHOUT_VALUE),
                         case_name<WithoutValueCase>);

TEST_F(EngineTest, NoCostOnABalanceThatIsNotOwed) {
  enter_terms(SAMPLE_LOAN);
  EXPECT_EQ(period_cost(program_loan, 0), 0.0);
  EXPECT_EQ(period_cost(program_loan, -0.06), 0.0);
  EXPECT_EQ(period_cost(program_loan, -4000), 0.0);
  EXPECT_EQ(period_cost(program_loan, 0.01), 0.0);
  EXPECT_EQ(period_cost(program_loan, 1), 0.01);
}

// r x balance is 762.15490...; the program's own expression, with its base
// a little above e, lifts it over the half cent.
TEST_F(EngineTest, PeriodCostAgreesWithTheProgramAtTheHalfCent) {
  // An amount put in by hand as the terms screen never stores it ("100000").
  s.round_trip(false);
  calculate_all({"100000", "25", "10", "2", "12"});
  const double before = schedule.row(65).balance;
  EXPECT_EQ(round_cents(before), 93345.90);
  EXPECT_EQ(round_cents(loan_terms.periodic_rate * before), 762.15);
  EXPECT_EQ(period_cost(program_loan, before), 762.16);
  EXPECT_EQ(schedule.row(66).cost, 762.16);
}

// The cost is the program's expression to the bit, however it is worked
// out: at the sizes where the estimate stops and starts (the rates 2^-30 and
// 2^10, the balances 2^-20 and 2^50, a cost of 2^24 cents), across a half
// cent, and on the sample loan's schedule.
TEST(PeriodCost, TheProgramsExpressionToTheBit) {
  const auto expression = [](double r, double b) {
    return round_cents(std::pow(2.7182819, std::log(r) + std::log(b)));
  };
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  std::vector<std::pair<double, double>> cases = {
      {0x1p-30, 1000},
      {0x1p10, 1000},
      {0.008, 0x1p-20},
      {0.008, 0x1p50},
      {1, 0x1p24 / 100},
      {0.0093614857982256, 4000},
      {0.008164846051901042, 93345.90},
  };
  // Balances whose cost at the second loan's rate crosses the half cent
  // 762.155, in steps far finer than the estimate's margin.
  const double r = 0.008164846051901042;
  const double crossing = 762.155 / (r * (1 + BASE_LOG_EXCESS * std::log(762.155)));
  for (int i = -200; i <= 200; ++i) cases.push_back({r, crossing * (1 + i * 1e-10)});
  for (auto [rate, balance] : std::vector(cases)) {
    for (const double f : {1 - 1e-15, 1.0, 1 + 1e-15}) cases.push_back({rate * f, balance});
    for (const double f : {1 - 1e-15, 1 + 1e-15}) cases.push_back({rate, balance * f});
  }
  for (const auto& [rate, balance] : cases) {
    EXPECT_EQ(bits(period_cost_at(rate, balance)), bits(expression(rate, balance)))
        << std::hexfloat << rate << " " << balance;
  }
  // The power's excess over r x balance, checked against long double.
  EXPECT_NEAR(BASE_LOG_EXCESS,
              static_cast<double>(std::log(static_cast<long double>(2.7182819)) - 1), 1e-18);
}

}  // namespace
