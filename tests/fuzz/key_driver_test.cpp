// The key driver's own checks: each fault put into a running program is
// reported, with the key trail, at the next key.
#include "fuzz/key_driver.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/schedule.h"
#include "files/file_guard.h"
#include "files/loan_file.h"
#include "files/open_loan_file.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "terms/loan_terms.h"
#include "tests/support/scratch.h"

namespace {
// The sample loan calculated (start, I, End, ENTER at both prompts and at the
// quick-scan), then a few ENTERs at the menu; before the first of those the
// fault is put in.
DriveResult with_fault(const std::function<void()>& fault) {
  KeyDriver driver("03-07-1992");
  driver.abort_on_violation(false);
  driver.queue({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER});
  int menu_keys = 0;
  driver.set_key_source([&]() -> std::optional<std::string> {
    if (++menu_keys > 3) return std::nullopt;
    if (menu_keys == 1) fault();
    return key::ENTER;
  });
  return driver.drive();
}
}  // namespace

TEST(KeyDriver, ASoundRunPasses) {
  const DriveResult result = with_fault([] {});
  EXPECT_FALSE(result.violated) << result.message;
  EXPECT_EQ(result.keys, 9);
  EXPECT_TRUE(schedule.schedule_ready);
}

TEST(KeyDriver, ReportsEachFaultWithTheKeyTrail) {
  struct Case {
    const char* what;
    std::function<void()> fault;
    const char* reported;
  };
  const Case cases[] = {
      {"a balance off by a cent", [] { schedule.rows[7].balance += 0.01; },
       "balance relation fails at installment 7"},
      {"a total off", [] { schedule.rows[20].cost_to_date += 1; },
       "cost_to_date relation fails at installment 20"},
      {"a figure that is no number", [] { schedule.rows[3].cost = std::nan(""); },
       "a cost that is no number"},
      {"INF on the screen",
       [] {
         locate(20, 5);
         print_text("%INF");
       },
       "INF on screen row 20"},
      {"NAN printed", [] { printer_line("  12 NAN"); }, "NAN printed"},
  };
  for (const Case& c : cases) {
    const DriveResult result = with_fault(c.fault);
    EXPECT_TRUE(result.violated) << c.what;
    EXPECT_NE(result.message.find(c.reported), std::string::npos)
        << c.what << ": " << result.message;
    EXPECT_NE(result.message.find("ENTER 'i' End ENTER ENTER ENTER"), std::string::npos)
        << c.what << ": " << result.message;
  }
}

// Installment 1 is half-written only while the first-cost confirmation
// waits: once ESC has left it, R from installment 1 has put the schedule
// back, and a row 1 paying the new amount with the old principal is a fault.
TEST(KeyDriver, ChecksInstallmentOneOnceTheFirstCostIsLeft) {
  for (const bool fault : {false, true}) {
    SCOPED_TRACE(fault ? "half-written" : "sound");
    KeyDriver driver("03-07-1992");
    driver.abort_on_violation(false);
    driver.queue({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "r", "2", "0", "0",
                  key::ENTER, key::ENTER, key::ESC});
    int menu_keys = 0;
    driver.set_key_source([&]() -> std::optional<std::string> {
      if (++menu_keys > 2) return std::nullopt;
      if (menu_keys == 1 && fault) schedule.rows[1].amount = 200;
      return key::ENTER;
    });
    const DriveResult result = driver.drive();
    EXPECT_EQ(result.violated, fault) << result.message;
    if (fault) {
      EXPECT_NE(result.message.find("principal_paid relation fails at installment 1"),
                std::string::npos)
          << result.message;
    }
    EXPECT_EQ(schedule.rows[1].cost, 37.45);
  }
}

TEST(KeyDriver, TakesTheOpeningBalanceOptionBSetsFromANewAmount) {
  // The sample loan calculated, its amount changed to 2000.00 without a new
  // calculation, then B on installment 5: the opening row now reads 2000
  // while installment 1 still follows from 4000.
  KeyDriver driver("03-07-1992");
  driver.abort_on_violation(false);
  driver.queue({key::ENTER, "i", key::END,   key::ENTER, key::ENTER, key::ENTER, "i",
                key::ENTER, "2", "0",        "0",        "0",        key::ENTER, key::ESC,
                "b",        "5", key::ENTER, "0",        key::ENTER, key::ENTER});
  const DriveResult result = driver.drive();
  EXPECT_FALSE(result.violated) << result.message;
  EXPECT_EQ(schedule.rows[0].balance, 2000);
  EXPECT_EQ(schedule.rows[5].amount, 0);
}

