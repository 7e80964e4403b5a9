// The loan file: what a read refuses and why, the atomic write, and the round
// trip of a loan through the file into a new program.
#include "files/loan_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/rate_change.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "files/atomic_file.h"
#include "files/exports.h"
#include "files/open_loan_file.h"
#include "files/read_back.h"
#include "terms/field_rules.h"
#include "tests/support/loan_files.h"
#include "tests/support/scratch.h"

namespace {
// The README's loan, 85,000 over 25 years at 11%, with a recast at 6.250%
// from installment 61, 5000 more paid at 100 and the payment kept at 13%
// from 241, which repays the loan at 283 of the 300: saved as the program
// writes it.
const std::string RATES = R"({
  "format": "kestram8 loan",
  "version": 1,
  "borrower": "Ann Example",
  "amount": "85000.00",
  "term": "25",
  "rate": "11",
  "compounding": "semi-annually",
  "payments": "monthly",
  "loan_date": "2027-01-23",
  "first_payment_date": "2027-02-23",
  "lender": "Example Bank",
  "calculation": {
    "count": 300
  },
  "reworks": [
    {
      "option": "rate",
      "start": 61,
      "rate": "6.250",
      "payment": "recast",
      "length": 300
    },
    {
      "option": "B",
      "installment": 100,
      "amount": "5000",
      "entry": "add",
      "length": 300
    },
    {
      "option": "rate",
      "start": 241,
      "rate": "13",
      "payment": "kept",
      "length": 300
    }
  ],
  "length": 300
}
)";

// The first rate change's entry in RATES.
const std::string FIRST_RATE =
    "\"start\": 61,\n      \"rate\": \"6.250\",\n      \"payment\": \"recast\"";

// Each bad case replaces one piece of the good file, or of RATES.

struct BadFile {
  // Becomes the test's name through the generator at the instantiation, so it holds letters,
  // digits and underscores only, and no two cases may share one: GoogleTest refuses both.
  const char* name;
  // The whole file as text, since the case is read from memory and not from disk.
  std::string text;
  // The field the refusal must name. Empty where the file as a whole is refused, as for bad JSON.
  // A rework is named by its place counted from 1, so reworks[1] is the first entry of the list.
  std::string field;
  // The exact reason. Left empty, it stands for a reason whose words are not fixed: the test then
  // asks just that there is one.
  std::string reason;
};

// GoogleTest finds this by the type's namespace. Without it a failing case would be printed as the
// raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

