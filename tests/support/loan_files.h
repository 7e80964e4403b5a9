// A whole loan file as the program writes it: the sample loan with a term
// of 3 years 2 months, calculated with a corrected first cost, R of 150
// from installment 1 and B adding 1000 at installment 12.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/operations.h"
#include "files/loan_file.h"
#include "tests/support/scratch.h"

inline const std::string GOOD = R"({
  "format": "kestram8 loan",
  "version": 1,
  "borrower": "Oskar Brendelmeyer",
  "amount": "4000.00",
  "term": "3,2",
  "rate": "11.50",
  "compounding": "semi-annually",
  "payments": "monthly",
  "loan_date": "2027-01-23",
  "first_payment_date": "2027-02-23",
  "lender": "Bramblewick Loans Inc.",
  "calculation": {"count": 38, "first_cost": "37.45"},
  "reworks": [
    {"option": "R", "amount": "150", "start": "1", "length": 38},
    {"option": "B", "installment": 12, "amount": "1000.00", "entry": "add", "length": 38}
  ]
}
)";

// |text| with the first |from| replaced by |to|; |from| must be there.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("no " + from + " in the text");
  return text.replace(at, from.size(), to);
}

// A scratch directory, and no loan file left open for the tests after it.
class LoanFileFixture : public testing::Test {
 protected:
  void TearDown() override {
    open_loan_file = OpenLoanFile{};
    after_recorded_run = nullptr;
    keep_run_record = false;
  }
  ScratchDirectory dir;
};
