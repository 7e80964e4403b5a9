// Drives the whole program from start-up on a scripted back end and checks
// the program's invariants each time it waits for a key, that is after every
// key it was given. Used by the fuzzer, the soak run and the regression tests
// that replay what the fuzzer found.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/files_and_rates.h"
#include "engine/schedule.h"
#include "platform/console.h"

// Keys as the fuzzer's bytes give them: a NUL and the byte after it make an
// extended key (NUL plus scan code, as read_key delivers it); any other byte
// is that character. This covers the program's whole alphabet.
std::vector<std::string> keys_from_bytes(std::string_view bytes);
// The opposite: the bytes that give these keys.
std::string bytes_from_keys(const std::vector<std::string>& keys);

// The dates a run may start on: index 0 is the fixed date of the tests, the
// others month ends, February of leap and common years, 1900 and 2100.
const std::vector<std::string>& start_dates();

// What the first byte of a fuzz input chooses: its low five bits the date,
// its high three how a polling loop (the print job) meets the keys: never
// (they wait for the next prompt), or one key on every n-th poll.
struct StartChoice {
  std::string date;
  long poll_step = 0;
};
StartChoice start_choice(std::uint8_t b);
// The byte that chooses this date with keys waiting for prompts (0 when the
// date is not in the table).
std::uint8_t byte_for_date(std::string_view date);

// The loan file a run opens, as the second byte of a fuzz input chooses it:
// none (the program as it runs without one), one still missing (created at
// the first change), or one the program saved, with calculations and reworks.
struct LoanFileStart {
  const char* name;
  bool file = false;
  // The file's text at the start; nullptr while it is missing.
  const char* text = nullptr;
};
const std::vector<LoanFileStart>& loan_file_starts();

// A fuzz input: the first byte chooses the date and how the print job meets
// the keys (start_choice), the second the loan file (its index in
// loan_file_starts, modulo their count), the rest are the keys.
struct FuzzInput {
  StartChoice start;
  std::size_t loan_file = 0;
  std::vector<std::string> keys;
};
FuzzInput fuzz_input(std::string_view bytes);
// The bytes of an input that gives these keys on |date|, with keys waiting
// for prompts.
std::string fuzz_input_bytes(std::string_view date, std::size_t loan_file,
                             const std::vector<std::string>& keys);

// A readable name of a key for the key trail: 'a', ENTER, ESC, Home, ^C, #200.
std::string key_name(std::string_view key);

struct DriveResult {
  bool violated = false;
  std::string message;  // the first invariant that failed, with the key trail
  long keys = 0;        // keys delivered
  int runs = 0;         // program runs (an exit at the exit screen starts another)
};

class KeyDriver : public Backend {
 public:
  // Called with the message of a failed invariant. The default prints it
  // with the key trail and aborts, so that a fuzzer keeps the input.
  using ViolationHandler = std::function<void(const std::string& message)>;

  explicit KeyDriver(std::string date, long poll_step = 0, std::size_t loan_file = 0);
  // The run a fuzz input asks for, its keys queued.
  explicit KeyDriver(const FuzzInput& input);
  ~KeyDriver() override;
  KeyDriver(const KeyDriver&) = delete;
  KeyDriver& operator=(const KeyDriver&) = delete;

  // Keys to deliver, in order; next_key is asked for more when they run out.
  void queue(const std::vector<std::string>& keys);
  void set_key_source(std::function<std::optional<std::string>()> next_key) {
    next_key_ = std::move(next_key);
  }
  // Fuzz and soak stop at the first violation; tests record it instead.
  void abort_on_violation(bool abort) { abort_ = abort; }
  // How many delivered keys the trail keeps (all of them by default).
  void keep_trail(std::size_t keys) { trail_limit_ = keys; }
  // Whether a path typed at option F's S or O names a file (in this
  // process's scratch directory, whatever is typed: the default) or is
  // refused: a run whose heap must stay flat keeps to the loan it holds, as
  // a loan file kept would hold a record of every run.
  void allow_typed_files(bool allowed) { typed_files_ = allowed; }
  // The file a path typed at option F names in this run, or why it is
  // refused.
  TypedPath typed_path(const std::string& typed);

  // Runs the program until the keys run out; a program that ends at the exit
  // screen with keys left is started again, as a user would, on the same
  // loan file. With a loan file, each text saved in it is read back in the
  // same process and must give the loan and the schedule held, bit for bit,
  // and every export must run on it.
  DriveResult drive();
  // The loan file's path in this process's own scratch directory; empty
  // without a loan file.
  const std::string& loan_path() const { return loan_path_; }
  // Saves checked so far.
  long saves_checked() const { return saves_checked_; }

  // Back end.
  std::string read_key(const TextScreen& screen) override;
  std::string wait_key(const TextScreen& screen) override;
  void beep() override { ++bells_; }
  std::string today() override { return date_; }
  PrinterPort& printer_port() override { return printer_; }

  long bells() const { return bells_; }
  long printed_lines() const { return printer_.lines; }
  std::string trail() const;

 private:
  // The printer: nothing is kept but the line being printed, which is
  // checked for non-numbers as it ends.
  struct CheckingPort : PrinterPort {
    KeyDriver* driver = nullptr;
    std::string line;
    long lines = 0;
    void send(std::string_view bytes) override;
    void end_of_line() override;
  };

  std::optional<std::string> take_key();
  void put_loan_file_in_place();
  bool open_loan_file_for_run();
  void watch_saves();
  bool at_main_menu() const;
  void check_loan_file(bool at_menu);
  void check_saved_text();
  void check_invariants();
  void check_screen();
  void check_schedule();
  void track_settling();
  // A whole-word NAN or INF in text, unless the user typed its letters.
  std::optional<std::string> non_number_in(std::string_view text) const;
  bool typed_by_user(std::string_view word) const;
  void violation(const std::string& what);
  friend void check_after_save();

  // The loan file the program keeps: the run's own, or one named at
  // option F since.
  std::string kept_path() const;

  std::string date_;
  std::size_t loan_file_ = 0;
  std::string loan_path_;
  bool typed_files_ = true;
  // The files named at option F in this drive.
  std::set<std::string> typed_paths_;
  // The saved text last read back and checked.
  std::string checked_text_;
  long saves_checked_ = 0;
  std::deque<std::string> queued_;
  std::function<std::optional<std::string>()> next_key_;
  CheckingPort printer_;
  bool abort_ = true;
  std::size_t trail_limit_ = 0;
  std::deque<std::string> trail_;
  // The letters a to z the user has typed, in either case. A NAN or INF on
  // the screen made of them may be the user's own text; checked builds
  // catch the program's own at the conversion that makes it.
  std::array<bool, 26> typed_letters_{};
  long keys_ = 0;
  long bells_ = 0;
  long empty_polls_ = 0;
  long poll_step_ = 0;
  std::string last_key_;
  // Installment 1 is half-written while a run waits at the first-cost
  // confirmation.
  bool first_row_unsettled_ = false;
  // The opening balances row 0 has had, the latest last (at most 64).
  std::vector<double> openings_;
  std::uint64_t checked_revision_ = ~std::uint64_t{0};
  // What the last schedule check saw.
  bool checked_once_ = false;
  std::array<Installment, SCHEDULE_ROWS> checked_rows_{};
  long checked_count_ = 0;
  bool checked_unsettled_ = false;
  bool checked_ready_ = false;
  std::optional<DriveResult> failed_;
};