// Built from RATES and FIRST_RATE, which must stay above it, as constants of one file are set up
// in the order they are written. A case changes as little as it can, so that one rule alone
// refuses it. For "cut_short" 40 bytes are kept and the parser stops at byte 41, counted from 1,
// just past the end. For the recast beyond the terms, the start 310 lies within the 334
// installments then held, so it is the terms' 300 that refuses it and not the end of the schedule.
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
     "the schedule has 38 installments, not 700"},
    {"add_or_total", replaced(GOOD, "\"add\"", "\"more\""), "reworks[2].entry", "not add or total"},
    // What the screens could not have made.
    {"first_cost_with_an_exponent", replaced(GOOD, "\"37.45\"", "\"1e3\""),
     "calculation.first_cost", "not what the prompt takes: at most 7 characters of a number"},
    {"first_cost_of_eight_characters", replaced(GOOD, "\"37.45\"", "\"12345678\""),
     "calculation.first_cost", "not what the prompt takes: at most 7 characters of a number"},
    {"start_with_an_exponent", replaced(GOOD, "\"start\": \"1\"", "\"start\": \"1e1\""),
     "reworks[1].start", "not what the prompt takes: at most 3 characters of a number"},
    {"alternate_amount_below_one", replaced(GOOD, "\"150\"", "\"0.5\""), "reworks[1].amount",
     "option R takes N or 0 for none, an amount from a digit 1 to 9 on, or a negative one"},
    {"first_cost_of_a_range_after_installment_1",
     replaced(GOOD, "\"start\": \"1\"", "\"start\": \"6\", \"first_cost\": \"30\""),
     "reworks[1].first_cost", "option R asks for it only from installment 1"},
    {"zero_payment_added", replaced(GOOD, "\"1000.00\"", "\"0\""), "reworks[2].entry",
     "an amount of 0 is a zero payment, made as the total"},
    {"rework_on_a_longer_schedule", replaced(GOOD, "\"length\": 38}", "\"length\": 99}"),
     "reworks[1].length", "the schedule has 38 installments, not 99"},
    {"calculation_given_back_another_length",
     replaced(GOOD, "\"first_cost\": \"37.45\"}", "\"first_cost\": \"37.45\", \"length\": 30}"),
     "calculation.length", "the schedule has 38 installments, not 30"},
    {"unknown_option", replaced(GOOD, "\"R\"", "\"Z\""), "reworks[1].option",
     "unknown option \"Z\": not R, B, rate or calculation"},
    // Nothing in a file is dropped unread, nor read twice.
    {"unknown_key", replaced(GOOD, "\"version\": 1,", "\"version\": 1, \"colour\": \"red\","),
     "colour", "unknown key"},
    {"id_outside_a_batch", replaced(GOOD, "\"version\": 1,", "\"version\": 1, \"id\": 7,"), "id",
     "unknown key"},
    {"unknown_key_in_a_rework",
     replaced(GOOD, "\"entry\": \"add\"", "\"entry\": \"add\", \"note\": 1"), "reworks[2].note",
     "unknown key"},
    {"key_of_another_option",
     replaced(GOOD, "\"start\": \"1\"", "\"start\": \"1\", \"entry\": \"add\""), "reworks[1].entry",
     "unknown key"},
    // A key that is no plain word is named by its JSON text, which a
    // terminal shows as it stands.
    {"empty_key", replaced(GOOD, "\"version\": 1,", "\"version\": 1, \"\": 1,"), "\"\"",
     "unknown key"},
    {"key_with_an_escape", replaced(GOOD, "\"version\": 1,", "\"version\": 1, \"\\u001b[2J\": 1,"),
     "\"\\u001b[2J\"", "unknown key"},
    {"amount_given_twice",
     replaced(GOOD, "\"amount\": \"4000.00\",",
              "\"amount\": \"4000.00\", \"amount\": \"5000.00\","),
     "amount", "given twice"},
    {"amount_given_twice_in_a_rework",
     replaced(GOOD, "\"amount\": \"1000.00\",", "\"amount\": \"1000.00\", \"amount\": \"9\","),
     "reworks[2].amount", "given twice"},
    {"count_given_twice", replaced(GOOD, "\"count\": 38,", "\"count\": 38, \"count\": 30,"),
     "calculation.count", "given twice"},
    {"reworks_without_calculation",
     replaced(GOOD, "\"calculation\": {\"count\": 38, \"first_cost\": \"37.45\"},", ""), "reworks",
     "there is no calculation to rework"},
    {"first_cost_repaying_the_loan", replaced(GOOD, "\"37.45\"", "\"-5000\""), "calculation", ""},
    // A rate change is read with the rules of its prompts, and refused where
    // its operation refuses it, naming the entry.
    {"rate_change_payment_neither", replaced(RATES, "\"recast\"", "\"fixed\""),
     "reworks[1].payment", "not recast or kept"},
    {"rate_with_a_sign_after", replaced(RATES, "\"6.250\"", "\"6.25%\""), "reworks[1].rate",
     "not what the prompt takes: at most 7 characters of a number"},
    {"rate_of_eight_characters", replaced(RATES, "\"6.250\"", "\"6.250000\""), "reworks[1].rate",
     "not what the prompt takes: at most 7 characters of a number"},
    {"rate_empty", replaced(RATES, "\"6.250\"", "\"\""), "reworks[1].rate",
     "not what the prompt takes: at most 7 characters of a number"},
    {"rate_as_a_number", replaced(RATES, "\"6.250\"", "6.25"), "reworks[1].rate", "not a text"},
    {"rate_change_start_as_a_text", replaced(RATES, "\"start\": 61", "\"start\": \"61\""),
     "reworks[1].start", "not a whole number"},
    {"rate_change_payment_missing", replaced(RATES, ",\n      \"payment\": \"recast\"", ""),
     "reworks[1].payment", "missing"},
    {"rate_change_with_a_key_of_another_option",
     replaced(RATES, FIRST_RATE, FIRST_RATE + ", \"entry\": \"add\""), "reworks[1].entry",
     "unknown key"},
    {"rate_change_start_beyond_the_schedule", replaced(RATES, "\"start\": 61", "\"start\": 301"),
     "reworks[1]", "Type a payment number from 1 to 300."},
    {"rate_below_zero", replaced(RATES, "\"6.250\"", "\"-6.25\""), "reworks[1]",
     "The rate must be 0% or more."},
    // Kept at 11.5% from 61 the schedule runs to 334, past the terms' 300.
    {"rate_change_recast_beyond_the_terms",
     replaced(RATES.substr(0, RATES.find("    {\n      \"option\": \"B\"")),
              "\"6.250\",\n      \"payment\": \"recast\"", "\"11.5\", \"payment\": \"kept\"") +
         R"({"option": "rate", "start": 310, "rate": "6", "payment": "recast", "length": 334}]})",
     "reworks[2]",
     "The terms call for 300 payments: a recast starts by payment 300, or keep the payment."},
    {"rate_change_length_of_another_schedule",
     replaced(RATES, "],\n  \"length\": 300", "],\n  \"length\": 330"), "length",
     "the schedule has 300 installments, not 330"},
};

