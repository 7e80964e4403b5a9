// What each field makes of what is typed into it, as the user meets it on
// the terms entry screen: notations, refusals and their bells.
#include <gtest/gtest.h>

#include "shell/state.h"
#include "terms/loan_terms.h"
#include "tests/terms/terms_session.h"

using namespace terms_test;

namespace {
// One row of the tables below: the keys given to a field, the text it must hold afterwards and the
// bells rung on the way. The result is compared as text, so a leading blank or a trailing zero
// counts.
struct EntryCase {
  const char* name;
  int field;
  std::vector<std::string> keys;
  const char* stored;
  int bells;
};

// GoogleTest finds this through the type's namespace and shows the name beside a failing case. The
// suites below pass no name generator, so the cases themselves are only numbered.
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class FieldEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FieldEntry, StoresTheConvertedTextOrKeepsTheOldOne) {
  const EntryCase& c = GetParam();
  // Each case runs the program from start-up in a new session, so a refused or discarded entry
  // leaves the text the field had at the start, such as "4000.00" or "3.0".
  Session s;
  press(open_field(s, c.field), c.keys).run();
  EXPECT_EQ(loan_terms.field(c.field).text, c.stored) << s.dump();
  // Counts the bells of the whole session, so one rung outside the field would fail the case too.
  EXPECT_EQ(s.bells(), c.bells);
}

// ENTER under the name of its effect: after typed text it submits that text, and alone it leaves
// the old one.
const std::string KEEP = key::ENTER;

// Leaving with DOWN drops the typed text without a bell. A name holds 30 characters; the next key
// rings once and the first 30 stay.
INSTANTIATE_TEST_SUITE_P(
    Names, FieldEntry,
    ::testing::Values(
        EntryCase{"BorrowerTyped", 1, {"Anna Smith", KEEP}, "Anna Smith", 0},
        EntryCase{"BorrowerEnterAloneKeeps", 1, {KEEP}, "Oskar Brendelmeyer", 0},
        EntryCase{"BorrowerLeftWithDownDiscarded", 1, {"Zed", key::DOWN}, "Oskar Brendelmeyer", 0},
        EntryCase{"BorrowerBackspace", 1, {"Abc", key::BACKSPACE, "d", KEEP}, "Abd", 0},
        EntryCase{"LenderThirtyFirstKeyRefused",
                  9,
                  {std::string(31, 'L'), KEEP},
                  "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
                  1}));

// Whole amounts and single decimals are filled up to two places, while other forms stay as typed.
// Letters are dropped silently, so "12ab5" gives 125.00. The limit lies between 9999999.99 and
// 10000000, and goes by value: leading zeros do no harm. A comma is refused only on ENTER; leaving
// with DOWN discards it without a bell.
INSTANTIATE_TEST_SUITE_P(
    Amount, FieldEntry,
    ::testing::Values(
        EntryCase{"Whole", 2, {"4000", KEEP}, "4000.00", 0},
        EntryCase{"OneDecimal", 2, {"4000.5", KEEP}, "4000.50", 0},
        EntryCase{"ThreeDecimalsAsTyped", 2, {"4000.125", KEEP}, "4000.125", 0},
        EntryCase{"BarePointAsTyped", 2, {"4000.", KEEP}, "4000.", 0},
        EntryCase{"LettersNotTaken", 2, {"12ab5", KEEP}, "125.00", 0},
        EntryCase{"LeftWithUpDiscarded", 2, {"25", key::UP}, "4000.00", 0},
        EntryCase{"LargestTaken", 2, {"9999999.99", KEEP}, "9999999.99", 0},
        EntryCase{"AboveLargestRefused", 2, {"9999999999", KEEP}, "4000.00", 1},
        EntryCase{"NextCentRefused", 2, {"10000000", KEEP}, "4000.00", 1},
        EntryCase{"LeadingZerosTaken", 2, {"0000004000", KEEP}, "0000004000.00", 0},
        // 85,000 would read as 85.
        EntryCase{"ThousandsSeparatorRefused", 2, {"85,000", KEEP}, "4000.00", 1},
        EntryCase{"RefusedThenTaken", 2, {"85,000", KEEP, "85000", KEEP}, "85000.00", 1},
        EntryCase{"SeparatorLeftWithDownDiscarded", 2, {"85,000", key::DOWN}, "4000.00", 0}));

