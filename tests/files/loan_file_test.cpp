// The loan file: what a read refuses and why, the atomic write, and the round
// trip of a loan through the file into a new program.
#include "files/loan_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/menu.h"
#include "engine/schedule.h"
#include "tests/support/scratch.h"
#include "tests/support/session.h"

namespace {
// A whole loan file as the program writes it; each bad case replaces one
// piece of it.
const std::string GOOD = R"({
  "format": "kestram8 loan",
  "version": 1,
  "borrower": "Oskar Brendelmeyer",
  "amount": "4000.00",
  "term": "3,2",
  "rate": "11.50",
  "compounding": "semi-annually",
  "payments": "monthly",
  "loan_date": "2027-01-23",
  "first_payment_date": "2027-02-23",
  "lender": "Bramblewick Loans Inc.",
  "calculation": {"count": 38, "first_cost": "37.45"},
  "reworks": [
    {"option": "R", "amount": "150", "start": "1", "length": 38},
    {"option": "B", "installment": 12, "amount": "1000.00", "entry": "add", "length": 38}
  ]
}
)";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("no " + from + " in the good file");
  return text.replace(at, from.size(), to);
}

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
    {"add_or_total", replaced(GOOD, "\"add\"", "\"more\""), "reworks[2].entry", "not add or total"},
    {"unknown_option", replaced(GOOD, "\"R\"", "\"Z\""), "reworks[1].option", "not R or B"},
    {"reworks_without_calculation",
     replaced(GOOD, "\"calculation\": {\"count\": 38, \"first_cost\": \"37.45\"},", ""), "reworks",
     "there is no calculation to rework"},
    {"first_cost_repaying_the_loan", replaced(GOOD, "\"37.45\"", "\"-5000\""), "calculation", ""},
};

// While it lives, no file may grow beyond a few bytes: a write fails as on
// a full disk, for root as well.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

// Every test leaves no loan file open for the tests after it.
class LoanFileTest : public testing::Test {
 protected:
  void TearDown() override {
    open_loan_file = OpenLoanFile{};
    after_recorded_run = nullptr;
  }
  ScratchDirectory dir;
};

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

TEST_F(LoanFileTest, AFailedWriteLeavesTheOldFileWhole) {
  const auto path = dir / "loan.json";
  std::ofstream(path) << GOOD;
  ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
  const std::string why = write_file_atomically(path.string(), "{}\n");
  chmod(dir.path().c_str(), 0700);
  if (geteuid() == 0) GTEST_SKIP() << "root writes in a read-only directory";
  EXPECT_EQ(why, "Permission denied");
  EXPECT_EQ(file_bytes(path), GOOD);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(LoanFileTest, AWriteOnAFullDiskLeavesTheOldFileWhole) {
  const auto path = dir / "loan.json";
  std::ofstream(path) << GOOD;
  std::string why;
  {
    const FullDisk full;
    why = write_file_atomically(path.string(), GOOD + GOOD);
  }
  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(file_bytes(path), GOOD);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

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

namespace {
// The schedule the program holds, row by row, every figure and date.
std::string schedule_rows() {
  std::string out;
  for (int k = 0; k <= schedule_length(); ++k) {
    const Installment& r = schedule.row(k);
    char line[256];
    std::snprintf(line, sizeof line, "%d %d/%d/%d %.17g %.17g %.17g %.17g %.17g %.17g\n", k,
                  r.due_month, r.due_day, r.due_year, r.amount, r.cost, r.cost_to_date,
                  r.principal_paid, r.principal_to_date, r.balance);
    out += line;
  }
  return out + "length " + std::to_string(schedule_length()) + "\n";
}

// Option P, the whole schedule, from the main menu.
std::string printed_job(Session& s) {
  s.keys({"p", key::ENTER, key::ENTER, key::ENTER}).run_routine([] { main_menu(); });
  return s.printed();
}

struct RoundTrip {
  const char* name;
  std::vector<std::string> keys;
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<RoundTrip> ROUND_TRIPS = {
    {"calculated_sample", {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER}},
    {"corrected_first_cost",
     {key::ENTER, "i", key::END, key::ENTER, "30", key::ENTER, key::ENTER, key::ENTER}},
    {"changed_rate",
     {key::ENTER, "i", key::DOWN, key::DOWN, key::DOWN, "9.25", key::ENTER, key::END, key::ENTER,
      key::ENTER, key::ENTER}},
    {"alternate_amount",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "r", "150", key::ENTER, "6",
      key::ENTER, key::ENTER}},
    {"balloon",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "b", "12", key::ENTER, "1000",
      key::ENTER, "a", "5", key::ENTER, "0", key::ENTER, key::ENTER, key::ENTER}},
    {"short_count_then_balloon_left_by_esc",
     {key::ENTER, "i", key::END, "5", key::ENTER, key::ENTER, key::ENTER, "b", "5", key::ENTER, "0",
      key::ENTER, key::ESC, "i", key::END, "12", key::ENTER, key::ENTER}},
};

class LoanFileRoundTrip : public LoanFileTest, public testing::WithParamInterface<RoundTrip> {};

Session& with_keys(Session& s, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) s.keys({k});
  return s;
}
}  // namespace