using LoanFileTest = LoanFileFixture;

// Needs no scratch directory, because the texts are read from memory.
class BadLoanFile : public testing::TestWithParam<BadFile> {};
}  // namespace

// The good file must itself open, or the bad cases would prove nothing: each could be refused for
// a fault it shares with GOOD instead of for its own.
TEST(GoodLoanFile, ReadsAndReplaysItsRuns) {
  Loan loan;
  const LoanFileRead read = read_loan_file_text(GOOD, loan);
  // Stops here on a refusal, since the lines below look into read.loan.
  ASSERT_TRUE(read.loan) << read.field << ": " << read.reason;
  EXPECT_EQ(read.loan->texts[TERM_YEARS], loan.terms.term_years());
  // The file holds 2027-01-23. The texts are in the form of the terms screen, month first.
  EXPECT_EQ(read.loan->texts[LOAN_DATE], "01-23-2027");
  // The file's word "semi-annually" turned into the number of compoundings a year.
  EXPECT_EQ(read.loan->texts[COMPOUNDS_PER_YEAR], "2");
  // The calculation counts as a run too: one calculation and two reworks.
  EXPECT_EQ(read.loan->runs.size(), 3u);
  // The calculation's first_cost is in the row, so the run was done again and not merely read.
  EXPECT_EQ(loan.schedule.row(1).cost, 37.45);
  // Shows that the reworks ran in order, one on top of the other: option R sets 150 from
  // installment 1, then the balloon adds 1000 at installment 12, and 150 + 1000 = 1150.
  EXPECT_EQ(loan.schedule.row(12).amount, 1150.0);
  // The replay records the runs in the loan as well, and once each: a count of 6 here would mean
  // that they were recorded both on reading and on replaying.
  EXPECT_EQ(loan.recorded_runs.size(), 3u);
}

