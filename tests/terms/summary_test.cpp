// The current terms box beside the fields, as option I shows it after each
// field.
#include <gtest/gtest.h>

#include <array>

#include "terms/loan_terms.h"
#include "tests/terms/terms_session.h"

using namespace terms_test;

namespace {
// Screen rows and columns count from 1 here. The box takes columns 45 to 78 (45 + 34 - 1), which
// leaves 79 and 80 to the value cells.
constexpr int BOX_COL = 45;
constexpr int BOX_WIDTH = 34;

// Brings an expected line to the full box width, since Session::row gives trailing blanks too.
// resize also cuts, so an expected text over 34 characters would lose its end before being
// compared.
std::string padded(std::string s) {
  s.resize(BOX_WIDTH, ' ');
  return s;
}

// Screen rows 4 to 8 become elements 0 to 4, in the order SAMPLE_BOX lists them.
std::array<std::string, 5> box(const Session& s) {
  std::array<std::string, 5> lines;
  for (int r = 4; r <= 8; ++r)
    lines[static_cast<std::size_t>(r - 4)] = s.row(r, BOX_COL, BOX_WIDTH);
  return lines;
}

// The figures agree with 5.75% per half year: the monthly rate is 1.0575^(1/6) - 1 = 0.936149%.
// The cases below restate the same rate, as 1.0575^2 - 1 = 11.830625% for a year.
const std::array<std::string, 5> SAMPLE_BOX = {padded("  /------ Current Terms -------\\"),
                                               padded("  36 payments"), padded("  131.40 monthly"),
                                               padded("  monthly rate  0.936149% "),
                                               padded("  semi-annual interest compounds")};

// Every line stays inside columns 45 to 78: nothing spills into the value
// cells beyond, nor onto the next row.
void expect_box_in_place(const Session& s) {
  for (int r = 4; r <= 8; ++r) {
    // Colour is checked as well as text because a stray blank changes no character, yet would
    // leave its own colour in a value cell.
    for (int c = BOX_COL; c <= 78; ++c) EXPECT_TRUE(s.colour_at(r, c) == NORMAL) << r << "," << c;
    EXPECT_EQ(s.row(r, 79, 2), "  ") << r;
    EXPECT_TRUE(s.colour_at(r, 79) == VALUE) << r;
    EXPECT_TRUE(s.colour_at(r, 44) == VALUE) << r;
    const std::string line = s.row(r, BOX_COL, BOX_WIDTH);
    // A figure without a value must not reach the screen as printf-style "nan" or "inf" text.
    EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    EXPECT_EQ(line.find("inf"), std::string::npos) << line;
  }
  // Row 9 lies directly under the box. The 32 characters stop short of column 33, where the entry
  // marker stands.
  EXPECT_EQ(s.row(9, 1, 32), "  FIRST PAYMENT Date............");
}

TEST(CurrentTerms, DrawnBeforeTheFirstEntryButNotAtStartUp) {
  Session start;
  // This session ends after the start screen, before option I, so the box area must still be blank
  // and in the value colour.
  start.keys({key::ENTER}).run();
  EXPECT_EQ(start.row(4, BOX_COL, BOX_WIDTH), std::string(BOX_WIDTH, ' '));
  EXPECT_TRUE(start.colour_at(4, BOX_COL) == VALUE);

  Session s;
  open_field(s, 1).run();
  EXPECT_EQ(box(s), SAMPLE_BOX);
  expect_box_in_place(s);
  EXPECT_EQ(loan_terms.payment_count, 36);
  // The exact comparison holds only if the payment is stored rounded to the cent, not merely shown
  // that way.
  EXPECT_EQ(loan_terms.regular_payment, 131.40);
}

struct BoxCase {
  const char* name;
  std::vector<std::string> keys;  // from field 1
  int row;
  const char* line;  // from column 45, trimmed
};

class CurrentTermsLine : public ::testing::TestWithParam<BoxCase> {};

// Found by googletest through BoxCase's namespace, so it must stay beside the type. The suites
// pass no name generator: tests are numbered, and this name tells which case failed.
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.name;
}

TEST_P(CurrentTermsLine, FollowsTheTerms) {
  const BoxCase& c = GetParam();
  Session s;
  press(open_field(s, 1), c.keys).run();
  EXPECT_EQ(s.row(c.row, BOX_COL, BOX_WIDTH), padded(c.line)) << s.dump();
  expect_box_in_place(s);
}

// Five Downs lead from field 1 to field 6, the payment frequency. One letter answers it, so the
// cases add no Enter.
const std::vector<std::string> TO_PAYMENTS = {key::DOWN, key::DOWN, key::DOWN, key::DOWN,
                                              key::DOWN};

