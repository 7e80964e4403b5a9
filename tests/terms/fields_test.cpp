// The text conversions of the terms fields: amounts and typed dates; what
// line input takes for each field.
#include "terms/fields.h"

#include <gtest/gtest.h>

#include "shell/money.h"
#include "terms/loan_terms.h"

namespace {
struct AmountCase {
  const char* typed;
  const char* normalised;
  const char* two_decimals;
};

TEST(AmountText, AddsMissingDecimalsAndOnlyTheCuttingFormShortensExtraOnes) {
  const AmountCase cases[] = {
      {"4000", "4000.00", "4000.00"},      {"4000.5", "4000.50", "4000.50"},
      {"4000.125", "4000.125", "4000.12"}, {"4000.", "4000.", "4000."},
      {" 131.4", " 131.40", " 131.40"},    {" .5", " .50", " .50"},
      {"-12.999", "-12.999", "-12.99"},    {"1,5", "1,5.00", "1,5.00"},
  };
  for (const AmountCase& c : cases) {
    EXPECT_EQ(normalise_amount_text(c.typed), c.normalised) << c.typed;
    EXPECT_EQ(money_text_two_decimals(c.typed), c.two_decimals) << c.typed;
  }
}

struct DateCase {
  const char* typed;
  const char* stored;  // nullptr: a wrong date
};

TEST(DateEntry, ReadsTheThreeNotationsAndRefusesImpossibleDates) {
  const DateCase cases[] = {
      {"122591", "12-25-1991"},
      {"12-25-91", "12-25-1991"},
      {"12/25/91", "12-25-1991"},
      {"12.25.91", "12-25-1991"},
      {"12-25-1991", "12-25-1991"},
      {"010105", "01-01-1905"},
      {"02-29-1992", "02-29-1992"},
      {"02-29-1900", "02-29-1900"},
      {"022996", "02-29-1996"},
      {"12-31-0001", "12-31-0001"},
      {"02-29-1991", nullptr},
      {"02-30-1992", nullptr},
      {"13-01-1991", nullptr},
      {"00-10-1991", nullptr},
      {"12/25/1991", nullptr},
      {"12-25/1991", nullptr},
      {"04-31-1992", nullptr},
      {"12-00-1991", nullptr},
      {"01-01-0000", nullptr},
      {"abcdef", nullptr},
      {"1", nullptr},
      {"12-25-199", nullptr},
      // Other lengths: month and day from the first four characters, the
      // year from the last four.
      {"1225", "12-25-1225"},
      {"1225199", "12-25-5199"},
      // Eight characters are MM-DD-YY: MMDDYYYY puts "51" in the day.
      {"12251991", nullptr},
  };
  for (const DateCase& c : cases) {
    const auto date = date_from_entry(c.typed);
    if (c.stored) {
      ASSERT_TRUE(date.has_value()) << c.typed;
      EXPECT_EQ(*date, c.stored) << c.typed;
    } else {
      EXPECT_FALSE(date.has_value()) << c.typed << " gave " << date.value_or("");
    }
  }
}
struct WrongDateCase {
  const char* typed;
  const char* reason;
};

// A wrong date is named as it was read (a two-digit year in the 1900s, the
// day of eight characters from the fourth), with what the field takes; an
// entry without a date's shape is named as typed.
TEST(DateEntry, AWrongDateSaysWhatWasReadAndWhatIsTaken) {
  const WrongDateCase cases[] = {
      {"02-30-2027", "02-30-2027: February 2027 has 28 days."},
      {"02-29-1991", "02-29-1991: February 1991 has 28 days."},
      {"023092", "02-30-1992: February 1992 has 29 days."},
      {"04-31-1992", "04-31-1992: April 1992 has 30 days."},
      {"12251991", "12-51-1991: December 1991 has 31 days."},
      {"13-01-2027", "13-01-2027: type a month from 01 to 12."},
      {"00-10-1991", "00-10-1991: type a month from 01 to 12."},
      {"12-00-1991", "12-00-1991: type a day from 01 to 31."},
      {"02-00-1992", "02-00-1992: type a day from 01 to 29."},
      {"01-01-0000", "01-01-0000: type a year from 0001 on."},
      {"12/25/1991", "12/25/1991: type the date as MMDDYY or MM-DD-YYYY."},
      {"1", "1: type the date as MMDDYY or MM-DD-YYYY."},
      {"abcdef", "ab-cd-19ef: type a month from 01 to 12."},
  };
  for (const WrongDateCase& c : cases) {
    const DateEntry read = read_date_entry(c.typed);
    EXPECT_FALSE(read.date.has_value()) << c.typed;
    EXPECT_EQ(read.reason, c.reason) << c.typed;
  }
  const DateEntry taken = read_date_entry("02-29-1992");
  EXPECT_EQ(taken.date.value_or(""), "02-29-1992");
  EXPECT_EQ(taken.reason, "");
}

struct RequestCase {
  int entry_limit;
  InputKind kind;
  int length;  // checked for text and number entries only
};

// The one reading of a field's entry limit: the magnitude is the length, a
// negative one admits number keys only, 1 and -1 take one key, 0 is taken as 1.
TEST(FieldRequest, ReadsTheEntryLimit) {
  const RequestCase cases[] = {
      {45, InputKind::text, 45},  {-10, InputKind::number, 10}, {8, InputKind::text, 8},
      {-7, InputKind::number, 7}, {2, InputKind::text, 2},      {-2, InputKind::number, 2},
      {1, InputKind::one_key, 1}, {0, InputKind::one_key, 1},   {-1, InputKind::one_number_key, 1},
  };
  for (const RequestCase& c : cases) {
    loan_terms.field(BORROWER_NAMES).entry_limit = c.entry_limit;
    const LineRequest request = field_request(BORROWER_NAMES);
    EXPECT_EQ(request.kind, c.kind) << c.entry_limit;
    if (c.kind == InputKind::text || c.kind == InputKind::number) {
      EXPECT_EQ(request.length, c.length) << c.entry_limit;
    }
    // Every field's entry ends at a navigation key: the walk moves on with it.
    EXPECT_EQ(request.navigation, Navigation::ends_entry) << c.entry_limit;
  }
  load_sample_loan();
}
}  // namespace
