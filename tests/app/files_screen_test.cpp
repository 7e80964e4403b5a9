// Option F as the user meets it: its screen and keys, S saving the loan as
// a loan file the program then keeps, O opening one in place of the loan
// held, and every refusal with the line that says why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/menu.h"
#include "app/state.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "files/loan_file.h"
#include "files/open_loan_file.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "terms/loan_terms.h"
#include "tests/support/golden.h"
#include "tests/support/loan_files.h"
#include "tests/support/option_screens.h"
#include "tests/support/round_trip.h"
#include "tests/support/scratch.h"
#include "tests/support/session.h"

namespace {
using FilesScreen = LoanFileFixture;

// R of 150 from installment 6, from the menu.
const std::vector<std::string> RECALCULATED = {"r", "150", key::ENTER, "6", key::ENTER, key::ENTER};

// The program started on |path| as `kestram8 FILE` starts it, to the menu.
void start_on_file(Session& s, const std::filesystem::path& path) {
  ASSERT_EQ(open_loan(path.string()).reason, "");
  s.keys({key::ENTER}).run();
}
}  // namespace

TEST_F(FilesScreen, ShowsWhereTheLoanIsKeptAndItsChoices) {
  Session s;
  s.keys({key::ENTER, "f"}).run();
  EXPECT_TRUE(screen_block_is(s.screen(), 11, R"(
              --- Option "F"..........Files and Rate changes ---

                     The mortgage is kept in no loan file.

             [V] a new interest RATE from a chosen payment on
             [S] SAVE the mortgage as a loan file
             [O] OPEN a loan file in place of this mortgage
             [R] a REPORT of the mortgage to print or send (HTML)
   Type [V], [S], [O] or [R], or depress [ESC/ENTER] to return to the menu.

                                     >
)"));
  // The title bar white on red, the blinking mark, the rest white on blue.
  for (int r = 11; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const ColourPair want = r == 11              ? palette::bar
                              : r == 21 && c == 38 ? palette::blinking
                                                   : palette::normal;
      ASSERT_EQ(s.colour_at(r, c), want) << r << "," << c;
    }
  }
  EXPECT_EQ(screen().cursor_row(), 21);
  EXPECT_EQ(screen().cursor_col(), 40);

  // With a file, the file; a file only read, why.
  const auto path = dir / "house.json";
  std::ofstream(path) << GOOD;
  for (const bool protect : {false, true}) {
    chmod(path.c_str(), protect ? 0444 : 0644);
    Session kept;
    start_on_file(kept, path);
    kept.keys({"f"}).run_routine([] { main_menu(); });
    EXPECT_EQ(text_on(kept, 13), "The mortgage is kept in " + path.string() + ".") << kept.dump();
    EXPECT_EQ(text_on(kept, 14), protect ? "The file is only read: it is write-protected." : "");
    EXPECT_EQ(text_on(kept, 16), "[S] SAVE the mortgage as a loan file");
  }
  chmod(path.c_str(), 0644);
}

// ESC and ENTER leave for the menu; any other key is refused, with the bell
// and the line that says which keys are taken, and asked again.
TEST_F(FilesScreen, TakesItsLettersAndLeavesByEscOrEnter) {
  for (const std::string& leave : {key::ESC, key::ENTER}) {
    Session s;
    s.keys({key::ENTER, "f", leave}).run();
    EXPECT_EQ(s.row(23, 33, 15), "Please select >") << s.dump();
    EXPECT_EQ(s.bells(), 0);
  }
  Session refused;
  refused.keys({key::ENTER, "f", "z"}).run();
  EXPECT_EQ(refused.bells(), 1);
  EXPECT_EQ(text_on(refused, 23), "Press V, S, O or R; ESC or ENTER returns to the menu.")
      << refused.dump();
  EXPECT_EQ(refused.colour_at(23, 17), palette::bar);
  EXPECT_EQ(screen().cursor_row(), 21);
  EXPECT_EQ(screen().cursor_col(), 40);
  // Lower case chooses as upper case.
  Session lower;
  lower.keys({key::ENTER, "f", "o"}).run();
  EXPECT_EQ(text_on(lower, 15), "Type the name of the loan file to open,") << lower.dump();
  EXPECT_EQ(screen().cursor_row(), 18);
  EXPECT_EQ(screen().cursor_col(), 6);
}

