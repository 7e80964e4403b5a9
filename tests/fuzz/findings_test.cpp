// Key sequences the fuzzer found, replayed through the key driver with every
// invariant checked after each key, and the corpus it keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/schedule.h"
#include "fuzz/key_driver.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "shell/refusal_note.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"
#include "tests/fuzz/found_inputs.h"

namespace {
// Each argument is a key, or a text typed key by key.
std::vector<std::string> script(std::initializer_list<std::string> parts) {
  std::vector<std::string> keys;
  for (const std::string& p : parts) {
    if (p.size() > 1 && p[0] != '\0') {
      for (char c : p) keys.emplace_back(1, c);
    } else {
      keys.push_back(p);
    }
  }
  return keys;
}

DriveResult replay(KeyDriver& driver, const std::vector<std::string>& keys) {
  driver.abort_on_violation(false);
  driver.queue(keys);
  return driver.drive();
}

// Start, option I, and the rate and compounding letter typed over the
// sample loan (borrower, amount and term kept).
std::vector<std::string> terms_with_rate(const std::string& rate, const std::string& compounds) {
  return script({key::ENTER, "i", key::ENTER, key::ENTER, key::ENTER, rate, key::ENTER, compounds});
}
}  // namespace

// Rates so high that each cent of rounding grows by the rate every
// installment overflowed the schedule: INF and NAN in the quick-scan's final
// row. Such terms now calculate nothing (a bell at End), like terms without
// a payment.
TEST(FuzzFindings, RatesThatWouldOverflowTheScheduleCalculateNothing) {
  struct Case {
    const char* rate;
    const char* compounds;
  };
  for (const Case& c : {Case{"9013192", "h"}, Case{"9999999", "h"}}) {
    KeyDriver driver("03-07-1992");
    std::vector<std::string> keys = terms_with_rate(c.rate, c.compounds);
    for (const std::string& k : {key::ENTER, key::END, key::ENTER, key::ENTER, key::ENTER})
      keys.push_back(k);
    const DriveResult result = replay(driver, keys);
    EXPECT_FALSE(result.violated) << c.rate << ": " << result.message;
    EXPECT_FALSE(schedule.schedule_ready) << c.rate;
    EXPECT_EQ(loan_terms.regular_payment, 0) << c.rate;
    EXPECT_GE(driver.bells(), 1) << c.rate;
  }
}

// A high rate that keeps every figure finite is still calculated.
TEST(FuzzFindings, AHighRateWithFiniteFiguresIsCalculated) {
  KeyDriver driver("03-07-1992");
  std::vector<std::string> keys = terms_with_rate("900", "a");
  for (const std::string& k : {key::ENTER, key::END, key::ENTER, key::ENTER, key::ENTER})
    keys.push_back(k);
  const DriveResult result = replay(driver, keys);
  EXPECT_FALSE(result.violated) << result.message;
  EXPECT_TRUE(schedule.schedule_ready);
  EXPECT_GT(loan_terms.regular_payment, 0);
}

// Terms changed after the calculation to a negative term ask for no
// payments at all: option B showed its final row from before the table (a
// failure naming installment -11). Such terms cannot drive a schedule, and
// B now refuses them as End does: the bell, and the reason at the main menu.
TEST(FuzzFindings, BalloonPaymentsAfterTermsAskingForNoPayments) {
  KeyDriver driver("03-07-1992");
  std::vector<std::string> keys =
      script({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "i", key::ENTER,
              key::ENTER, "-1", key::ENTER, key::ESC, "b"});
  const DriveResult result = replay(driver, keys);
  EXPECT_FALSE(result.violated) << result.message;
  EXPECT_EQ(loan_terms.payment_count, -12);
  EXPECT_EQ(driver.bells(), 1);
  EXPECT_EQ(refusal_note_text(), loan_figures_refusal(loan_terms));
  EXPECT_EQ(schedule.row(36).balance, 0.0);
  EXPECT_EQ(screen().text(23, 33, 15), "Please select >");
}

// Inputs as the fuzzer wrote them, in base64 (see fuzz_input): the first byte
// chooses the date and how a print job meets the keys, the second the loan
// file, the others are the keys.
struct FoundInput {
  const char* name;
  const char* base64;
};
[[maybe_unused]] void PrintTo(const FoundInput& c, std::ostream* os) {
  *os << c.name;
}

