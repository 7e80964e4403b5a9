// Shared set-up for the engine tests: the sample loan as start-up leaves it,
// other terms typed into its texts, and the calculation run under the
// program's top-level loop.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/calculation.h"
#include "engine/installment.h"
#include "engine/rates.h"
#include "engine/schedule.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"
#include "tests/support/session.h"

struct LoanTexts {
  std::string amount;
  std::string years;
  std::string rate;
  std::string compounds;
  std::string payments;
};

inline const LoanTexts SAMPLE_LOAN{"4000.00", "3.0", "11.50", "2", "12"};

// Puts the texts into |terms| (the program's, unless another is given) and
// derives the figures, as the terms screen does after each field.
inline void enter_terms(LoanTerms& terms, const LoanTexts& t) {
  terms.loan_amount() = t.amount;
  terms.term_years() = t.years;
  terms.nominal_rate() = t.rate;
  terms.compounds_per_year() = t.compounds;
  terms.payments_per_year() = t.payments;
  derive_loan_figures(terms);
}
inline void enter_terms(const LoanTexts& t) {
  enter_terms(loan_terms, t);
}

// Table cases are named by their name member, in test names and failures.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}
#define PRINTS_AS_ITS_NAME(Case)                                   \
  [[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { \
    *os << c.name;                                                 \
  }

// Rows after the final installment k up to count are emptied: they pay
// nothing and owe nothing (in the program's schedule, unless another is
// given).
inline void expect_emptied_after(const Schedule& rows, int k, int count) {
  for (int i = k + 1; i <= count; ++i) {
    EXPECT_EQ(rows.row(i).amount, 0.0) << i;
    EXPECT_EQ(rows.row(i).balance, 0.0) << i;
  }
}
inline void expect_emptied_after(int k, int count) {
  expect_emptied_after(schedule, k, count);
}

class EngineTest : public testing::Test {
 protected:
  void SetUp() override { s.prepare(); }

  // The calculation run started from END, with the given keys at its
  // prompts; the session ends where the keys run out.
  ProgramOutcome run_calculation(std::initializer_list<std::string> keys) {
    s.keys(keys);
    return s.run_routine([] { calculate_schedule(); });
  }
  // Every installment, the first cost as computed: ends in the quick-scan.
  void calculate_all(const LoanTexts& t) {
    enter_terms(t);
    const ProgramOutcome out = run_calculation({key::ENTER, key::ENTER});
    ASSERT_EQ(out.end, ProgramEnd::input_closed) << out.failure_text << s.dump();
  }

  Session s;
};
