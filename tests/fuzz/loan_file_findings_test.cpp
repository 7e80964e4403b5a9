// Loan files the fuzzer found, and the seeds it starts from, replayed
// through the property it checks: each opens or is refused with a reason, and
// one that opens reopens from its saved bytes as the same loan, schedule and
// bytes. A fixed finding stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "files/loan_file.h"
#include "fuzz/loan_file_property.h"
#include "tests/support/scratch.h"

namespace {
const std::filesystem::path SOURCE_DIR = KESTRAM8_SOURCE_DIR;
const std::filesystem::path FINDINGS = SOURCE_DIR / "tests/fuzz/loan_file_findings";
const std::filesystem::path SEEDS = SOURCE_DIR / "fuzz/corpus_loan_file";

std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A test name from the file's: letters and digits, the rest as '_'.
std::string name_of(const testing::TestParamInfo<std::filesystem::path>& info) {
  std::string name = info.param.stem().string();
  std::replace_if(
      name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  return name;
}

class LoanFileInput : public testing::TestWithParam<std::filesystem::path> {};
}  // namespace

TEST_P(LoanFileInput, KeepsTheProperty) {
  EXPECT_EQ(loan_file_property_broken(file_bytes(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Found, LoanFileInput, testing::ValuesIn(inputs_in(FINDINGS)), name_of);
INSTANTIATE_TEST_SUITE_P(Seeds, LoanFileInput, testing::ValuesIn(inputs_in(SEEDS)), name_of);

// The seeds reach both sides of the property: loans that open, and files
// refused for many different reasons.
TEST(LoanFileSeeds, OpenAndAreRefusedInMany) {
  int opened = 0;
  std::vector<std::string> reasons;
  for (const auto& path : inputs_in(SEEDS)) {
    Loan loan;
    const LoanFileRead read = read_loan_file_text(file_bytes(path), loan);
    if (read.loan) {
      ++opened;
    } else if (std::find(reasons.begin(), reasons.end(), read.reason) == reasons.end()) {
      reasons.push_back(read.reason);
    }
  }
  EXPECT_GE(opened, 15);
  EXPECT_GE(reasons.size(), 20u);
}