TEST_P(BadLoanFile, IsRefusedWithTheFieldAndTheReason) {
  const BadFile& c = GetParam();
  Loan loan;
  const LoanFileRead read = read_loan_file_text(c.text, loan);
  EXPECT_FALSE(read.loan);
  EXPECT_EQ(read.field, c.field);
  // An empty reason in the table asks for some refusal text, whatever its words.
  if (c.reason.empty()) {
    EXPECT_NE(read.reason, "");
  } else {
    EXPECT_EQ(read.reason, c.reason);
  }
}

// The name function puts the case's name in the test's name, so one case can be run alone with a
// filter.
INSTANTIATE_TEST_SUITE_P(Files, BadLoanFile, testing::ValuesIn(BAD_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

// The schedule's length a file gives is the one the program holds after
// opening it: a calculation's count cut short, or the terms' count when the
// terms screen was shown after the runs, beyond the table if they ask so.
TEST(LoanFileLength, IsHeldAfterOpening) {
  // The length is what schedule_length must give once the file is open, whether the file states it
  // or leaves it out.
  struct Case {
    const char* name;
    std::string text;
    long length;
  };
  // The reworks made on a schedule of |length| installments.
  const auto reworked_at = [](std::string text, const std::string& length) {
    // GOOD has two reworks with a length of their own, so one pass is made for each. An entry
    // already rewritten no longer matches the searched text, and the second pass goes on to the
    // other. If one kept 38, the file would be refused for that entry's length.
    for (int rework = 0; rework < 2; ++rework) {
      text = replaced(text, "\"length\": 38}", "\"length\": " + length + " }");
    }
    return text;
  };
  // The calculation covers 31 installments, and both reworks must say 31, the length they were
  // made on. The terms ask for far more: 31 years and 2 months are 374 months, and 374 × 52 / 12
  // is 1620.67, so 1620 whole weekly payments.
  const std::string weekly_over_31_years = reworked_at(
      replaced(replaced(replaced(GOOD, "\"3,2\"", "\"31,2\""), "\"monthly\"", "\"weekly\""),
               "\"count\": 38, \"first_cost\": \"37.45\"", "\"count\": 31"),
      "31");
  // GOOD gives no length of its own, and the terms' 38 then holds (3 years and 2 months, monthly).
  // The other two add the key after the reworks: 20 repeats the calculation's count, while 1620 is
  // the terms' count although the runs were made on 31.
  const Case cases[] = {
      {"the terms' count", GOOD, 38},
      {"a count cut short",
       replaced(reworked_at(replaced(GOOD, "\"count\": 38", "\"count\": 20"), "20"), "  ]\n}",
                "  ],\n  \"length\": 20\n}"),
       20},
      {"the terms' count beyond the table",
       replaced(weekly_over_31_years, "  ]\n}", "  ],\n  \"length\": 1620\n}"), 1620},
  };
  for (const Case& c : cases) {
    Loan loan;
    const LoanFileRead read = read_loan_file_text(c.text, loan);
    ASSERT_TRUE(read.loan) << c.name << ": " << read.field << ": " << read.reason;
    EXPECT_EQ(schedule_length(loan), c.length) << c.name;
  }
}

// The README's example is a loan file that opens.
TEST(ReadmeExample, Opens) {
  // Read from the source tree, so a change to the README's example is tested without a copy to
  // keep in step.
  const std::string readme = file_bytes(std::string(KESTRAM8_SOURCE_DIR) + "/README.md");
  // The first JSON block of the README is the one tested: a new block put before it would be taken
  // instead.
  const std::size_t start = readme.find("```json\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = readme.find("```\n", start + 8);
  Loan loan;
  // The opening fence with its line break is 8 characters long. Skipping them at the start and
  // taking them off the length leaves the text between the two fences.
  const LoanFileRead read = read_loan_file_text(readme.substr(start + 8, end - start - 8), loan);
  EXPECT_TRUE(read.loan) << read.field << ": " << read.reason;
  // Ties the example to its three runs: one that lost its calculation or a rework would still
  // open, but would no longer show what the README describes.
  EXPECT_EQ(loan.recorded_runs.size(), 3u);
}

TEST_F(LoanFileTest, AFileOverOneMebibyteIsRefusedUnread) {
  const auto path = dir / "big.json";
  // The padding alone is as long as the limit, so GOOD in front of it takes the file over. Spaces
  // after the closing brace are valid JSON, which leaves the size as the one ground for a refusal.
  std::ofstream(path) << GOOD << std::string(MAX_LOAN_FILE_BYTES, ' ');
  const LoanFileRead read = open_loan(path.string());
  // No field is named, because nothing inside the file was looked at.
  EXPECT_EQ(read.field, "");
  EXPECT_EQ(read.reason, "larger than 1 MiB");
}

TEST_F(LoanFileTest, AMissingFileOpensEmpty) {
  const LoanFileRead read = open_loan((dir / "new.json").string());
  EXPECT_EQ(read.reason, "");
  // An empty reason alone would not tell a new file from one that was read: this flag does.
  EXPECT_FALSE(open_loan_file.saved);
  // Opening must leave the disk as it was, so that a name typed by mistake makes no file.
  EXPECT_FALSE(std::filesystem::exists(dir / "new.json"));
}

// A write that fails, in a read-only directory or on a full disk, leaves
// the old file as it was and no temporary file beside it, for root as well.
namespace {
// The two failures strike at different steps: a read-only directory stops the new file from being
// made beside the old one, a full disk stops its text from being written.
enum class WriteFailure { read_only_directory, full_disk };

struct FailedWrite {
  const char* name;
  WriteFailure failure;
  const char* reason;
};

void PrintTo(const FailedWrite& c, std::ostream* os) {
  *os << c.name;
}

// The fixture already is a GoogleTest test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in the test base class a second time.
class AFailedWrite : public LoanFileFixture, public testing::WithParamInterface<FailedWrite> {};
}  // namespace

TEST_P(AFailedWrite, LeavesTheOldFileWhole) {
  const auto path = dir / "loan.json";
  std::ofstream(path) << GOOD;
  std::string why;
  if (GetParam().failure == WriteFailure::read_only_directory) {
    // Root is not held back by permission bits, so the write has to be made as another user for
    // the directory's mode to count.
    const ActingAsAnotherUser user(dir.path());
    // 0500 lets the user list and enter the directory but make no entry in it. The file's own mode
    // does not matter here, as an atomic write replaces the directory's entry.
    ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
    why = write_file_atomically(path.string(), GOOD + GOOD);
    // Given back while the other user is still in effect, and before the directory is listed below
    // and cleared away.
    chmod(dir.path().c_str(), 0700);
  } else {
    // Kept in a block with the write alone, so that the failure it brings about is over before the
    // checks read the file.
    const FullDisk full;
    // Twice the old text: were the old file written in place or cut short, the comparison below
    // would show it.
    why = write_file_atomically(path.string(), GOOD + GOOD);
  }
  EXPECT_EQ(why, GetParam().reason);
  EXPECT_EQ(file_bytes(path), GOOD);
  // One entry, loan.json itself. A temporary file left behind would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The reasons are the system's own error texts. "File too large" is what a write past a file size
// limit gives (EFBIG), which is how the full disk shows itself here, and not the "No space left on
// device" of a disk that is really full.
INSTANTIATE_TEST_SUITE_P(
    Ways, AFailedWrite,
    testing::Values(FailedWrite{"read_only_directory", WriteFailure::read_only_directory,
                                "Permission denied"},
                    FailedWrite{"full_disk", WriteFailure::full_disk, "File too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoanFileTest, AWriteReplacesTheFileAndKeepsItsPermissions) {
  const auto path = dir / "loan.json";
  std::ofstream(path) << GOOD;
  // Set outright, since the mode of a file just made depends on the umask. 0640 is the owner's
  // read and write and the group's read, the three bits expected below.
  chmod(path.c_str(), 0640);
  EXPECT_EQ(write_file_atomically(path.string(), "new\n"), "");
  EXPECT_EQ(file_bytes(path), "new\n");
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A rename onto the link's own name would put a regular file in the link's place and leave the
// target with the old text. The write has to follow the link first.
TEST_F(LoanFileTest, ASymlinkStaysASymlink) {
  std::filesystem::create_directory(dir / "real");
  const auto target = dir / "real" / "house.json";
  std::ofstream(target) << GOOD;
  const auto link = dir / "house.json";
  // A relative link is resolved from the directory that holds it, not from the one the test runs
  // in, so a write that used the link's text as it stands would miss the target.
  std::filesystem::create_symlink("real/house.json", link);
  EXPECT_EQ(write_file_atomically(link.string(), "new\n"), "");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // The link's text must still be the relative one, not the full path that the write worked out.
  EXPECT_EQ(std::filesystem::read_symlink(link), "real/house.json");
  EXPECT_EQ(file_bytes(target), "new\n");
}

// Every date the terms screen keeps opens as it was kept: one in digits is
// saved as ISO 8601, any other text the screen keeps (typed 1-31-2027, it
// keeps 1--31-2027) as that text.
TEST(LoanFileDates, OpenAsTheTermsScreenKeptThem) {
  struct Case {
    const char* typed;
    const char* in_file;
  };
  // In the second case the typed text is read as month 01, day 31, year 0131, and is saved with
  // the year first. In the last one the sign in the year keeps it from being all digits, so it
  // goes into the file unchanged.
  const Case cases[] = {
      {"01-31-2027", "2027-01-31"}, {"0131x0131", "0131-01-31"},  {"1-31-2027", "1--31-2027"},
      {" 1-31-2027", " 1-31-2027"}, {"01-31-+131", "01-31-+131"},
  };
  LoanTerms sample;
  load_sample_loan(sample);
  sample.lender_name() = "Bramblewick Loans Inc.";
  for (const Case& c : cases) {
    // Puts the typed text through the field's own rules. What is saved and compared is the text
    // they give back, which can differ from the one typed.
    const FieldEntry entry = field_from_entry(LOAN_DATE, c.typed);
    ASSERT_EQ(entry.reason, "") << c.typed;
    LoanFile loan;
    loan.texts = sample.texts();
    // One text in both date fields, so that each of them is tried with every form.
    loan.texts[LOAN_DATE] = loan.texts[FIRST_PAYMENT_DATE] = entry.text;
    const std::string text = loan_file_text(loan);
    // The file's text is checked as well as the round trip: a writer and a reader that shared the
    // same wrong form would pass the round trip alone.
    EXPECT_NE(text.find("\"loan_date\": \"" + std::string(c.in_file) + "\""), std::string::npos)
        << text;
    Loan held;
    const LoanFileRead read = read_loan_file_text(text, held);
    ASSERT_TRUE(read.loan) << c.typed << ": " << read.field << ": " << read.reason;
    EXPECT_EQ(read.loan->texts[LOAN_DATE], entry.text);
    EXPECT_EQ(read.loan->texts[FIRST_PAYMENT_DATE], entry.text);
  }
}

// Terms that End refuses open as they were saved. With a schedule
// calculated before them, every export gives it, to the installment that
// repays the loan, as D shows it; the print job is refused as P refuses
// it. Without one, an export is refused with the field and its reason.
TEST(TermsThatCannotBeCalculated, ExportTheScheduleHeldOrNameTheField) {
  // The calculation now carries the terms it was made with, equal to the file's own. They let the
  // schedule be worked out again when the terms outside it no longer can be.
  const std::string with_terms = replaced(GOOD, "\"calculation\": {", R"("calculation": {"terms": {
  "borrower": "Oskar Brendelmeyer", "amount": "4000.00", "term": "3,2", "rate": "11.50",
  "compounding": "semi-annually", "payments": "monthly", "loan_date": "2027-01-23",
  "first_payment_date": "2027-02-23", "lender": "Bramblewick Loans Inc."}, )");
  // Changes the term of the file and leaves the one inside the calculation at 3,2. The length is
  // then the new terms' count, -5 × 12 = -60 monthly payments, and the file has to state it as
  // such.
  const std::string negative =
      replaced(replaced(with_terms, "\"3,2\"", "\"-5\""), "  ]\n}", "  ],\n  \"length\": -60\n}");
  // Each export from the loan as read, as each command reads the file anew.
  const auto exported = [](const std::string& file, ExportKind kind, std::string& text) {
    Loan loan;
    // The text is read into the loan first, and ready_loan then works on that same loan. A refused
    // read is passed on with its field and reason.
    const LoanFileRead ready = ready_loan(loan, read_loan_file_text(file, loan));
    if (!ready.loan) return ready.field + ": " + ready.reason;
    Output out;
    // A refusal can also come from the export itself, and is returned in the same way, so the
    // caller compares one string for both.
    const std::string why =
        export_loan(out, {kind, ExportFormat::csv, 80, {}}, loan, *ready.loan, "");
    text = out.written();
    return why;
  };
  for (const ExportKind kind : {ExportKind::schedule, ExportKind::year_end, ExportKind::summary}) {
    std::string as_calculated;
    std::string text;
    // Must succeed first, or the comparison below could hold between two empty texts.
    ASSERT_EQ(exported(with_terms, kind, as_calculated), "");
    EXPECT_EQ(exported(negative, kind, text), "");
    EXPECT_EQ(text, as_calculated);
  }
  std::string text;
  // The print job needs terms that can be calculated, so it is refused where the three exports
  // above are not.
  EXPECT_EQ(exported(negative, ExportKind::print, text),
            "term: The term must be above 0: years (4.5), years,months (3,2) or months (180*).");

  struct Case {
    const char* from;
    const char* to;
    const char* field;
    const char* reason;
  };
  const Case terms_only[] = {
      {"\"4000.00\"", "\"0\"", "amount", "The mortgage amount must be above 0."},
      {"\"11.50\"", "\"-5\"", "rate", "The rate must be 0% or more."},
      {"\"3,2\"", "\"0\"", "term",
       "The term must be above 0: years (4.5), years,months (3,2) or months (180*)."},
  };
  // Cut before the comma that leads to the calculation, then closed again. The reworks follow the
  // calculation in GOOD, so they go with it, and no schedule is held.
  const std::string no_runs = GOOD.substr(0, GOOD.find(",\n  \"calculation\"")) + "\n}\n";
  for (const Case& c : terms_only) {
    Loan loan;
    const LoanFileRead read = read_loan_file_text(replaced(no_runs, c.from, c.to), loan);
    // Reading accepts these terms: the refusal belongs to the next step, which needs a schedule.
    ASSERT_TRUE(read.loan) << c.field << ": " << read.reason;
    const LoanFileRead ready = ready_loan(loan, read);
    EXPECT_FALSE(ready.loan);
    EXPECT_EQ(ready.field, c.field);
    EXPECT_EQ(ready.reason, c.reason);
  }
}

// A figure in the file reads as its prompt reads it. The shortest text of
// the figure, which files saved before held ("1e-06"), still reads where the
// prompt could have typed the figure; otherwise the prompt's own reading
// stands (at R's prompt of any characters, 1e3 reads as 1).
TEST(LoanFileFigures, ReadAsTheirPromptsReadThem) {
  struct Case {
    const char* from;
    const char* to;
    double first_cost;
    double alternate;
  };
  // 1e-06 can be typed as .000001, which just fits the 7 characters of the first cost's prompt, so
  // it keeps its value. N stands for no alternate amount and reads as 0. Each case changes one of
  // the two figures, and the other must stay at GOOD's 37.45 or 150.
  const Case cases[] = {
      {"\"37.45\"", "\"1e-06\"", 1e-06, 150}, {"\"37.45\"", "\"37.450\"", 37.45, 150},
      {"\"37.45\"", "\"-.5\"", -0.5, 150},    {"\"150\"", "\"N\"", 37.45, 0},
      {"\"150\"", "\"1e3\"", 37.45, 1},       {"\"150\"", "\"-1e-07\"", 37.45, -1e-07},
  };
  for (const Case& c : cases) {
    Loan loan;
    const LoanFileRead read = read_loan_file_text(replaced(GOOD, c.from, c.to), loan);
    ASSERT_TRUE(read.loan) << c.to << ": " << read.field << ": " << read.reason;
    // Run 0 is the calculation, which holds the first cost, and run 1 is option R, which holds the
    // alternate amount.
    EXPECT_EQ(read.loan->runs[0].first_cost, c.first_cost) << c.to;
    EXPECT_EQ(read.loan->runs[1].alternate_amount, c.alternate) << c.to;
  }
}

// Rate changes are kept among the reworks in order and done again through
// the same operation: the file opens to the same rows and rates, and saves
// to the same bytes.
TEST(LoanFileRates, OpenToTheSameRatesAndRows) {
  // Made by the operations themselves, with just the terms taken from RATES, so that the file's
  // text is compared with a loan that did not come from its runs.
  Loan made;
  LoanFile terms_only;
  const std::size_t runs = RATES.find("  \"calculation\"");
  Loan read_terms;
  // The two characters before the found place are the comma and the line break after the lender.
  // Both are dropped, and the brace closes the object.
  const LoanFileRead terms = read_loan_file_text(RATES.substr(0, runs - 2) + "}", read_terms);
  ASSERT_TRUE(terms.loan) << terms.field << ": " << terms.reason;
  terms_only.texts = terms.loan->texts;
  ASSERT_EQ(load_loan(made, terms_only).reason, "");
  ASSERT_TRUE(calculate_installments(made, {300, {}}).done());
  // The last value picks the payment: true is "recast" in the file and false, as in the change at
  // 241, is "kept". The rate is passed as text, which is why the file has "6.250" and not 6.25.
  ASSERT_TRUE(apply_rate_change(made, {61, "6.250", true}).done());
  ASSERT_TRUE(apply_balloon_entry(made, {100, 5000, false}).done());
  ASSERT_TRUE(apply_rate_change(made, {241, "13", false}).done());
  EXPECT_EQ(made.schedule.final_installment(300), 283);
  const std::string text = loan_file_text(current_loan(made));
  // Compared byte for byte, so the order of the keys, the indentation and the figures' own digits
  // are all held fixed.
  EXPECT_EQ(text, RATES);
  EXPECT_EQ(saved_text_reopens(text, made), "");

  Loan opened;
  const LoanFileRead read = read_loan_file_text(text, opened);
  ASSERT_TRUE(read.loan) << read.field << ": " << read.reason;
  // The calculation and three reworks, which makes runs[3] the change at 241.
  ASSERT_EQ(read.loan->runs.size(), 4u);
  EXPECT_EQ(read.loan->runs[3].kind, RecordedRun::Kind::rate_change);
  EXPECT_EQ(read.loan->runs[3].rate_change, (RateChange{241, "13", false}));
  EXPECT_EQ(rate_changes(opened), rate_changes(made));
  // Goes through the whole table and not just to installment 283, so a row left different after
  // the loan is repaid is found too.
  for (int k = 0; k < SCHEDULE_ROWS; ++k) {
    EXPECT_TRUE(same_bits(opened.schedule.row(k), made.schedule.row(k))) << k;
  }
  // A second save gives the same bytes, so opening and saving again does not let a file drift.
  EXPECT_EQ(loan_file_text(current_loan(opened)), text);
}
