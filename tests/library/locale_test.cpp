// A program using the library may take the user's locale for its own
// numbers (setlocale(LC_ALL, "")), where a comma is the decimal point: the
// loans, their refusals and their loan files' texts stay the same.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kestram8/kestram8.h"
#include "tests/library/library_support.h"
#include "tests/support/scratch.h"

namespace {
// Figures whose shortest texts are no prompt's entries ("1e-04"): the
// prompts take them with decimals, which a comma locale writes otherwise.
std::string work() {
  kestram8::Terms terms = sample_terms();
  terms.term = "3,2.5";
  kestram8::Loan loan = made_loan(terms);
  std::string all = loan.calculate(38, 0.0001).message() + "|";
  all += loan.alternate_amount(-0.0001, 6).message() + "|";
  all += loan.alternate_amount(150, 1, 0.00012).message() + "|";
  const kestram8::Result<kestram8::Loan> again = kestram8::read_loan(loan.json());
  return all + everything(loan) + (again ? everything(*again) : again.outcome.message());
}

TEST(LibraryLocale, ACommaForThePointChangesNothing) {
  ScratchDirectory dir;
  const std::string make_locale =
      "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
  if (std::system(make_locale.c_str()) != 0) GTEST_SKIP() << "no de_DE locale to be made";
  setenv("LOCPATH", dir.path().c_str(), 1);
  const std::string in_c = work();
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  char point[8];
  std::snprintf(point, sizeof point, "%.1f", 1.5);
  EXPECT_STREQ(point, "1,5");
  const std::string in_comma_locale = work();
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(in_comma_locale, in_c);
  EXPECT_EQ(in_c.substr(0, 3), "|||");
}
}  // namespace