// A loan without a file, saved by S: the file opens as `kestram8 FILE`
// opens it, to the same schedule; the program keeps it from then on, its
// name beside the loan, and saves every change in it.
TEST_F(FilesScreen, SavesTheLoanInANewFileThatItThenKeeps) {
  const auto path = dir / "house.json";
  Session s;
  with_keys(s, CALCULATED).run();
  from_menu(s, {"f", "s", path.string(), key::ENTER});
  ASSERT_TRUE(std::filesystem::exists(path)) << s.dump();
  EXPECT_EQ(text_on(s, 22), "The mortgage is saved in " + path.string() + " and kept there.");
  EXPECT_EQ(s.row(5, 50, 13), " house.json  ");
  EXPECT_EQ(s.colour_at(5, 50), palette::bar);
  EXPECT_NE(file_bytes(path).find("\"count\": 36"), std::string::npos) << file_bytes(path);
  EXPECT_EQ(open_loan_file.path, path.string());

  from_menu(s, RECALCULATED);
  const std::string saved = file_bytes(path);
  EXPECT_NE(saved.find("\"option\": \"R\""), std::string::npos) << saved;
  const std::string rows = schedule_dump();

  Session reopened;
  start_on_file(reopened, path);
  EXPECT_EQ(schedule_dump(), rows);
  EXPECT_EQ(file_bytes(path), saved);
}

namespace {
struct SaveRefusal {
  const char* name;
  // The path typed, made ready in the scratch directory.
  std::filesystem::path (*prepare)(const std::filesystem::path& dir);
  // The reason after the path.
  const char* reason;
};
void PrintTo(const SaveRefusal& c, std::ostream* os) {
  *os << c.name;
}
const SaveRefusal SAVE_REFUSALS[] = {
    {"a_directory", [](const std::filesystem::path& dir) { return dir; }, "Is a directory"},
    {"a_folder_that_is_missing",
     [](const std::filesystem::path& dir) { return dir / "no" / "house.json"; },
     "No such file or directory"},
    {"a_write_protected_file",
     [](const std::filesystem::path& dir) {
       const auto path = dir / "old.json";
       std::ofstream(path) << "old";
       chmod(path.c_str(), 0444);
       return path;
     },
     "it is write-protected"},
    {"the_file_kept_now", [](const std::filesystem::path& dir) { return dir / "kept.json"; },
     "the mortgage is kept in this file now"},
    // Never a save renamed over a device.
    {"a_device", [](const std::filesystem::path&) { return std::filesystem::path("/dev/null"); },
     "not a regular file"},
};
class FilesScreenSaveRefusal : public FilesScreen,
                               public testing::WithParamInterface<SaveRefusal> {};
}  // namespace

