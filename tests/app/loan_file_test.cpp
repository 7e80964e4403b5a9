// A loan file kept by the whole program: saved after every change, opened
// again in a new program to the same schedule and print, a missing file
// created at the first change, a failed save told, and X and I coming back
// to the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/menu.h"
#include "app/start_screen.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "files/open_loan_file.h"
#include "tests/support/loan_files.h"
#include "tests/support/round_trip.h"
#include "tests/support/scratch.h"
#include "tests/support/session.h"

namespace {
using LoanFileSession = LoanFileFixture;
}  // namespace

namespace {
// Option P, the whole schedule, from the main menu.
std::string printed_job(Session& s) {
  s.keys({"p", key::ENTER, key::ENTER, key::ENTER}).run_routine([] { main_menu(); });
  return s.printed();
}

struct RoundTrip {
  const char* name;
  std::vector<std::string> keys;
  // A piece of the saved file that shows the change was kept.
  std::string kept;
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<RoundTrip> ROUND_TRIPS = {
    {"calculated_sample",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER},
     "\"count\": 36\n"},
    {"corrected_first_cost",
     {key::ENTER, "i", key::END, key::ENTER, "30", key::ENTER, key::ENTER, key::ENTER},
     "\"first_cost\": \"30\"\n  }"},
    {"changed_rate",
     {key::ENTER, "i", key::DOWN, key::DOWN, key::DOWN, "9.25", key::ENTER, key::END, key::ENTER,
      key::ENTER, key::ENTER},
     "\"rate\": \"9.25\""},
    {"alternate_amount",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "r", "150", key::ENTER, "6",
      key::ENTER, key::ENTER},
     "\"start\": \"6\""},
    {"alternate_amount_from_one_with_a_corrected_cost",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "r", "150", key::ENTER,
      key::ENTER, "30", key::ENTER, key::ENTER, key::ENTER},
     "\"start\": \"1\",\n      \"first_cost\": \"30\""},
    {"balloon",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "b", "12", key::ENTER, "1000",
      key::ENTER, "a", "5", key::ENTER, "0", key::ENTER, key::ENTER, key::ENTER},
     "\"installment\": 5,\n      \"amount\": \"0\",\n      \"entry\": \"total\""},
    {"short_count_then_balloon_left_by_esc",
     {key::ENTER, "i", key::END, "5", key::ENTER, key::ENTER, key::ENTER, "b", "5", key::ENTER, "0",
      key::ENTER, key::ESC, "i", key::END, "12", key::ENTER, key::ENTER},
     "\"count\": 12,\n    \"length\": 36"},
    // Five installments calculated, then the terms screen shown and left:
    // the schedule is the terms' 36 installments long again.
    {"short_count_then_the_terms_shown",
     {key::ENTER, "i", key::END, "5", key::ENTER, key::ENTER, key::ENTER, "i", key::ESC},
     "\"length\": 36\n}"},
    // Twelve installments typed, the quick-scan shown: the schedule is 12
    // long after the terms are derived again on opening.
    {"short_count",
     {key::ENTER, "i", key::END, "12", key::ENTER, key::ENTER, key::ENTER},
     "\"length\": 12\n}"},
    // A term typed as years and months is stored as years to seven digits,
    // which the screen would not take typed: kept as an entry it takes.
    {"term_in_years_and_months",
     {key::ENTER, "i", key::DOWN, key::DOWN, "3,2", key::ENTER, key::END, key::ENTER, key::ENTER,
      key::ENTER},
     "\"term\": \"3,2\""},
    // Weekly payments for 30 years entered after the calculation and left by
    // ESC: the schedule's length is the terms' 1560, beyond the table.
    {"terms_count_beyond_the_table",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "i", key::DOWN, key::DOWN,
      "30", key::ENTER, key::DOWN, key::DOWN, "g", key::ESC},
     "\"length\": 1560\n}"},
    // Twelve calculated after all 36, then the terms shown: the schedule is
    // 36 long again, rows 13 to 36 still the first calculation's.
    {"shorter_calculation_after_a_longer_one",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "i", key::END, "12",
      key::ENTER, key::ENTER, key::ENTER, "i", key::ESC},
     "\"option\": \"calculation\",\n      \"count\": 12"},
    // Figures as typed: a millionth is kept as the prompt takes it, not as
    // 1e-06, which it could not have typed.
    {"first_cost_of_a_millionth",
     {key::ENTER, "i", key::END, key::ENTER, ".000001", key::ENTER, key::ENTER, key::ENTER},
     "\"first_cost\": \".000001\""},
    {"alternate_amount_of_nine_characters",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "r", "-.0000001", key::ENTER,
      key::ENTER, key::ENTER, key::ENTER},
     "\"amount\": \"-.0000001\""},
    // A loan date typed without its leading zero: the terms screen keeps
    // 1--31-2027, which the file keeps as it stands.
    {"loan_date_typed_without_its_zero",
     {key::ENTER, "i", key::DOWN, key::DOWN, key::DOWN, key::DOWN, key::DOWN, key::DOWN,
      "1-31-2027", key::ENTER, key::END, key::ENTER, key::ENTER, key::ENTER},
     "\"loan_date\": \"1--31-2027\""},
    // Terms that End refuses (-5 years at -200%), entered after the
    // calculation and left by ESC: the schedule calculated stays, its
    // length the terms' count, below the table.
    {"terms_without_value_after_the_calculation",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "i", key::DOWN, key::DOWN,
      "-5", key::ENTER, "-200", key::ENTER, key::ESC},
     "\"length\": -60\n}"},
    // A term of 900 months entered after the calculation, End, and ESC at
    // the count: End has cut the schedule's length to the table's 600.
    {"terms_beyond_the_table_left_at_the_count",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "i", key::DOWN, key::DOWN,
      "900*", key::ENTER, key::END, key::ESC},
     "\"length\": 600\n}"},
    // Calculations of 36, then 2, then 5: each worked from the terms' 36
    // (the terms screen derives them before every calculation), not from
    // the 2 the one before it left.
    {"calculations_of_36_then_2_then_5",
     {key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "i", key::END, "2", key::ENTER,
      key::ENTER, key::ENTER, "i", key::END, "5", key::ENTER, key::ENTER, key::ENTER},
     "\"option\": \"calculation\",\n      \"count\": 5"},
    // The rate changed after the calculation, left by ESC with no new one,
    // then a B entry: the calculation keeps the terms it worked from, and
    // the B entry the rate it was made with.
    {"rate_changed_after_the_calculation_then_balloon",
     {key::ENTER, "i",        key::END,  key::ENTER, key::ENTER, key::ENTER, "i",
      key::DOWN,  key::DOWN,  key::DOWN, "9.25",     key::ENTER, key::ESC,   "b",
      "12",       key::ENTER, "1000",    key::ENTER, "a",        key::ESC},
     "\"calculation\": {\n    \"terms\": {"},
};

