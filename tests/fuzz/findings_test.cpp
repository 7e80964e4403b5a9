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

// Inputs as the fuzzer wrote them, in base64: the first byte chooses the date
// and how a print job meets the keys, the others are the keys.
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
     "AA1pJQBPMDEzMTkyDf///1AzMTkyDQ0AAAAAAAAAAAAAAAAAAAAAcQAAAAAAAAAAAAAAAAAA"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1iMWUyMzE5Mg0NDTAADWkATzAxMzE5Mg0zMTkyDQ0N"
     "YjAxMzE5Mg0zMTkyDQ0NYjFlMjMxOTINDQ1iMWUydA0sMDkyDQ0NYjFlMnQNLDA5Mg0NDWIx"
     "ZTJ0DSwIDQ0NMzE5Mg0NDWIxZTJ0DSwwOTINDQ1iMWUydA0sMDkyDQ0NYjFlMnQNLAgNDQ0N"
     "DQ=="},
    {"due_dates_from_rows_after_a_payoff",
     "AA1pAE//////TzJkDTAN//9lAA3MOQBPDUVEIA1pAEcNDQ1d///7////Yv8yNQH///9eNDgN"
     "ZzH/Yv8yAE9zJv///155NA0NDQ0NDSMNDQ01aQ0ATw0/vPKW8vLLzc8NDWkATw0N2Q0NaQBP"
     "DQ0NaQBPDQ0NAJxpAE8NZTJkDTAN//9lMmQNMA0NDQ0NYmklMmQNMA3//2UyZE4NTk5OTk5O"
     "Tk5KTk5OTk5OTk5OTk4wDU5ODU4="},
    {"rate_that_cannot_be_held_in_the_printed_heading",
     "LQ1pAE8NAFANDSMNaXIADRdpAFAAUABQODA0NzAxMzE5Mg1oYjAATw1pG2JjCGQNAABQYmMI"
     "ZA0A/////w0NaQBQ"},
    {"first_cost_that_cannot_be_held_at_option_r",
     "Iw1pDU//AAAABfoMDQ0yMDkNcA3oDWFBAFA8AA05MQ0uDWkATw3///+GQTAEwGAAAP//////"
     "////////////////////Iw1paQ09AAAAAAA5OTk5OTk5UDH/////////////////////////"
     "////////////////MwD3MS0NDWkATwINQA1lAAAAAAAAADk5OTk5OTlQMTMA9zEtDQ1pAE//"
     "////MwD3MS0NDXRQcm90YXIJDQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAZmZmZmZmZmZm"
     "ZmZmAAAAAAAAAAAtAAAAAA1pAFAAUOwAUDk5OFs5OTkNaGIAO10ATwBQADkNDQ0NDQ0APTRp"
     "fQ0tDRtkDQ0bZGkNLQ0bKWQNDQ0NG2Q/aQ0tAAA9NGkNDRsNeg1kGw0NAEkNBEkMDQ0NDQ0N"
     "DWhiAA1RDVEAUQANhRsA//9yMTNQAA1oYgANUQ1RAFEADYUbAP//cjEzUAAAAAAtVCoNAD00"
     "aQ0NGw0bZGkNLXRQcm9nDQ=="},
    {"cost_that_cannot_be_held_left_in_row_1",
     "AA3/+/9pAE9dDQ0LYgBJaWkAT10NDVAAC2IADWkANgDD+gTADQ0NDQ1pOWkAUABQAFA5MDkc"
     "OTkAAE0VOQ1oYgANDQ0NDQkAEAA0DQ1jDQ0+DQkNDTENDWtpAFAAUABQOdo5HDk5ABU5DXQA"
     "AAkAEAA5DQ1jDRw5OQAVOQ10AAAAAEcATw1GXy3AYAAADUMADQ1pOWkAUABQAFA5MDkcOQAA"
     "SwBQAFAASQAAJDEyDQ1yGTANT10FDQtiAElpaQBPKg0NC2IADWkAUAANAAAAAAAALgAkMXEy"
     "DQ1pchkwMC1ODQ0NaRtiYwhkSU5GUAANaQBPATE8AABLAFAAUABJAAAkMTINDXIZMA0NLTlO"
     "DWkbYmMIZA0ADQ=="},
};

class FoundByTheFuzzer : public ::testing::TestWithParam<FoundInput> {};

TEST_P(FoundByTheFuzzer, ReplaysWithoutAViolation) {
  const std::string bytes = from_base64(GetParam().base64);
  ASSERT_FALSE(bytes.empty());
  const StartChoice start = start_choice(static_cast<std::uint8_t>(bytes[0]));
  KeyDriver driver(start.date, start.poll_step);
  const DriveResult result = replay(driver, keys_from_bytes(std::string_view(bytes).substr(1)));
  EXPECT_FALSE(result.violated) << result.message;
  EXPECT_GT(result.keys, 50);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FoundByTheFuzzer, ::testing::ValuesIn(FOUND_INPUTS),
                         [](const auto& info) { return std::string(info.param.name); });

// Every input the fuzzer keeps, and the scenario tests' seeds, run clean. The
// corpus is replayed in shards, so that the test runner spreads them out.
constexpr int CORPUS_SHARDS = 8;

class FuzzCorpus : public ::testing::TestWithParam<int> {};

TEST_P(FuzzCorpus, ReplaysWithoutAViolation) {
  const std::filesystem::path corpus = std::filesystem::path(KESTRAM8_SOURCE_DIR) / "fuzz/corpus";
  int inputs = 0;
  int index = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (index++ % CORPUS_SHARDS != GetParam()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) continue;
    const StartChoice start = start_choice(static_cast<std::uint8_t>(bytes[0]));
    KeyDriver driver(start.date, start.poll_step);
    const DriveResult result = replay(driver, keys_from_bytes(std::string_view(bytes).substr(1)));
    EXPECT_FALSE(result.violated) << entry.path().filename() << ": " << result.message;
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

INSTANTIATE_TEST_SUITE_P(Shards, FuzzCorpus, ::testing::Range(0, CORPUS_SHARDS));
