// The figures the exports write: amounts to the cent as the screen shows
// them, ISO dates, CSV fields and JSON texts.
#include "files/output.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "shell/picture.h"

namespace {
std::string amount_text(double x) {
  Output out;
  out.amount(x);
  return std::string(out.written());
}

// The screen's own figure for |x| in a field wide enough for any amount.
std::string screen_text(double x) {
  std::string s = format_picture("##################.##", {x});
  return s.substr(s.find_first_not_of(' '));
}

struct AmountCase {
  double value;
  const char* text;
};

const AmountCase AMOUNT_CASES[] = {
    {0, "0.00"},
    {-0.0, "0.00"},
    {0.05, "0.05"},
    {131.4, "131.40"},
    {-1234.567, "-1234.57"},
    // Negative, however small: the minus stays, as on the screen.
    {-0.004, "-0.00"},
    // Halves go up, judged on the 16 significant digits the screen writes:
    // 2.675 and 1.005 are held a hair below their halves.
    {2.675, "2.68"},
    {1.005, "1.01"},
    {0.125, "0.13"},
    {-0.125, "-0.13"},
    {0.124999, "0.12"},
    // Large: no separators, every digit.
    {1234567890.12, "1234567890.12"},
    {90071992547409.91, "90071992547409.91"},
    // Sixteen digits end at the cent: what lies beyond is not looked at.
    {12345678901234.565, "12345678901234.56"},
};

TEST(ShownAmount, TableOfCases) {
  for (const AmountCase& c : AMOUNT_CASES) {
    EXPECT_EQ(amount_text(c.value), c.text) << c.value;
    EXPECT_EQ(amount_text(c.value), screen_text(c.value)) << c.value;
  }
}

// Amounts of every size, and those a hair either side of a half cent,
// give the screen's digits.
TEST(ShownAmount, AgreesWithTheScreenEverywhere) {
  std::mt19937_64 random(16);
  std::uniform_real_distribution<double> exponent(-4, 13.9);
  std::uniform_int_distribution<long> cents(0, 99999999);
  for (int n = 0; n < 200000; ++n) {
    double x = std::pow(10.0, exponent(random));
    if (n % 2 == 1) {
      // A half cent and its neighbours.
      x = (static_cast<double>(cents(random)) + 0.5) / 100;
      x = n % 4 == 1 ? std::nextafter(x, 0.0) : n % 8 == 3 ? std::nextafter(x, 1e300) : x;
    }
    if (n % 3 == 0) x = -x;
    ASSERT_EQ(amount_text(x), screen_text(x)) << std::hexfloat << x;
  }
}

// The digits of every number below a few million, and on each side of
// every power of ten, against the standard library's; an amount's digits
// for every count of cents below a few million and around each power of
// ten, both signs, against the same digits with the point set in.
TEST(OutputDigits, EveryNumberAndAmountAgainstTheStandardDigits) {
  std::vector<std::uint64_t> numbers;
  for (std::uint64_t n = 0; n < 2'100'000; ++n) numbers.push_back(n);
  for (std::uint64_t power = 10; power <= 1'000'000'000'000'000'000ULL; power *= 10) {
    for (std::uint64_t n = power - 2; n <= power + 2; ++n) numbers.push_back(n);
  }
  numbers.push_back(std::numeric_limits<std::int64_t>::max());
  numbers.push_back(std::numeric_limits<std::uint64_t>::max());
  for (const std::uint64_t n : numbers) {
    char want[24];
    const std::string_view digits(
        want, static_cast<std::size_t>(std::to_chars(want, want + 24, n).ptr - want));
    char got[32];
    ASSERT_EQ(std::string_view(got, static_cast<std::size_t>(write_digits(got, n) - got)), digits)
        << n;
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) continue;
    std::string amount(digits.size() < 3 ? 3 - digits.size() : 0, '0');
    amount += digits;
    amount.insert(amount.size() - 2, ".");
    for (const bool negative : {false, true}) {
      const ShownAmount a{static_cast<std::int64_t>(n), negative};
      ASSERT_EQ(std::string_view(got, static_cast<std::size_t>(write_amount(got, a) - got)),
                (negative ? "-" : "") + amount)
          << n;
    }
  }
}

TEST(OutputDate, IsoDates) {
  const struct {
    int year, month, day;
    const char* text;
  } cases[] = {{2027, 2, 23, "2027-02-23"},  {1992, 12, 7, "1992-12-07"},
               {5, 1, 1, "0005-01-01"},      {9999, 99, 99, "9999-99-99"},
               {10000, 1, 31, "10000-1-31"}, {2027, 0, 100, "2027-0-100"},
               {-1, 12, 1, "-1-12-1"},       {-32768, -32768, -32768, "-32768--32768--32768"}};
  for (const auto& c : cases) {
    Output out;
    out.date(c.year, c.month, c.day);
    EXPECT_EQ(out.written(), c.text);
  }
}

