// The loan file: what a read refuses and why, the atomic write, and the round
// trip of a loan through the file into a new program.
#include "files/loan_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/schedule.h"
#include "tests/support/loan_files.h"
#include "tests/support/scratch.h"

namespace {
// Each bad case replaces one piece of the good file.

struct BadFile {
  const char* name;
  std::string text;
  std::string field;
  std::string reason;
};

void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<BadFile> BAD_FILES = {
    {"empty", "", "", "empty"},
    {"blank", " \n", "", "empty"},
    {"not_json", "amount=4000", "", "not JSON: byte 1"},
    {"cut_short", GOOD.substr(0, 40), "", "not JSON: byte 41"},
    {"not_an_object", "[1, 2]", "", "not a JSON object"},
    {"number_beyond_a_double", replaced(GOOD, "\"version\": 1", "\"version\": 1e400"), "",
     "a number too large to read"},
    {"other_format", replaced(GOOD, "kestram8 loan", "spreadsheet"), "format",
     "not \"kestram8 loan\""},
    {"unknown_version", replaced(GOOD, "\"version\": 1", "\"version\": 2"), "version",
     "version 2 is unknown to this program, which reads version 1"},
    {"version_as_text", replaced(GOOD, "\"version\": 1", "\"version\": \"1\""), "version",
     "not a whole number"},
    {"amount_as_number", replaced(GOOD, "\"4000.00\"", "4000.00"), "amount", "not a text"},
    {"missing_rate", replaced(GOOD, "\"rate\": \"11.50\",", ""), "rate", "missing"},
    {"term_of_51_years", replaced(GOOD, "\"3,2\"", "\"51\""), "term",
     "The term must be 50 years or less."},
    {"amount_with_separator", replaced(GOOD, "\"4000.00\"", "\"4,000\""), "amount",
     "Type the amount without separators: 85000, not 85,000."},
    {"amount_too_large", replaced(GOOD, "\"4000.00\"", "\"12345678\""), "amount",
     "The mortgage amount must be 9999999.99 or less."},
    {"rate_not_a_number", replaced(GOOD, "\"11.50\"", "\"11.5%\""), "rate",
     "the terms screen cannot take this text"},
    {"name_the_screen_cannot_show", replaced(GOOD, "Oskar", "\xC3\x96skar"), "borrower",
     "the terms screen cannot take this text"},
    {"name_too_long", replaced(GOOD, "Oskar", std::string(40, 'O')), "borrower",
     "the terms screen cannot take this text"},
    {"february_30", replaced(GOOD, "2027-02-23", "2027-02-30"), "first_payment_date",
     "no such date"},
    {"american_date", replaced(GOOD, "2027-01-23", "01-23-2027"), "loan_date",
     "not a date as YYYY-MM-DD"},
    {"unknown_frequency", replaced(GOOD, "\"semi-annually\"", "\"fortnightly\""), "compounding",
     "no such frequency"},
    {"daily_payments", replaced(GOOD, "\"monthly\"", "\"daily\""), "payments",
     "the payments list does not offer it"},
    {"count_of_700", replaced(GOOD, "\"count\": 38", "\"count\": 700"), "calculation",
     "Type a number of payments from 1 to 38."},
    {"balloon_at_700", replaced(GOOD, "\"installment\": 12", "\"installment\": 700"), "reworks[2]",
     "Type an installment from 1 to 38."},
    {"length_of_700", replaced(GOOD, "  ]\n}", "  ],\n  \"length\": 700\n}"), "length",
     "a schedule length outside 1 to 600"},
    {"add_or_total", replaced(GOOD, "\"add\"", "\"more\""), "reworks[2].entry", "not add or total"},
    {"unknown_option", replaced(GOOD, "\"R\"", "\"Z\""), "reworks[1].option",
     "not R, B or calculation"},
    {"reworks_without_calculation",
     replaced(GOOD, "\"calculation\": {\"count\": 38, \"first_cost\": \"37.45\"},", ""), "reworks",
     "there is no calculation to rework"},
    {"first_cost_repaying_the_loan", replaced(GOOD, "\"37.45\"", "\"-5000\""), "calculation", ""},
};

using LoanFileTest = LoanFileFixture;

class BadLoanFile : public testing::TestWithParam<BadFile> {};
}  // namespace

TEST(GoodLoanFile, ReadsAndReplaysItsRuns) {
  const LoanFileRead read = read_loan_file_text(GOOD);
  ASSERT_TRUE(read.loan) << read.field << ": " << read.reason;
  EXPECT_EQ(read.loan->texts[TERM_YEARS], loan_terms.term_years());
  EXPECT_EQ(read.loan->texts[LOAN_DATE], "01-23-2027");
  EXPECT_EQ(read.loan->texts[COMPOUNDS_PER_YEAR], "2");
  EXPECT_EQ(read.loan->runs.size(), 3u);
  EXPECT_EQ(schedule.row(1).cost, 37.45);
  EXPECT_EQ(schedule.row(12).amount, 1150.0);
  EXPECT_EQ(recorded_runs.size(), 3u);
}