std::string from_base64(std::string_view text) {
  static const std::string_view digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const std::size_t v = digits.find(c);
    if (v == std::string_view::npos) continue;  // padding
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

// A recalculation of option B took its first due date from a row that the
// run before it had never reached (it stopped at a payoff, or at the count
// typed): 0/0/0 in the schedule. Terms whose figures cannot be held reached
// the printed heading (a rate of INF%), option R's first-cost confirmation
// (INF.00) and row 1 of the schedule (a cost of INF).
const FoundInput FOUND_INPUTS[] = {
    {"due_dates_from_rows_after_a_typed_count",
     "AAANaSUATzAxMzE5Mg3///9QMzE5Mg0NAAAAAAAAAAAAAAAAAAAAAHEAAAAAAAAAAAAAAAAA"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAANYjFlMjMxOTINDQ0wAA1pAE8wMTMxOTINMzE5Mg0N"
     "DWIwMTMxOTINMzE5Mg0NDWIxZTIzMTkyDQ0NYjFlMnQNLDA5Mg0NDWIxZTJ0DSwwOTINDQ1i"
     "MWUydA0sCA0NDTMxOTINDQ1iMWUydA0sMDkyDQ0NYjFlMnQNLDA5Mg0NDWIxZTJ0DSwIDQ0N"
     "DQ0="},
    {"due_dates_from_rows_after_a_payoff",
     "AAANaQBP/////08yZA0wDf//ZQANzDkATw1FRCANaQBHDQ0NXf//+////2L/MjUB////XjQ4"
     "DWcx/2L/MgBPcyb///9eeTQNDQ0NDQ0jDQ0NNWkNAE8NP7zylvLyy83PDQ1pAE8NDdkNDWkA"
     "Tw0NDWkATw0NDQCcaQBPDWUyZA0wDf//ZTJkDTANDQ0NDWJpJTJkDTAN//9lMmRODU5OTk5O"
     "Tk5OSk5OTk5OTk5OTk5OMA1OTg1O"},
    {"rate_that_cannot_be_held_in_the_printed_heading",
     "LQANaQBPDQBQDQ0jDWlyAA0XaQBQAFAAUDgwNDcwMTMxOTINaGIwAE8NaRtiYwhkDQAAUGJj"
     "CGQNAP////8NDWkAUA=="},
    {"first_cost_that_cannot_be_held_at_option_r",
     "IwANaQ1P/wAAAAX6DA0NMjA5DXAN6A1hQQBQPAANOTENLg1pAE8N////hkEwBMBgAAD/////"
     "/////////////////////yMNaWkNPQAAAAAAOTk5OTk5OVAx////////////////////////"
     "/////////////////zMA9zEtDQ1pAE8CDUANZQAAAAAAAAA5OTk5OTk5UDEzAPcxLQ0NaQBP"
     "/////zMA9zEtDQ10UHJvdGFyCQ0AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAGZmZmZmZmZm"
     "ZmZmZgAAAAAAAAAALQAAAAANaQBQAFDsAFA5OThbOTk5DWhiADtdAE8AUAA5DQ0NDQ0NAD00"
     "aX0NLQ0bZA0NG2RpDS0NGylkDQ0NDRtkP2kNLQAAPTRpDQ0bDXoNZBsNDQBJDQRJDA0NDQ0N"
     "DQ1oYgANUQ1RAFEADYUbAP//cjEzUAANaGIADVENUQBRAA2FGwD//3IxM1AAAAAALVQqDQA9"
     "NGkNDRsNG2RpDS10UHJvZw0="},
    {"cost_that_cannot_be_held_left_in_row_1",
     "AAAN//v/aQBPXQ0NC2IASWlpAE9dDQ1QAAtiAA1pADYAw/oEwA0NDQ0NaTlpAFAAUABQOTA5"
     "HDk5AABNFTkNaGIADQ0NDQ0JABAANA0NYw0NPg0JDQ0xDQ1raQBQAFAAUDnaORw5OQAVOQ10"
     "AAAJABAAOQ0NYw0cOTkAFTkNdAAAAABHAE8NRl8twGAAAA1DAA0NaTlpAFAAUABQOTA5HDkA"
     "AEsAUABQAEkAACQxMg0NchkwDU9dBQ0LYgBJaWkATyoNDQtiAA1pAFAADQAAAAAAAC4AJDFx"
     "Mg0NaXIZMDAtTg0NDWkbYmMIZElORlAADWkATwExPAAASwBQAFAASQAAJDEyDQ1yGTANDS05"
     "Tg1pG2JjCGQNAA0="},
};

class FoundByTheFuzzer : public ::testing::TestWithParam<FoundInput> {};

TEST_P(FoundByTheFuzzer, ReplaysWithoutAViolation) {
  const std::string bytes = from_base64(GetParam().base64);
  ASSERT_FALSE(bytes.empty());
  KeyDriver driver(fuzz_input(bytes));
  const DriveResult result = replay(driver, {});
  EXPECT_FALSE(result.violated) << result.message;
  EXPECT_GT(result.keys, 50);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FoundByTheFuzzer, ::testing::ValuesIn(FOUND_INPUTS),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
DriveResult replay_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  KeyDriver driver(fuzz_input(bytes));
  return replay(driver, {});
}
}  // namespace

// Inputs the fuzzer found, as it wrote them (see fuzz_input), one file each.
class FoundInAFile : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(FoundInAFile, ReplaysWithoutAViolation) {
  const DriveResult result = replay_file(GetParam());
  EXPECT_FALSE(result.violated) << result.message;
  EXPECT_GT(result.keys, 0);
}

INSTANTIATE_TEST_SUITE_P(Found, FoundInAFile,
                         ::testing::ValuesIn(inputs_in(SOURCE_DIR / "tests/fuzz/key_findings")),
                         name_of);
// Found and not yet mended: disabled until their owner mends them, then
// moved to the folder above.
INSTANTIATE_TEST_SUITE_P(DISABLED_Open, FoundInAFile,
                         ::testing::ValuesIn(inputs_in(SOURCE_DIR /
                                                       "tests/fuzz/key_findings_open")),
                         name_of);

// Every input the fuzzer keeps, and the scenario tests' seeds, run clean. The
// corpus is replayed in shards, so that the test runner spreads them out.
constexpr int CORPUS_SHARDS = 16;

class FuzzCorpus : public ::testing::TestWithParam<int> {};

TEST_P(FuzzCorpus, ReplaysWithoutAViolation) {
  int inputs = 0;
  int index = 0;
  for (const auto& path : inputs_in(SOURCE_DIR / "fuzz/corpus")) {
    if (index++ % CORPUS_SHARDS != GetParam() || std::filesystem::file_size(path) == 0) continue;
    const DriveResult result = replay_file(path);
    EXPECT_FALSE(result.violated) << path.filename() << ": " << result.message;
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

INSTANTIATE_TEST_SUITE_P(Shards, FuzzCorpus, ::testing::Range(0, CORPUS_SHARDS));