// Takes the first list by value, so TO_PAYMENTS is left unchanged for the next case.
std::vector<std::string> then(std::vector<std::string> keys, std::vector<std::string> more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// The count follows the frequency: 36 monthly payments are 3 years, hence 3 * 26 = 78 bi-weekly
// ones. A term ending in "*" is in months, a bare one in years. Six digits before the point still
// fit the payment picture; a seventh puts "%" in front.
INSTANTIATE_TEST_SUITE_P(
    Figures, CurrentTermsLine,
    ::testing::Values(
        BoxCase{"BiWeeklyPayment", then(TO_PAYMENTS, {"f"}), 6, "  60.57 bi-weekly"},
        BoxCase{"BiWeeklyCount", then(TO_PAYMENTS, {"f"}), 5, "  78 payments"},
        BoxCase{"AnnualRateNotAnnually", then(TO_PAYMENTS, {"b"}), 7, "  annual rate 11.830625% "},
        BoxCase{"SemiAnnualRate", then(TO_PAYMENTS, {"e"}), 7, "  semi-annual rate  5.750000% "},
        BoxCase{"MonthsTermCount", {key::DOWN, key::DOWN, "180*", key::ENTER}, 5, "  180 payments"},
        BoxCase{"MonthlyCompounding",
                {key::DOWN, key::DOWN, key::DOWN, key::DOWN, "e"},
                8,
                "  monthly interest compounds"},
        BoxCase{"FourDigitPayment", {key::DOWN, "40000", key::ENTER}, 6, "  1313.98 monthly"},
        BoxCase{"SixDigitPayment", {key::DOWN, "9999999", key::ENTER}, 6, "  328495.36 monthly"},
        BoxCase{"PaymentWiderThanThePicture",
                {key::DOWN, "9999999.99", key::ENTER, "0.5", key::ENTER},
                6,
                "  %1721699.34 monthly"}));

// Terms from which no payment can be worked out: the count as derived and a
// payment of 0.00.
INSTANTIATE_TEST_SUITE_P(
    NoValue, CurrentTermsLine,
    ::testing::Values(
        BoxCase{"ZeroAmount", {key::DOWN, "0", key::ENTER}, 6, "  0.00 monthly"},
        BoxCase{"ZeroAmountCount", {key::DOWN, "0", key::ENTER}, 5, "  36 payments"},
        BoxCase{"NegativeAmount", {key::DOWN, "-4000", key::ENTER}, 6, "  0.00 monthly"},
        BoxCase{"LettersForTerm", {key::DOWN, key::DOWN, "abc", key::ENTER}, 5, "  0 payments"},
        BoxCase{"LettersForTermPayment",
                {key::DOWN, key::DOWN, "abc", key::ENTER},
                6,
                "  0.00 monthly"},
        BoxCase{"NegativeRate",
                {key::DOWN, key::DOWN, key::DOWN, "-5", key::ENTER},
                6,
                "  0.00 monthly"},
        BoxCase{"RateTakingTheWholeBalance",
                {key::DOWN, key::DOWN, key::DOWN, "-999", key::ENTER},
                6,
                "  0.00 monthly"}));

TEST(CurrentTerms, EditingOnlyTheLenderRedrawsTheSameLines) {
  Session s;
  press(open_field(s, 9), {"Acme Savings", key::ENTER}).run();
  EXPECT_EQ(box(s), SAMPLE_BOX);
}

TEST(CurrentTerms, ZeroRateShowsNoBrokenFigure) {
  Session s;
  // The payment line is not compared here; expect_box_in_place only makes sure that it holds no
  // "nan" or "inf".
  press(open_field(s, 4), {"0", key::ENTER}).run();
  EXPECT_EQ(s.row(5, BOX_COL, BOX_WIDTH), padded("  36 payments"));
  EXPECT_EQ(s.row(7, BOX_COL, BOX_WIDTH), padded("  monthly rate  0.000000% "));
  expect_box_in_place(s);
}

// Absurd terms: a payment count beyond a 16-bit whole number, and a rate far
// beyond the widest picture, which is shown after "%" in exponent form.
TEST(CurrentTerms, OutsizedFiguresKeepTheBoxInItsColumns) {
  Session count;
  press(open_field(count, 3), {"9999999*", key::ENTER}).run();
  EXPECT_EQ(count.row(5, BOX_COL, BOX_WIDTH), padded("  9999998 payments"));
  expect_box_in_place(count);

  Session huge;
  // From field 2: the amount, Enter alone to keep the term, the rate in field 4, then one letter
  // each for compounding and payment frequency.
  press(open_field(huge, 2),
        {"9999999.99", key::ENTER, key::ENTER, "9999999", key::ENTER, "g", "b"})
      .run();
  // A payment beyond what can be held to the cent has no value.
  EXPECT_EQ(huge.row(6, BOX_COL, BOX_WIDTH), padded("  0.00 annually"));
  EXPECT_EQ(huge.row(7, BOX_COL, BOX_WIDTH), padded("  annual rate %2.923353E+171% "));
  expect_box_in_place(huge);

  // Daily compounding paid yearly overflows: the figures have no value.
  Session overflow;
  // At 365 days, (1 + 99999.99 / 365)^365 is about 10^890, far past the 10^308 or so that a double
  // holds.
  press(open_field(overflow, 4), {"9999999", key::ENTER, "h", "b"}).run();
  EXPECT_EQ(overflow.row(6, BOX_COL, BOX_WIDTH), padded("  0.00 annually"));
  expect_box_in_place(overflow);
}
}  // namespace