TEST_P(BadLoanFile, IsRefusedWithTheFieldAndTheReason) {
  const BadFile& c = GetParam();
  const LoanFileRead read = read_loan_file_text(c.text);
  EXPECT_FALSE(read.loan);
  EXPECT_EQ(read.field, c.field);
  if (c.reason.empty()) {
    EXPECT_NE(read.reason, "");
  } else {
    EXPECT_EQ(read.reason, c.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BadLoanFile, testing::ValuesIn(BAD_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

// The schedule's length a file gives is the one the program holds after
// opening it: a calculation's count cut short, or the terms' count when the
// terms screen was shown after the runs, beyond the table if they ask so.
TEST(LoanFileLength, IsHeldAfterOpening) {
  struct Case {
    const char* name;
    std::string text;
    long length;
  };
  const std::string weekly_over_31_years =
      replaced(replaced(replaced(GOOD, "\"3,2\"", "\"31,2\""), "\"monthly\"", "\"weekly\""),
               "\"count\": 38, \"first_cost\": \"37.45\"", "\"count\": 31");
  const Case cases[] = {
      {"the terms' count", GOOD, 38},
      {"a count cut short",
       replaced(replaced(GOOD, "\"count\": 38", "\"count\": 20"), "  ]\n}",
                "  ],\n  \"length\": 20\n}"),
       20},
      {"the terms' count beyond the table",
       replaced(weekly_over_31_years, "  ]\n}", "  ],\n  \"length\": 1620\n}"), 1620},
  };
  for (const Case& c : cases) {
    const LoanFileRead read = read_loan_file_text(c.text);
    ASSERT_TRUE(read.loan) << c.name << ": " << read.field << ": " << read.reason;
    EXPECT_EQ(schedule_length(), c.length) << c.name;
  }
}

// The README's example is a loan file that opens.
TEST(ReadmeExample, Opens) {
  const std::string readme = file_bytes(std::string(KESTRAM8_SOURCE_DIR) + "/README.md");
  const std::size_t start = readme.find("```json\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = readme.find("```\n", start + 8);
  const LoanFileRead read = read_loan_file_text(readme.substr(start + 8, end - start - 8));
  EXPECT_TRUE(read.loan) << read.field << ": " << read.reason;
  EXPECT_EQ(recorded_runs.size(), 3u);
}

TEST_F(LoanFileTest, AFileOverOneMebibyteIsRefusedUnread) {
  const auto path = dir / "big.json";
  std::ofstream(path) << GOOD << std::string(MAX_LOAN_FILE_BYTES, ' ');
  const LoanFileRead read = open_loan(path.string());
  EXPECT_EQ(read.field, "");
  EXPECT_EQ(read.reason, "larger than 1 MiB");
}

TEST_F(LoanFileTest, AMissingFileOpensEmpty) {
  const LoanFileRead read = open_loan((dir / "new.json").string());
  EXPECT_EQ(read.reason, "");
  EXPECT_FALSE(open_loan_file.saved);
  EXPECT_FALSE(std::filesystem::exists(dir / "new.json"));
}

// A write that fails, in a read-only directory or on a full disk, leaves
// the old file as it was and no temporary file beside it, for root as well.
namespace {
enum class WriteFailure { read_only_directory, full_disk };

struct FailedWrite {
  const char* name;
  WriteFailure failure;
  const char* reason;
};

void PrintTo(const FailedWrite& c, std::ostream* os) {
  *os << c.name;
}

class AFailedWrite : public LoanFileFixture, public testing::WithParamInterface<FailedWrite> {};
}  // namespace

TEST_P(AFailedWrite, LeavesTheOldFileWhole) {
  const auto path = dir / "loan.json";
  std::ofstream(path) << GOOD;
  std::string why;
  if (GetParam().failure == WriteFailure::read_only_directory) {
    const ActingAsAnotherUser user(dir.path());
    ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
    why = write_file_atomically(path.string(), GOOD + GOOD);
    chmod(dir.path().c_str(), 0700);
  } else {
    const FullDisk full;
    why = write_file_atomically(path.string(), GOOD + GOOD);
  }
  EXPECT_EQ(why, GetParam().reason);
  EXPECT_EQ(file_bytes(path), GOOD);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AFailedWrite,
    testing::Values(FailedWrite{"read_only_directory", WriteFailure::read_only_directory,
                                "Permission denied"},
                    FailedWrite{"full_disk", WriteFailure::full_disk, "File too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoanFileTest, AWriteReplacesTheFileAndKeepsItsPermissions) {
  const auto path = dir / "loan.json";
  std::ofstream(path) << GOOD;
  chmod(path.c_str(), 0640);
  EXPECT_EQ(write_file_atomically(path.string(), "new\n"), "");
  EXPECT_EQ(file_bytes(path), "new\n");
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(LoanFileTest, ASymlinkStaysASymlink) {
  std::filesystem::create_directory(dir / "real");
  const auto target = dir / "real" / "house.json";
  std::ofstream(target) << GOOD;
  const auto link = dir / "house.json";
  std::filesystem::create_symlink("real/house.json", link);
  EXPECT_EQ(write_file_atomically(link.string(), "new\n"), "");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), "real/house.json");
  EXPECT_EQ(file_bytes(target), "new\n");
}