TEST(KeyDriver, LetsTheUserTypeTheWords) {
  // A borrower named Inf Nan: the user's own text, not a figure.
  KeyDriver driver("03-07-1992");
  driver.abort_on_violation(false);
  driver.queue({key::ENTER, "i"});
  for (char c : std::string("Inf Nan")) driver.queue({std::string(1, c)});
  driver.queue({key::ENTER, key::ESC});
  const DriveResult result = driver.drive();
  EXPECT_FALSE(result.violated) << result.message;
}

TEST(KeyDriver, BytesBecomeKeysAndBack) {
  const std::string bytes("\rI\0O9\0", 6);
  const std::vector<std::string> keys = keys_from_bytes(bytes);
  ASSERT_EQ(keys.size(), 4u);  // a NUL at the very end has no scan code: dropped
  EXPECT_EQ(keys[2], key::END);
  EXPECT_EQ(bytes_from_keys(keys), bytes.substr(0, 5));
  EXPECT_EQ(start_choice(0).date, "03-07-1992");
  EXPECT_EQ(start_choice(0).poll_step, 0);
  EXPECT_EQ(start_choice(32 + 4).date, "01-30-2100");
  EXPECT_EQ(start_choice(32 + 4).poll_step, 1);
  EXPECT_EQ(start_choice(byte_for_date("02-29-2000")).date, "02-29-2000");
}

TEST(KeyDriver, AnInputChoosesTheDateTheLoanFileAndTheKeys) {
  const std::size_t starts = loan_file_starts().size();
  const std::string bytes = fuzz_input_bytes("02-29-2000", 3, {key::ENTER, "i", key::END});
  const FuzzInput input = fuzz_input(bytes);
  EXPECT_EQ(input.start.date, "02-29-2000");
  EXPECT_EQ(input.start.poll_step, 0);
  EXPECT_EQ(input.loan_file, 3u);
  EXPECT_EQ(input.keys, (std::vector<std::string>{key::ENTER, "i", key::END}));
  // Any second byte names a start; the first two are no file and a missing one.
  EXPECT_EQ(fuzz_input(std::string("\0", 1) + static_cast<char>(starts + 1)).loan_file, 1u);
  EXPECT_FALSE(loan_file_starts()[0].file);
  EXPECT_TRUE(loan_file_starts()[1].file);
  EXPECT_EQ(loan_file_starts()[1].text, nullptr);
  EXPECT_TRUE(fuzz_input("").keys.empty());
}

namespace {
struct FileRun {
  DriveResult result;
  long saves_checked = 0;
  std::string file;   // as the run left it
  std::string saved;  // the text the program last saved
};

// A driver on a loan file still missing: the sample loan calculated (which
// creates the file), then |fault| put in, then R of 150 from installment 6,
// which saves the loan again.
FileRun with_file_fault(const std::function<void(const KeyDriver&)>& fault) {
  KeyDriver driver("03-07-1992", 0, 1);
  driver.abort_on_violation(false);
  driver.queue({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER});
  std::vector<std::string> rework = {"r", "1", "5", "0", key::ENTER, "6", key::ENTER, key::ENTER};
  std::size_t next = 0;
  driver.set_key_source([&]() -> std::optional<std::string> {
    if (next == 0) fault(driver);
    if (next == rework.size()) return std::nullopt;
    return rework[next++];
  });
  FileRun run;
  run.result = driver.drive();
  run.saves_checked = driver.saves_checked();
  run.file = file_bytes(driver.loan_path());
  run.saved = open_loan_file.saved_text;
  return run;
}
}  // namespace

TEST(KeyDriver, ReadsBackEachSaveOfALoanFile) {
  std::string created;
  const FileRun run =
      with_file_fault([&](const KeyDriver& d) { created = file_bytes(d.loan_path()); });
  EXPECT_FALSE(run.result.violated) << run.result.message;
  EXPECT_NE(created.find("\"count\": 36"), std::string::npos) << created;
  EXPECT_EQ(run.saves_checked, 2);  // the calculation, then R
  EXPECT_EQ(run.file, run.saved);
  EXPECT_NE(run.file.find("\"start\": \"6\""), std::string::npos) << run.file;
}

