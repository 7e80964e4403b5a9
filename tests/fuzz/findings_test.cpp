// Key sequences the fuzzer found, replayed through the key driver with every
// invariant checked after each key, and the corpus it keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/schedule.h"
#include "fuzz/key_driver.h"
#include "platform/console.h"
#include "platform/keys.h"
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
// failure naming installment -11). Now it shows installment 1 and refuses
// every installment number, as for any number above the payment count.
TEST(FuzzFindings, BalloonPaymentsAfterTermsAskingForNoPayments) {
  KeyDriver driver("03-07-1992");
  std::vector<std::string> keys =
      script({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "i", key::ENTER,
              key::ENTER, "-1", key::ENTER, key::ESC, "b", "5", key::ENTER});
  const DriveResult result = replay(driver, keys);
  EXPECT_FALSE(result.violated) << result.message;
  EXPECT_EQ(loan_terms.payment_count, -12);
  EXPECT_EQ(driver.bells(), 1);
  EXPECT_NE(screen().text(25).find("  1 "), std::string::npos) << screen().text(25);
}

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
