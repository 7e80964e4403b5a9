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
#include "fuzz/key_driver.h"
#include "fuzz/loan_file_property.h"
#include "tests/support/scratch.h"

namespace {
const std::filesystem::path SOURCE_DIR = KESTRAM8_SOURCE_DIR;
const std::filesystem::path FINDINGS = SOURCE_DIR / "tests/fuzz/loan_file_findings";
const std::filesystem::path SEEDS = SOURCE_DIR / "fuzz/corpus_loan_file";
const std::filesystem::path STARTS = SOURCE_DIR / "fuzz/loan_file_starts";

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
INSTANTIATE_TEST_SUITE_P(Starts, LoanFileInput, testing::ValuesIn(inputs_in(STARTS)), name_of);

// The key runs' loan files are these, in the order of their names after no
// file and a missing one, and each of them opens.
TEST(LoanFileStarts, AreTheFilesInOrderAndEachOpens) {
  const std::vector<std::filesystem::path> files = inputs_in(STARTS);
  ASSERT_EQ(loan_file_starts().size(), files.size() + 2);
  int with_reworks = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const LoanFileStart& start = loan_file_starts()[i + 2];
    EXPECT_EQ(start.name, files[i].stem().string());
    ASSERT_TRUE(start.file && start.text != nullptr) << start.name;
    EXPECT_EQ(start.text, file_bytes(files[i])) << start.name;
    const LoanFileRead read = read_loan_file_text(start.text);
    ASSERT_TRUE(read.loan) << start.name << ": " << read.field << ": " << read.reason;
    // The program saved it: saved again, it is the same bytes.
    EXPECT_EQ(loan_file_text(*read.loan), start.text) << start.name;
    if (read.loan->runs.size() > 1) ++with_reworks;
  }
  EXPECT_GE(with_reworks, 5);
}

// The seeds reach both sides of the property: loans that open, and files
// refused for many different reasons.
TEST(LoanFileSeeds, OpenAndAreRefusedInMany) {
  int opened = 0;
  std::vector<std::string> reasons;
  for (const auto& path : inputs_in(SEEDS)) {
    const LoanFileRead read = read_loan_file_text(file_bytes(path));
    if (read.loan) {
      ++opened;
    } else if (std::find(reasons.begin(), reasons.end(), read.reason) == reasons.end()) {
      reasons.push_back(read.reason);
    }
  }
  EXPECT_GE(opened, 15);
  EXPECT_GE(reasons.size(), 20u);
}