// Saved after every change, opened again in a new program: the same
// schedule to the cent and the same printer bytes; opened and left without
// a change, the file is not written again.
TEST_P(LoanFileRoundTrip, OpensToTheSameScheduleAndPrint) {
  const auto path = (dir / "house.json").string();
  ASSERT_EQ(open_loan(path).reason, "");
  Session first;
  with_keys(first, GetParam().keys).run();
  ASSERT_TRUE(std::filesystem::exists(path)) << first.dump();
  const std::string saved = file_bytes(path);
  const std::string rows = schedule_rows();
  const std::string job = printed_job(first);
  EXPECT_EQ(file_bytes(path), saved);  // printing changes nothing

  ASSERT_EQ(open_loan(path).reason, "");
  Session second;
  second.keys({key::ENTER}).run();
  EXPECT_EQ(schedule_rows(), rows);
  EXPECT_EQ(printed_job(second), job);
  EXPECT_EQ(file_bytes(path), saved);
  EXPECT_EQ(loan_file_text(current_loan()), saved);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LoanFileRoundTrip, testing::ValuesIn(ROUND_TRIPS),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file is created at the first change, not at start-up.
TEST_F(LoanFileTest, AMissingFileIsCreatedAtTheFirstChange) {
  const auto path = dir / "house.json";
  ASSERT_EQ(open_loan(path.string()).reason, "");
  Session s;
  s.keys({key::ENTER, "q"}).run();
  EXPECT_FALSE(std::filesystem::exists(path));
  s.keys({"i", key::END, key::ENTER, key::ENTER, key::ENTER}).run_routine([] { main_menu(); });
  EXPECT_TRUE(std::filesystem::exists(path)) << s.dump();
}

// A save that fails says so at the menu; the loan stays in memory and the
// next change tries again.
TEST_F(LoanFileTest, AFailedSaveIsToldAndTriedAgain) {
  const auto path = dir / "house.json";
  ASSERT_EQ(open_loan(path.string()).reason, "");
  Session s;
  {
    const FullDisk full;
    s.keys({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER}).run();
  }
  EXPECT_NE(s.row_trimmed(22).find("The loan file was not saved: File too large."),
            std::string::npos)
      << s.dump();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(schedule.schedule_ready);
  s.keys({"r", "150", key::ENTER, key::ENTER, key::ENTER}).run_routine([] { main_menu(); });
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_NE(file_bytes(path).find("\"option\": \"R\""), std::string::npos);
}

// X starts again from the file as last saved; I puts back the dates the
// file was opened with.
TEST_F(LoanFileTest, RestartAndOptionIComeBackToTheFile) {
  const auto path = dir / "house.json";
  std::ofstream(path) << GOOD;
  ASSERT_EQ(open_loan(path.string()).reason, "");
  Session s;
  s.keys({key::ENTER}).run();
  EXPECT_EQ(schedule.row(12).amount, 1150.0);
  EXPECT_EQ(loan_terms.loan_date(), "01-23-2027");
  // A new loan date, kept; then I again shows the opened one.
  s.keys({"i", key::DOWN, key::DOWN, key::DOWN, key::DOWN, key::DOWN, key::DOWN, "03-01-1999",
          key::ENTER, key::ESC})
      .run_routine([] { main_menu(); });
  EXPECT_EQ(loan_terms.loan_date(), "03-01-1999") << s.dump();
  EXPECT_NE(file_bytes(path).find("1999-03-01"), std::string::npos);
  s.keys({"i", key::ESC}).run_routine([] { main_menu(); });
  EXPECT_EQ(loan_terms.loan_date(), "01-23-2027");
  s.keys({"x", key::ENTER}).run_routine([] { main_menu(); });
  EXPECT_EQ(loan_terms.loan_date(), "01-23-2027");
  EXPECT_EQ(recorded_runs.size(), open_loan_file.saved->runs.size());
}