TEST(OutputFields, CsvQuotesOnlyWhereNeededAndJsonEscapes) {
  const struct {
    const char* text;
    const char* csv;
    const char* json;
  } cases[] = {
      {"L-17", "L-17", "\"L-17\""},
      {"", "", "\"\""},
      {"Smith, Jones", "\"Smith, Jones\"", "\"Smith, Jones\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \\\"hi\\\"\""},
      {"two\r\nlines", "\"two\r\nlines\"", "\"two\\u000d\\u000alines\""},
      {"back\\slash caf\xc3\xa9", "back\\slash caf\xc3\xa9", "\"back\\\\slash caf\xc3\xa9\""},
  };
  for (const auto& c : cases) {
    Output csv, json;
    csv.csv_field(c.text);
    json.json_text(c.text);
    EXPECT_EQ(csv.written(), c.csv);
    EXPECT_EQ(json.written(), c.json);
  }
}

TEST(OutputWhole, Numbers) {
  Output out;
  for (std::int64_t n : {0L, 7L, 600L, -42L, 1234567890123L}) {
    out.whole(n);
    out.put(' ');
  }
  EXPECT_EQ(out.written(), "0 7 600 -42 1234567890123 ");
}

// Amounts and whole numbers for a person: a comma between each group of
// three digits, and the cents of the shown amount unchanged.
TEST(OutputGrouped, ThousandsSeparatedWithTheShownCents) {
  const struct {
    double amount;
    const char* text;
  } amounts[] = {
      {0, "0.00"},           {0.05, "0.05"},
      {999.995, "1,000.00"}, {1000, "1,000.00"},
      {-131.4, "-131.40"},   {123456.789, "123,456.79"},
      {-0.004, "-0.00"},     {1234567890.12, "1,234,567,890.12"},
  };
  for (const auto& c : amounts) {
    Output out;
    out.grouped_amount(shown_amount(c.amount));
    EXPECT_EQ(out.written(), c.text) << c.amount;
    // The same digits as the exports' amount, but for the commas.
    std::string plain(out.written());
    std::erase(plain, ',');
    EXPECT_EQ(plain, amount_text(c.amount)) << c.amount;
  }
  Output out;
  for (std::int64_t n : {0L, 999L, 1000L, -25000L, 1000000L, 9223372036854775807L}) {
    out.grouped_whole(n);
    out.put(' ');
  }
  EXPECT_EQ(out.written(), "0 999 1,000 -25,000 1,000,000 9,223,372,036,854,775,807 ");
}

// Every text a loan brings stays text in XML and HTML: the markup
// characters as references, and what XML cannot hold as U+FFFD.
TEST(OutputFields, XmlEscapesMarkupAndReplacesWhatXmlCannotHold) {
  const struct {
    const char* text;
    const char* xml;
  } cases[] = {
      {"Oskar Brendelmeyer", "Oskar Brendelmeyer"},
      {"Tom & Jerry <Ltd>", "Tom &amp; Jerry &lt;Ltd&gt;"},
      {"\"Bill\" O'Neil", "&quot;Bill&quot; O&#39;Neil"},
      {"]]> --> <!--", "]]&gt; --&gt; &lt;!--"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\xa0", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\xa0"},
      // Controls, but for tab and line feed; DEL and the C1 controls.
      {"a\x01"
       "b\tc\nd\x7f\xc2\x85",
       "a\xef\xbf\xbd"
       "b\tc\nd\xef\xbf\xbd\xef\xbf\xbd"},
      // Bytes outside UTF-8, each replaced as a browser decodes it: a lone
      // continuation, a lead cut short, an overlong form, a surrogate; and
      // a noncharacter, replaced whole.
      {"\x80|\xc3|\xc0\xaf|\xed\xa0\x80|\xef\xbf\xbf",
       "\xef\xbf\xbd|\xef\xbf\xbd|\xef\xbf\xbd\xef\xbf\xbd|"
       "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd|\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    Output out;
    out.xml_text(c.text);
    EXPECT_EQ(out.written(), c.xml) << c.text;
  }
}

// A write that fails is a failure, with the system's reason.
TEST(OutputFlush, AFailedWriteIsReported) {
  Output out(-1);
  EXPECT_TRUE(out.flush());
  Output closed(1000);  // no such descriptor
  closed.text("x");
  EXPECT_FALSE(closed.flush());
  EXPECT_EQ(closed.error(), "Bad file descriptor");
}
}  // namespace