TEST(KeyDriver, ReportsEachFaultInTheLoanFileSaved) {
  struct Case {
    const char* what;
    std::function<void(const KeyDriver&)> fault;
    const char* reported;
  };
  const Case cases[] = {
      {"a row after the final installment changed",
       [](const KeyDriver&) { schedule.rows[40].amount = 1; }, "installment 40 changed"},
      {"a loan date the reader refuses", [](const KeyDriver&) { loan_terms.loan_date() = ""; },
       "loan_date: not a date"},
      {"the text written to another file",
       [](const KeyDriver& d) {
         open_loan_file.path = (std::filesystem::path(d.loan_path()).parent_path() / "b.json");
       },
       "the loan file holds other bytes than were saved"},
      {"a write that fails",
       [](const KeyDriver& d) { open_loan_file.path = d.loan_path() + ".d/no/such/dir/b.json"; },
       "the loan held is not the one saved in the file: the note says \"The loan file was not "
       "saved: No such file or directory"},
  };
  for (const Case& c : cases) {
    const DriveResult result = with_file_fault(c.fault).result;
    EXPECT_TRUE(result.violated) << c.what;
    EXPECT_NE(result.message.find(c.reported), std::string::npos)
        << c.what << ": " << result.message;
    EXPECT_NE(result.message.find("End ENTER ENTER ENTER 'r' '1' '5' '0' ENTER '6'"),
              std::string::npos)
        << c.what << ": " << result.message;
  }
}

// Another process that takes the file's lock, and holds it until the test
// ends.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      GuardedFile held;
      guard_file(path, MAX_LOAN_FILE_BYTES, held);
      (void)!write(ready[1], "h", 1);
      for (;;) pause();
    }
    close(ready[1]);
    char c = 0;
    const bool started = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    if (!started) throw std::runtime_error("the holder did not start");
  }
  ~LockHolder() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  pid_t pid_ = 0;
};

// Started again after the exit screen, the program opens the file it saved
// as its own: one it could only read (another program holds it) is a fault.
TEST(KeyDriver, ReportsALoanFileOpenedOnlyToRead) {
  KeyDriver driver("03-07-1992", 0, 2);
  driver.abort_on_violation(false);
  driver.queue({key::ENTER, "e", key::ENTER});
  std::optional<LockHolder> holder;
  driver.set_key_source([&]() -> std::optional<std::string> {
    if (holder) return std::nullopt;
    open_loan_file = OpenLoanFile{};  // lets go of the file, and its lock
    holder.emplace(driver.loan_path());
    return key::ENTER;
  });
  const DriveResult result = driver.drive();
  EXPECT_TRUE(result.violated);
  EXPECT_NE(result.message.find("opens its own loan file only to read it: process"),
            std::string::npos)
      << result.message;
}

// Each loan file a run may start with opens; a new calculation on its terms
// saves it, and the program, ended at the exit screen and started again,
// opens what it saved.
TEST(KeyDriver, StartsFromEachLoanFileAndReopensWhatItSaved) {
  for (std::size_t start = 1; start < loan_file_starts().size(); ++start) {
    const char* name = loan_file_starts()[start].name;
    KeyDriver driver("12-31-1999", 0, start);
    driver.abort_on_violation(false);
    driver.queue({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "e", key::ENTER,
                  key::ENTER, "q"});
    const DriveResult result = driver.drive();
    EXPECT_FALSE(result.violated) << name << ": " << result.message;
    EXPECT_EQ(result.runs, 2) << name;
    EXPECT_GE(driver.saves_checked(), 1) << name;
    EXPECT_TRUE(schedule.schedule_ready) << name;
    EXPECT_EQ(file_bytes(driver.loan_path()), open_loan_file.saved_text) << name;
  }
}

// A path typed at option F names a file in the driver's own scratch
// directory, whatever is typed ("/" and all); the driver then checks every
// save in that file as in its own. A driver that keeps to the loan it holds
// refuses every path, with the reason, and no file is kept.
TEST(KeyDriver, KeepsThePathsTypedAtOptionFToItsScratchDirectory) {
  const std::vector<std::string> keys = {
      key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER, "f",        "s",
      "/",        "e", "t",      "c",        "/",        "x",        key::ENTER, "r",
      "1",        "5", "0",      key::ENTER, "6",        key::ENTER, key::ENTER};
  KeyDriver driver("03-07-1992");
  driver.abort_on_violation(false);
  driver.queue(keys);
  const DriveResult result = driver.drive();
  EXPECT_FALSE(result.violated) << result.message;
  const std::filesystem::path kept = open_loan_file.path;
  EXPECT_EQ(kept.filename(), "_etc_x");
  EXPECT_EQ(kept.parent_path().filename().string().rfind("kestram8-fuzz-", 0), 0u) << kept;
  EXPECT_EQ(driver.saves_checked(), 2);  // S itself, then R
  EXPECT_NE(file_bytes(kept).find("\"option\": \"R\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("/etc/x"));

  KeyDriver keeping("03-07-1992");
  keeping.abort_on_violation(false);
  keeping.allow_typed_files(false);
  keeping.queue({key::ENTER, "f", "s", "x", key::ENTER});
  EXPECT_FALSE(keeping.drive().violated);
  EXPECT_TRUE(open_loan_file.path.empty());
  EXPECT_NE(screen().text(20).find("this run keeps to the loan it holds: no file may be named"),
            std::string::npos)
      << screen().text(20);
}