class LoanFileRoundTrip : public LoanFileSession, public testing::WithParamInterface<RoundTrip> {};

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
  EXPECT_NE(saved.find(GetParam().kept), std::string::npos) << saved;
  const std::string rows = schedule_dump();
  const std::string job = printed_job(first);
  EXPECT_EQ(file_bytes(path), saved);  // printing changes nothing

  ASSERT_EQ(open_loan(path).reason, "");
  Session second;
  second.keys({key::ENTER}).run();
  EXPECT_EQ(schedule_dump(), rows);
  EXPECT_EQ(printed_job(second), job);
  EXPECT_EQ(file_bytes(path), saved);
  EXPECT_EQ(loan_file_text(current_loan(program_loan)), saved);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LoanFileRoundTrip, testing::ValuesIn(ROUND_TRIPS),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file is created at the first change, not at start-up.
TEST_F(LoanFileSession, AMissingFileIsCreatedAtTheFirstChange) {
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
TEST_F(LoanFileSession, AFailedSaveIsToldAndTriedAgain) {
  const auto path = dir / "house.json";
  ASSERT_EQ(open_loan(path.string()).reason, "");
  Session s;
  {
    const FullDisk full;
    // Nor can the round trip write its file on a full disk.
    s.round_trip(false).keys({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER}).run();
  }
  EXPECT_NE(s.row_trimmed(22).find("The loan file was not saved: File too large."),
            std::string::npos)
      << s.dump();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(schedule.schedule_ready);
  s.round_trip(true).keys({"r", "150", key::ENTER, key::ENTER, key::ENTER}).run_routine([] {
    main_menu();
  });
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_NE(file_bytes(path).find("\"option\": \"R\""), std::string::npos);
}

// X starts again from the file as last saved; I puts back the dates the
// file holds now: the ones last saved, not the ones it was opened with.
TEST_F(LoanFileSession, RestartAndOptionIComeBackToTheFile) {
  const auto path = dir / "house.json";
  std::ofstream(path) << GOOD;
  ASSERT_EQ(open_loan(path.string()).reason, "");
  Session s;
  s.keys({key::ENTER}).run();
  EXPECT_EQ(schedule.row(12).amount, 1150.0);
  EXPECT_EQ(loan_terms.loan_date(), "01-23-2027");
  // New dates, saved; I again and ESC keeps them, and saves nothing.
  s.keys({"i", key::DOWN, key::DOWN, key::DOWN, key::DOWN, key::DOWN, key::DOWN, "03-01-1999",
          key::ENTER, "04-01-1999", key::ENTER, key::ESC})
      .run_routine([] { main_menu(); });
  const std::string saved = file_bytes(path);
  EXPECT_NE(saved.find("\"loan_date\": \"1999-03-01\""), std::string::npos) << s.dump();
  EXPECT_NE(saved.find("\"first_payment_date\": \"1999-04-01\""), std::string::npos);
  s.keys({"i", key::ESC}).run_routine([] { main_menu(); });
  EXPECT_EQ(loan_terms.loan_date(), "03-01-1999");
  EXPECT_EQ(loan_terms.first_payment_date(), "04-01-1999");
  EXPECT_EQ(file_bytes(path), saved);
  s.keys({"x", key::ENTER, "i", key::ESC}).run_routine([] { main_menu(); });
  EXPECT_EQ(loan_terms.loan_date(), "03-01-1999");
  EXPECT_EQ(file_bytes(path), saved);
  EXPECT_EQ(program_loan.recorded_runs.size(), open_loan_file.saved->runs.size());
}

// A file created by the program (missing when it started): after X, I
// shows the dates it was created with, and ESC saves what opens again.
TEST_F(LoanFileSession, AfterRestartOptionIShowsTheDatesOfAFileCreatedHere) {
  const auto path = dir / "n.json";
  ASSERT_EQ(open_loan(path.string()).reason, "");
  Session s;
  s.keys({key::ENTER, "i", "Ann", key::ENTER, key::ESC}).run();
  const std::string created = file_bytes(path);
  ASSERT_NE(created.find("\"borrower\": \"Ann\""), std::string::npos) << s.dump();
  s.keys({"x", key::ENTER, "i", key::ESC}).run_routine([] { main_menu(); });
  EXPECT_EQ(loan_terms.loan_date(), "03-07-1992") << s.dump();
  EXPECT_EQ(loan_terms.first_payment_date(), "04-07-1992");
  EXPECT_EQ(file_bytes(path), created);
  Loan reread;
  EXPECT_TRUE(read_loan_file(path.string(), reread).loan);
}

// Without a loan file the program keeps the record of its runs, for S to
// save, and writes no file: R and B are recorded after the calculation.
TEST(NoLoanFile, RecordsItsRunsAndWritesNothing) {
  const ScratchDirectory dir;
  Session s;
  {
    const InDirectory here(dir.path());
    s.round_trip(false)
        .keys({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "r", "150",
               key::ENTER, "6", key::ENTER, key::ENTER, "b", "12", key::ENTER, "1000", key::ENTER,
               "a", key::ESC})
        .run();
  }
  EXPECT_NE(schedule.row(12).amount, schedule.row(11).amount) << s.dump();
  std::vector<RecordedRun::Kind> kinds;
  for (const RecordedRun& run : program_loan.recorded_runs) kinds.push_back(run.kind);
  EXPECT_EQ(kinds, (std::vector<RecordedRun::Kind>{RecordedRun::Kind::calculation,
                                                   RecordedRun::Kind::alternate_amount,
                                                   RecordedRun::Kind::balloon_entry}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

namespace {
// The text on row |r|, without the blanks around it.
std::string note_on(const Session& s, int r) {
  const std::string row = s.row_trimmed(r);
  const std::size_t from = row.find_first_not_of(' ');
  return from == std::string::npos ? "" : row.substr(from);
}

// The borrower's name typed anew at I, and ESC: a change, saved at the menu.
const std::initializer_list<std::string> RENAME = {"i", "Bo Reyes", key::ENTER, key::ESC};

// The loan file held by another program in its place: the same loan for
// another borrower, as sed -i or an editor that renames leaves it.
void change_on_disk(const std::filesystem::path& path, const std::string& borrower) {
  const std::string text = file_bytes(path);
  const std::string from = "Oskar Brendelmeyer";
  std::ofstream(path.string() + ".new")
      << text.substr(0, text.find(from)) + borrower + text.substr(text.find(from) + from.size());
  std::filesystem::rename(path.string() + ".new", path);
}

// A change the loan file could not take, and then E: the exit screen says
// the last change was not saved and why, above its prompt in the notes'
// colours, and the program ends with that reason; a change saved since, or
// no change at all, leaves the exit screen as it always is.
struct UnsavedCase {
  const char* name;
  enum class Way { write_protected, full_disk, changed_on_disk, saved_later, no_change } way;
  // The note at the menu as soon as the program has started.
  std::string at_start;
  // Why the last change was not saved; empty when it was.
  std::string why;
};
void PrintTo(const UnsavedCase& c, std::ostream* os) {
  *os << c.name;
}
using Way = UnsavedCase::Way;
const UnsavedCase UNSAVED_CASES[] = {
    {"write_protected", Way::write_protected,
     "The loan file is opened read-only: it is write-protected.", "it is write-protected"},
    {"full_disk", Way::full_disk, "", "File too large"},
    {"changed_on_disk", Way::changed_on_disk, "", "it was changed on disk since it was read"},
    {"saved_later", Way::saved_later, "", ""},
    {"read_only_without_a_change", Way::no_change,
     "The loan file is opened read-only: it is write-protected.", ""},
};
class QuittingAfterAChange : public LoanFileSession,
                             public testing::WithParamInterface<UnsavedCase> {};
}  // namespace

TEST_P(QuittingAfterAChange, SaysWhenItWasNotSaved) {
  const UnsavedCase& c = GetParam();
  const auto path = dir / "house.json";
  std::ofstream(path) << GOOD;
  if (c.way == Way::write_protected || c.way == Way::no_change) chmod(path.c_str(), 0444);
  ASSERT_EQ(open_loan(path.string()).reason, "");
  const std::string before = file_bytes(path);
  Session s;
  s.keys({key::ENTER}).run();
  EXPECT_EQ(note_on(s, 22), c.at_start) << s.dump();
  if (c.way == Way::changed_on_disk) change_on_disk(path, "Fay Outside");
  const std::string on_disk = file_bytes(path);
  // Nor can the round trip write its file on a full disk.
  std::optional<FullDisk> full;
  if (c.way == Way::full_disk || c.way == Way::saved_later) full.emplace();
  s.round_trip(!full);
  if (c.way != Way::no_change) s.keys(RENAME).run_routine([] { main_menu(); });
  if (c.way == Way::saved_later) {
    full.reset();
    s.round_trip(true).keys({"i", "Cy Later", key::ENTER, key::ESC}).run_routine([] {
      main_menu();
    });
  }
  if (!c.why.empty()) {
    EXPECT_EQ(note_on(s, 22), "The loan file was not saved: " + c.why + ".") << s.dump();
    EXPECT_EQ(file_bytes(path), on_disk);
    EXPECT_EQ(loan_terms.borrower_names(), "Bo Reyes");
  }
  if (c.way == Way::no_change) {
    EXPECT_EQ(file_bytes(path), before);
  }
  if (c.way == Way::saved_later) {
    EXPECT_NE(file_bytes(path).find("\"borrower\": \"Cy Later\""), std::string::npos);
  }

  s.keys({"e"}).run_routine([] { main_menu(); });
  ASSERT_EQ(s.row_trimmed(23), "                        Press [ENTER] to return to DOS")
      << s.dump();
  EXPECT_EQ(note_on(s, 22), c.why.empty() ? "" : "The last change was not saved: " + c.why + ".")
      << s.dump();
  if (!c.why.empty()) {
    // In the notes' colours, a blank either side, on the blue of the screen.
    const std::string line = " The last change was not saved: " + c.why + ". ";
    const std::size_t at = s.row(22).find(line);
    ASSERT_NE(at, std::string::npos) << s.dump();
    const int from = static_cast<int>(at) + 1;
    EXPECT_EQ(s.colour_at(22, from), palette::bar);
    EXPECT_EQ(s.colour_at(22, from + static_cast<int>(line.size()) - 1), palette::bar);
    EXPECT_EQ(s.colour_at(22, from - 1), palette::normal);
    EXPECT_EQ(s.colour_at(22, from + static_cast<int>(line.size())), palette::normal);
  }
  s.keys({key::ENTER}).run_routine([] { start_exit_screen(); });
  full.reset();
  EXPECT_EQ(s.outcome().end, ProgramEnd::exit_screen);
  EXPECT_EQ(s.outcome().unsaved_change, c.why);
  chmod(path.c_str(), 0644);
}

INSTANTIATE_TEST_SUITE_P(Ways, QuittingAfterAChange, testing::ValuesIn(UNSAVED_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// X reads the file again, not the copy in memory: an outside change that
// the program would not save over is what X then shows, and a change after
// it is saved. A file that can no longer be read leaves the loan as it was
// read, and nothing is saved over the file.
TEST_F(LoanFileSession, RestartReadsTheFileAgain) {
  const auto path = dir / "house.json";
  std::ofstream(path) << GOOD;
  ASSERT_EQ(open_loan(path.string()).reason, "");
  Session s;
  s.keys({key::ENTER}).run();
  change_on_disk(path, "Fay Outside");
  s.keys(RENAME).run_routine([] { main_menu(); });
  EXPECT_EQ(loan_terms.borrower_names(), "Bo Reyes");
  s.keys({"x", key::ENTER}).run_routine([] { main_menu(); });
  EXPECT_EQ(loan_terms.borrower_names(), "Fay Outside") << s.dump();
  EXPECT_EQ(note_on(s, 22), "") << s.dump();
  s.keys(RENAME).run_routine([] { main_menu(); });
  EXPECT_NE(file_bytes(path).find("\"borrower\": \"Bo Reyes\""), std::string::npos);

  std::ofstream(path.string() + ".new") << "not a loan";
  std::filesystem::rename(path.string() + ".new", path);
  s.keys({"x", key::ENTER}).run_routine([] { main_menu(); });
  EXPECT_EQ(note_on(s, 22), "The loan file was not read again: not JSON: byte 2") << s.dump();
  EXPECT_EQ(loan_terms.borrower_names(), "Bo Reyes");
  EXPECT_TRUE(schedule.schedule_ready);
  s.keys({"i", "Cy Later", key::ENTER, key::ESC}).run_routine([] { main_menu(); });
  EXPECT_EQ(note_on(s, 22),
            "The loan file was not saved: it was changed on disk since it was read.");
  EXPECT_EQ(file_bytes(path), "not a loan");
}