// A path S cannot save in: the bell, the path and the reason below the
// prompt that asks again, and nothing saved or changed.
TEST_P(FilesScreenSaveRefusal, SaysWhyAndAsksAgain) {
  const SaveRefusal& c = GetParam();
  Session s;
  start_on_file(s, dir / "kept.json");
  const std::filesystem::path path = c.prepare(dir.path());
  const std::string kept = open_loan_file.path;
  from_menu(s, {"f", "s", path.string(), key::ENTER});
  EXPECT_EQ(s.bells(), 1) << s.dump();
  EXPECT_EQ(reason_on(s, 20), path.string() + ": " + c.reason) << s.dump();
  EXPECT_EQ(s.colour_at(20, centered_column(" " + text_on(s, 20) + " ")), palette::bar);
  EXPECT_EQ(screen().cursor_row(), 18);
  EXPECT_EQ(screen().cursor_col(), 6);
  EXPECT_EQ(s.row_trimmed(18), "   >");
  EXPECT_EQ(open_loan_file.path, kept);
  EXPECT_FALSE(std::filesystem::exists(dir / "kept.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  if (path.parent_path() == dir.path()) chmod(path.c_str(), 0644);
}

INSTANTIATE_TEST_SUITE_P(Paths, FilesScreenSaveRefusal, testing::ValuesIn(SAVE_REFUSALS),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that exists is replaced only after Y; N asks for the path again
// and leaves the file as it was. Any other key is refused with the bell.
TEST_F(FilesScreen, ReplacesAFileThatExistsOnlyWhenTold) {
  const auto path = dir / "old.json";
  std::ofstream(path) << "old";
  Session s;
  with_keys(s, CALCULATED).run();
  from_menu(s, {"f", "s", path.string(), key::ENTER, "x"});
  EXPECT_EQ(text_on(s, 22), path.string() + " exists: replace it? Y/N >") << s.dump();
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(text_on(s, 24), "Press Y for yes or N for no; ESC returns to the menu.");
  EXPECT_EQ(screen().cursor_row(), 22);

  from_menu(s, {"f", "s", path.string(), key::ENTER, "n"});
  EXPECT_EQ(file_bytes(path), "old");
  EXPECT_EQ(screen().cursor_row(), 18) << s.dump();
  EXPECT_EQ(text_on(s, 22), "");
  EXPECT_TRUE(open_loan_file.path.empty());

  from_menu(s, {"f", "s", path.string(), key::ENTER, "y"});
  EXPECT_NE(file_bytes(path).find("\"count\": 36"), std::string::npos) << s.dump();
  EXPECT_EQ(open_loan_file.path, path.string());
}

// Reworks made while no file kept the loan have no record to save: S says
// so and saves the terms alone only after Y, the schedule then given up.
TEST_F(FilesScreen, GivesUpReworksMadeWithoutAFileOnlyWhenTold) {
  const auto path = dir / "house.json";
  Session s;
  s.round_trip(false);
  with_keys(s, CALCULATED).run();
  from_menu(s, RECALCULATED);
  const std::string rows = schedule_dump();
  from_menu(s, {"f", "s", path.string(), key::ENTER});
  EXPECT_EQ(text_on(s, 22),
            "Its reworks were made before it had a file: save its terms alone? Y/N >")
      << s.dump();
  from_menu(s, {"f", "s", path.string(), key::ENTER, "n"});
  EXPECT_EQ(screen().cursor_row(), 18);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(schedule_dump(), rows);
  EXPECT_FALSE(program_loan.keep_run_record);

  from_menu(s, {"f", "s", path.string(), key::ENTER, "y"});
  const std::string saved = file_bytes(path);
  EXPECT_NE(saved.find("\"borrower\": \"Oskar Brendelmeyer\""), std::string::npos) << saved;
  EXPECT_EQ(saved.find("calculation"), std::string::npos) << saved;
  EXPECT_FALSE(schedule.schedule_ready);
  EXPECT_EQ(s.row(13, 5, 7), "First >") << s.dump();
  // Calculated again, the schedule is saved whole.
  from_menu(s, {"i", key::END, key::ENTER, key::ENTER, key::ENTER});
  EXPECT_NE(file_bytes(path).find("\"count\": 36"), std::string::npos);
}

// O: the file's terms drawn in rows 1 to 10 with its name beside them, its
// runs done again, and the file kept from then on; the file the loan was
// kept in before stays as it was.
TEST_F(FilesScreen, OpensAFileInPlaceOfTheLoanHeld) {
  const auto before = dir / "before.json";
  const auto other = dir / "other.json";
  std::ofstream(other) << GOOD;
  Session s;
  start_on_file(s, before);
  from_menu(s, CALCULATED);
  const std::string kept = file_bytes(before);
  from_menu(s, {"f", "o", other.string(), key::ENTER});
  EXPECT_EQ(s.row(2, 34, 18), "Oskar Brendelmeyer") << s.dump();
  EXPECT_EQ(s.row(4, 34, 9), " 3.166667");
  EXPECT_EQ(s.row(5, 50, 13), " other.json  ");
  EXPECT_EQ(s.row(8, 34, 10), "01-23-2027");
  EXPECT_EQ(s.row(23, 33, 15), "Please select >");
  EXPECT_EQ(schedule.row(12).amount, 1150.0);
  EXPECT_EQ(open_loan_file.path, other.string());

  from_menu(s, {"i", "Bo Reyes", key::ENTER, key::ESC});
  EXPECT_NE(file_bytes(other).find("\"borrower\": \"Bo Reyes\""), std::string::npos);
  EXPECT_EQ(file_bytes(before), kept);
}

// The loan held is given up for another only when nothing of it would be
// lost, or the user says so: the sample, or a change its file did not take,
// asks first; N leaves everything as it was.
TEST_F(FilesScreen, AsksBeforeGivingUpALoanNotSaved) {
  const auto other = dir / "other.json";
  std::ofstream(other) << GOOD;
  const auto kept = dir / "kept.json";
  std::ofstream(kept) << replaced(GOOD, "Oskar Brendelmeyer", "Fay Kept");
  chmod(kept.c_str(), 0444);
  const std::string question = "The mortgage shown is not saved: open the file all the same? Y/N >";
  struct Case {
    const char* name;
    bool with_file;
    std::vector<std::string> change;
  };
  const Case cases[] = {
      {"the sample", false, {}},
      {"a change the file did not take", true, {"i", "Bo Reyes", key::ENTER, key::ESC}},
  };
  for (const Case& c : cases) {
    Session s;
    if (c.with_file) {
      start_on_file(s, kept);
    } else {
      s.keys({key::ENTER}).run();
    }
    from_menu(s, c.change);
    const std::string borrower = loan_terms.borrower_names();
    const std::string path = open_loan_file.path;
    from_menu(s, {"f", "o", other.string(), key::ENTER});
    EXPECT_EQ(text_on(s, 22), question) << c.name << "\n" << s.dump();
    from_menu(s, {"f", "o", other.string(), key::ENTER, "n"});
    EXPECT_EQ(loan_terms.borrower_names(), borrower) << c.name;
    EXPECT_EQ(open_loan_file.path, path) << c.name;
    EXPECT_EQ(screen().cursor_row(), 18) << c.name;
    from_menu(s, {"f", "o", other.string(), key::ENTER, "y"});
    EXPECT_EQ(loan_terms.borrower_names(), "Oskar Brendelmeyer") << c.name;
    EXPECT_EQ(open_loan_file.path, other.string()) << c.name;
    EXPECT_EQ(app.unsaved_change, "") << c.name;
  }
  chmod(kept.c_str(), 0644);

  // A loan saved in its file is given up at once.
  Session saved;
  start_on_file(saved, kept);
  from_menu(saved, {"f", "o", other.string(), key::ENTER});
  EXPECT_EQ(open_loan_file.path, other.string()) << saved.dump();
}

namespace {
struct OpenRefusal {
  const char* name;
  // The file's text; nullptr for none.
  const char* text;
  // The path typed, when it is not the file's.
  std::filesystem::path (*other_path)(const std::filesystem::path& dir);
};
void PrintTo(const OpenRefusal& c, std::ostream* os) {
  *os << c.name;
}
const std::string WRONG_RATE = replaced(GOOD, "\"rate\": \"11.50\"", "\"rate\": \"11..5\"");
const OpenRefusal OPEN_REFUSALS[] = {
    {"not_json", "not a loan", nullptr},
    {"a_field_refused", WRONG_RATE.c_str(), nullptr},
    {"a_missing_file", nullptr, nullptr},
    {"a_directory", nullptr, [](const std::filesystem::path& dir) { return dir; }},
    {"the_file_kept_now", nullptr,
     [](const std::filesystem::path& dir) { return dir / "kept.json"; }},
};
class FilesScreenOpenRefusal : public FilesScreen,
                               public testing::WithParamInterface<OpenRefusal> {};
}  // namespace

// A file O refuses: the bell, the path, the field and the reason as the
// command line gives them, below the prompt that asks again; the loan held,
// its schedule and the file it is kept in stay as they were.
TEST_P(FilesScreenOpenRefusal, SaysWhyAndLeavesTheLoanAsItWas) {
  const OpenRefusal& c = GetParam();
  Session s;
  start_on_file(s, dir / "kept.json");
  from_menu(s, CALCULATED);
  from_menu(s, RECALCULATED);
  const std::string rows = schedule_dump();
  const std::string kept = file_bytes(dir / "kept.json");
  std::filesystem::path path = dir / "other.json";
  if (c.text != nullptr) std::ofstream(path) << c.text;
  if (c.other_path != nullptr) path = c.other_path(dir.path());
  std::string reason;
  if (c.other_path != nullptr && path == dir / "kept.json") {
    reason = "the mortgage is kept in this file now";
  } else if (c.text == nullptr && c.other_path == nullptr) {
    reason = "there is no such file";
  } else {
    Loan read;
    const LoanFileRead refused = read_loan_file(path.string(), read);
    ASSERT_FALSE(refused.reason.empty()) << c.name;
    reason = (refused.field.empty() ? "" : refused.field + ": ") + refused.reason;
  }
  const int bells = s.bells();
  from_menu(s, {"f", "o", path.string(), key::ENTER});
  EXPECT_EQ(s.bells(), bells + 1);
  EXPECT_EQ(reason_on(s, 20), path.string() + ": " + reason) << s.dump();
  EXPECT_EQ(screen().cursor_row(), 18);
  EXPECT_EQ(schedule_dump(), rows);
  EXPECT_EQ(loan_terms.borrower_names(), "Oskar Brendelmeyer");
  EXPECT_EQ(open_loan_file.path, (dir / "kept.json").string());
  EXPECT_EQ(file_bytes(dir / "kept.json"), kept);
  // The loan is still kept in its file: the next change is saved there.
  s.keys({key::ESC}).run_routine([] { main_menu(); });
  from_menu(s, {"i", "Bo Reyes", key::ENTER, key::ESC});
  EXPECT_NE(file_bytes(dir / "kept.json").find("Bo Reyes"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, FilesScreenOpenRefusal, testing::ValuesIn(OPEN_REFUSALS),
                         [](const auto& info) { return std::string(info.param.name); });