// "3,2" means years and months, 3 + 2/12, and "180*" means months, 180/12 = 15. Converted values
// are stored with a leading blank, typed ones without. The limit of 50 applies to plain years
// only: "51" is refused, yet "50,6" and "900*" are taken. Unlike an amount, plain years over the
// limit ring even when the field is left with DOWN or END.
INSTANTIATE_TEST_SUITE_P(
    Term, FieldEntry,
    ::testing::Values(EntryCase{"YearsAsTyped", 3, {"4.5", KEEP}, "4.5", 0},
                      EntryCase{"YearsAndMonths", 3, {"3,2", KEEP}, " 3.166667", 0},
                      EntryCase{"Months", 3, {"180*", KEEP}, " 15", 0},
                      // 4 + 49/12 in single precision ends in ...334, not ...333.
                      EntryCase{"MoreThanAYearOfMonths", 3, {"4,49", KEEP}, " 8.083334", 0},
                      EntryCase{
                          "OverFiftyRefusedThenAskedAgain", 3, {"51", KEEP, "5", KEEP}, "5", 1},
                      EntryCase{"OverFiftyLeftWithDownRefused", 3, {"75", key::DOWN}, "3.0", 1},
                      EntryCase{"OverFiftyLeftWithEndRefused", 3, {"75", key::END}, "3.0", 1},
                      EntryCase{"FiftyYearsAndMonthsTaken", 3, {"50,6", KEEP}, " 50.5", 0},
                      EntryCase{"SixHundredMonthsTaken", 3, {"600*", KEEP}, " 50", 0},
                      EntryCase{"NineHundredMonthsTaken", 3, {"900*", KEEP}, " 75", 0},
                      EntryCase{"MonthsWithCommaRefused", 3, {"3,6*", KEEP}, "3.0", 1},
                      EntryCase{"YearAndMonthsWithStarRefused", 3, {"1,2*", KEEP}, "3.0", 1},
                      EntryCase{"LettersAsTyped", 3, {"abc", KEEP}, "abc", 0},
                      EntryCase{"MonthsLeftWithUpDiscarded", 3, {"180*", key::UP}, "3.0", 0}));

// The rate is stored exactly as typed, with no decimals added and no refusal of a minus sign.
INSTANTIATE_TEST_SUITE_P(Rate, FieldEntry,
                         ::testing::Values(EntryCase{"AsTyped", 4, {"11.875", KEEP}, "11.875", 0},
                                           EntryCase{"NegativeAsTyped", 4, {"-5", KEEP}, "-5", 0}));

// One letter in either case answers at once, without ENTER, and a number is stored. The letters
// differ between the two fields: E is 12 for compounding but 2 for payments, and H is 365 for
// compounding but refused for payments. In the refusals case six wrong keys ring six bells before
// "c" stores 4.
INSTANTIATE_TEST_SUITE_P(
    Frequencies, FieldEntry,
    ::testing::Values(EntryCase{"CompoundingLowerH", 5, {"h"}, "365", 0},
                      EntryCase{"CompoundingE", 5, {"E"}, "12", 0},
                      EntryCase{"CompoundingA", 5, {"a"}, "2", 0},
                      EntryCase{"CompoundingEnterKeeps", 5, {KEEP}, "2", 0},
                      EntryCase{"CompoundingUpKeeps", 5, {key::UP}, "2", 0},
                      EntryCase{"CompoundingRefusals",
                                5,
                                {"i", "1", "-", key::HOME, key::PGUP, key::PGDN, "c"},
                                "4",
                                6},
                      EntryCase{"PaymentsLowerE", 6, {"e"}, "2", 0},
                      EntryCase{"PaymentsA", 6, {"A"}, "12", 0},
                      EntryCase{"PaymentsG", 6, {"g"}, "52", 0},
                      EntryCase{"PaymentsDailyRefused", 6, {"h", "f"}, "26", 1},
                      EntryCase{"PaymentsEndKeeps", 6, {key::END}, "12", 0}));

// Two-digit years fall in the 1900s, and accepted dates are stored as MM-DD-YYYY. A four-digit
// year goes with dashes but not with slashes. February 29 is taken for 1900, though the Gregorian
// calendar has no such day, and refused for 1991. Dates are tested on ENTER only, so "99-99-9999"
// left with DOWN rings no bell and the old date stays.
INSTANTIATE_TEST_SUITE_P(
    Dates, FieldEntry,
    ::testing::Values(
        EntryCase{"SixDigits", 7, {"122591", KEEP}, "12-25-1991", 0},
        EntryCase{"TwoDigitYearDashes", 7, {"12-25-91", KEEP}, "12-25-1991", 0},
        EntryCase{"TwoDigitYearSlashes", 8, {"12/25/91", KEEP}, "12-25-1991", 0},
        EntryCase{"FourDigitYear", 8, {"12-25-1991", KEEP}, "12-25-1991", 0},
        EntryCase{"CenturyLeapDay", 7, {"02-29-1900", KEEP}, "02-29-1900", 0},
        EntryCase{"WrongDayKeepsOldText", 7, {"04-31-1992", KEEP, KEEP}, "03-07-1992", 1},
        EntryCase{"SlashesWithFullYearWrong", 8, {"12/25/1991", KEEP, KEEP}, "04-07-1992", 1},
        EntryCase{"WrongThenRightAfterAcknowledging",
                  8,
                  {"02-29-1991", KEEP, "x", KEEP, "022992", KEEP},
                  "02-29-1992",
                  1},
        EntryCase{"LeftWithDownUntested", 7, {"99-99-9999", key::DOWN}, "03-07-1992", 0}));
}  // namespace
