// Loan files the fuzzer found, and the seeds it starts from, replayed
// through the property it checks: each opens or is refused with a reason, and
// one that opens reopens from its saved bytes as the same loan, schedule and
// bytes. A fixed finding stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/loan_file.h"
#include "fuzz/key_driver.h"
#include "fuzz/loan_file_property.h"
#include "tests/fuzz/found_inputs.h"
#include "tests/support/scratch.h"

namespace {
const std::filesystem::path FINDINGS = SOURCE_DIR / "tests/fuzz/loan_file_findings";
// Found and not yet mended: disabled until their owner mends them, then
// moved to the folder above.
const std::filesystem::path OPEN_FINDINGS = SOURCE_DIR / "tests/fuzz/loan_file_findings_open";
const std::filesystem::path SEEDS = SOURCE_DIR / "fuzz/corpus_loan_file";
const std::filesystem::path STARTS = SOURCE_DIR / "fuzz/loan_file_starts";

class LoanFileInput : public testing::TestWithParam<std::filesystem::path> {};
}  // namespace

TEST_P(LoanFileInput, KeepsTheProperty) {
  EXPECT_EQ(loan_file_property_broken(file_bytes(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Found, LoanFileInput, testing::ValuesIn(inputs_in(FINDINGS)), name_of);
INSTANTIATE_TEST_SUITE_P(DISABLED_Open, LoanFileInput, testing::ValuesIn(inputs_in(OPEN_FINDINGS)),
                         name_of);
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
    Loan loan;
    const LoanFileRead read = read_loan_file_text(start.text, loan);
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
