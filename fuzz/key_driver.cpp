#include "fuzz/key_driver.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/files_and_rates.h"
#include "app/program.h"
#include "engine/operations.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "files/loan_file.h"
#include "files/open_loan_file.h"
#include "files/read_back.h"
#include "platform/keys.h"
#include "shell/money.h"
#include "shell/refusal_note.h"

std::vector<std::string> keys_from_bytes(std::string_view bytes) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\0') {
      keys.emplace_back(1, bytes[i]);
    } else if (i + 1 < bytes.size()) {
      keys.emplace_back(bytes.substr(i, 2));
      ++i;
    }
  }
  return keys;
}

std::string bytes_from_keys(const std::vector<std::string>& keys) {
  std::string bytes;
  for (const std::string& k : keys) bytes += k;
  return bytes;
}

const std::vector<std::string>& start_dates() {
  static const std::vector<std::string> DATES = {
      "03-07-1992", "01-31-1992", "01-31-1993", "01-28-1992", "01-30-2100", "02-28-1993",
      "02-29-1992", "02-28-1900", "01-29-1900", "12-31-1993", "12-15-1993", "03-31-1993",
      "04-30-1992", "11-30-1992", "12-31-1899", "01-01-1900", "12-31-2099", "02-28-2100",
      "08-31-2000", "02-29-2000", "10-31-1999", "06-30-1980", "01-01-2000", "05-31-2024",
      "12-31-1900", "01-31-2100", "02-29-1996", "07-31-1997", "09-30-1998", "12-01-2005",
      "03-15-1999", "12-31-2100",
  };
  return DATES;
}

StartChoice start_choice(std::uint8_t b) {
  static constexpr long POLL_STEPS[8] = {0, 1, 7, 200, 201, 1000, 5000, 20000};
  return {start_dates()[b % 32], POLL_STEPS[b / 32]};
}

std::uint8_t byte_for_date(std::string_view date) {
  const auto& dates = start_dates();
  const auto it = std::find(dates.begin(), dates.end(), date);
  return it == dates.end() ? 0 : static_cast<std::uint8_t>(it - dates.begin());
}

FuzzInput fuzz_input(std::string_view bytes) {
  FuzzInput input;
  if (bytes.empty()) return input;
  input.start = start_choice(static_cast<std::uint8_t>(bytes[0]));
  if (bytes.size() < 2) return input;
  input.loan_file = static_cast<std::uint8_t>(bytes[1]) % loan_file_starts().size();
  input.keys = keys_from_bytes(bytes.substr(2));
  return input;
}

std::string fuzz_input_bytes(std::string_view date, std::size_t loan_file,
                             const std::vector<std::string>& keys) {
  std::string bytes(1, static_cast<char>(byte_for_date(date)));
  bytes += static_cast<char>(loan_file);
  return bytes + bytes_from_keys(keys);
}

namespace {
// This process's own directory for the loan file, made at the first run
// with one: in memory where the system offers it (every save is flushed to
// disk), and removed with everything in it as the process ends. A process
// that ended without its destructors (a crash, a fuzzer's hard exit) leaves
// its directory, named with its process id, for the next one to remove.
class ScratchDirectory {
 public:
  const std::string& path() {
    if (path_.empty()) make();
    return path_;
  }
  // Every file in it goes, the directory stays.
  void empty() {
    if (path_.empty()) return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
      std::error_code ignored;
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
  void remove() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
  }
  ~ScratchDirectory() { remove(); }

 private:
  static constexpr std::string_view PREFIX = "kestram8-fuzz-";

  // Directories of processes that are gone.
  static void remove_left_behind(const std::string& base) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(PREFIX)) continue;
      const long pid = std::strtol(name.c_str() + PREFIX.size(), nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
      }
    }
  }

  void make() {
    std::vector<std::string> bases;
    if (::access("/dev/shm", W_OK) == 0) bases.emplace_back("/dev/shm");
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    bases.push_back(ec ? std::string("/tmp") : temp.string());
    for (const std::string& base : bases) {
      remove_left_behind(base);
      std::string pattern =
          base + "/" + std::string(PREFIX) + std::to_string(::getpid()) + "-XXXXXX";
      if (::mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
        return;
      }
    }
    std::fprintf(stderr, "no scratch directory for the loan file\n");
    std::abort();
  }
  std::string path_;
};

ScratchDirectory scratch;

// The driver whose program saves through the hook, and the program's own
// save that the hook wraps.
KeyDriver* saving_driver = nullptr;
// The driver whose program takes paths typed at option F.
KeyDriver* typing_driver = nullptr;
void (*program_save)() = nullptr;

std::string file_text(const std::string& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

// A path typed at option F's S or O names a file in this process's scratch
// directory (a "/" in it taken as any other character), so that nothing the
// fuzzer types writes or reads a file anywhere else.
TypedPath typed_path_in_scratch(const std::string& typed) {
  return typing_driver != nullptr ? typing_driver->typed_path(typed)
                                  : TypedPath{{}, "no file may be named here"};
}

// Each run the program records saves the loan file; the text saved is
// checked at once, while the schedule held is the one saved.
void check_after_save() {
  program_save();
  if (saving_driver != nullptr) saving_driver->check_loan_file(false);
}

std::string key_name(std::string_view key) {
  struct Named {
    const std::string& key;
    const char* name;
  };
  static const Named NAMES[] = {
      {key::ENTER, "ENTER"}, {key::ESC, "ESC"},   {key::BACKSPACE, "BS"}, {key::HOME, "Home"},
      {key::UP, "Up"},       {key::PGUP, "PgUp"}, {key::LEFT, "Left"},    {key::RIGHT, "Right"},
      {key::END, "End"},     {key::DOWN, "Down"}, {key::PGDN, "PgDn"},    {key::INSERT, "Ins"},
      {key::DELETE, "Del"},  {key::F1, "F1"},
  };
  for (const Named& n : NAMES) {
    if (key == n.key) return n.name;
  }
  if (key.size() == 2) return "NUL+" + std::to_string(static_cast<unsigned char>(key[1]));
  const auto c = static_cast<unsigned char>(key.empty() ? 0 : key[0]);
  if (c == ' ') return "' '";
  if (c > 32 && c < 127) return std::string("'") + static_cast<char>(c) + "'";
  if (c < 32) return "^" + std::string(1, static_cast<char>(c + 64));
  return "#" + std::to_string(c);
}

KeyDriver::KeyDriver(std::string date, long poll_step, std::size_t loan_file)
    : date_(std::move(date)),
      loan_file_(loan_file % loan_file_starts().size()),
      poll_step_(poll_step) {
  printer_.driver = this;
  // A screen from the start, for a violation found before the program runs.
  use_backend(*this);
  if (loan_file_starts()[loan_file_].file) loan_path_ = scratch.path() + "/loan.json";
}

KeyDriver::KeyDriver(const FuzzInput& input)
    : KeyDriver(input.start.date, input.start.poll_step, input.loan_file) {
  queue(input.keys);
}

KeyDriver::~KeyDriver() {
  if (saving_driver == this) saving_driver = nullptr;
  if (typing_driver == this) {
    typing_driver = nullptr;
    typed_path_rule = nullptr;
  }
  if (after_recorded_run == check_after_save) after_recorded_run = program_save;
  open_loan_file = OpenLoanFile{};
}

void KeyDriver::queue(const std::vector<std::string>& keys) {
  queued_.insert(queued_.end(), keys.begin(), keys.end());
}

std::optional<std::string> KeyDriver::take_key() {
  if (failed_) return std::nullopt;
  std::optional<std::string> key;
  if (!queued_.empty()) {
    key = std::move(queued_.front());
    queued_.pop_front();
  } else if (next_key_) {
    key = next_key_();
  }
  if (!key) return key;
  ++keys_;
  last_key_ = *key;
  trail_.push_back(key_name(*key));
  if (trail_limit_ != 0 && trail_.size() > trail_limit_) trail_.pop_front();

  // Letters the user typed: overtyping part of an older text, they can put
  // any word made of them on the screen.
  const auto c = static_cast<unsigned char>((*key)[0]);
  if (key->size() == 1 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
    typed_letters_[(c | 0x20) - 'a'] = true;
  }
  return key;
}

std::string KeyDriver::read_key(const TextScreen&) {
  // A loop that polls and never finds a key is one that no longer waits
  // for the user.
  if (++empty_polls_ > 10'000'000) {
    violation("the program polls for keys without end");
    throw InputClosed{};
  }
  if (poll_step_ == 0 || empty_polls_ % poll_step_ != 0) return "";
  std::optional<std::string> key = take_key();
  if (!key) return "";
  empty_polls_ = 0;
  return *key;
}

std::string KeyDriver::wait_key(const TextScreen&) {
  empty_polls_ = 0;
  check_invariants();
  std::optional<std::string> key = take_key();
  if (!key) throw InputClosed{};
  return *key;
}

// The file as the run starts: missing, or a file the program saved.
void KeyDriver::put_loan_file_in_place() {
  if (loan_path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(loan_path_, ignored);
  const char* text = loan_file_starts()[loan_file_].text;
  if (text == nullptr) return;
  std::ofstream out(loan_path_, std::ios::binary);
  out << text;
  if (!out.flush()) violation("the loan file cannot be written in " + scratch.path());
}

// Each run opens the file as the program does when it is named on the
// command line: the one the run before kept at its end (a file that option F
// saved or opened), else the run's own. The program never refuses a file it
// saved. The file a run no longer keeps is the user's to replace (by a
// report, at option F).
bool KeyDriver::open_loan_file_for_run() {
  const std::string path = kept_path();
  if (path.empty()) {
    open_loan_file = OpenLoanFile{};
    return true;
  }
  const LoanFileRead refused = open_loan(path);
  if (!refused.reason.empty()) {
    bool found = false;
    violation("the program refuses its loan file at \"" + refused.field + "\": " + refused.reason +
              "\n" + file_text(path, found));
    return false;
  }
  // Nothing else holds the file in this directory, and the user may write it.
  if (!open_loan_file.file.read_only.empty()) {
    violation("the program opens its own loan file only to read it: " +
              open_loan_file.file.read_only);
    return false;
  }
  checked_text_ = open_loan_file.saved_text;
  return true;
}

TypedPath KeyDriver::typed_path(const std::string& typed) {
  if (!typed_files_) return {{}, "this run keeps to the loan it holds: no file may be named"};
  std::string name = typed;
  std::replace(name.begin(), name.end(), '/', '_');
  TypedPath path{scratch.path() + "/" + name, {}};
  typed_paths_.insert(path.path);
  return path;
}

std::string KeyDriver::kept_path() const {
  return typed_paths_.contains(open_loan_file.path) ? open_loan_file.path : loan_path_;
}

DriveResult KeyDriver::drive() {
  DriveResult result;
  // Nothing a run before this one named at option F is left for it to open.
  scratch.empty();
  typed_paths_.clear();
  typing_driver = this;
  typed_path_rule = typed_path_in_scratch;
  put_loan_file_in_place();
  for (;;) {
    ++result.runs;
    if (failed_ || !open_loan_file_for_run()) break;
    const ProgramOutcome outcome = run_program(*this);
    if (!failed_ && outcome.end == ProgramEnd::failure) {
      violation("the program ended after a failure: " + outcome.failure_text);
    }
    if (failed_ || outcome.end != ProgramEnd::exit_screen) break;
    // Ended at the exit screen: started again while keys are left.
    std::optional<std::string> key = take_key();
    if (!key) break;
    queued_.push_front(*key);
    --keys_;
    trail_.pop_back();
  }
  if (failed_) {
    failed_->keys = keys_;
    failed_->runs = result.runs;
    return *failed_;
  }
  result.keys = keys_;
  return result;
}

std::string KeyDriver::trail() const {
  std::string out = "date " + date_;
  if (poll_step_ != 0) out += ", a key every " + std::to_string(poll_step_) + " polls";
  out += ", " + std::to_string(keys_) + " keys";
  if (trail_limit_ != 0 && static_cast<long>(trail_.size()) < keys_) out += ", the last ones";
  out += ":";
  for (const std::string& k : trail_) out += " " + k;
  return out;
}

void KeyDriver::violation(const std::string& what) {
  if (failed_) return;
  std::string message = what + "\n" + trail() + "\nThe screen:\n";
  for (int r = 1; r <= SCREEN_ROWS; ++r) message += "|" + ::screen().text(r) + "|\n";
  if (abort_) {
    std::fprintf(stderr, "\nINVARIANT VIOLATED: %s\n", message.c_str());
    std::fflush(stderr);
    scratch.remove();
    std::abort();
  }
  failed_ = DriveResult{true, message, 0, 0};
}

void KeyDriver::check_invariants() {
  check_screen();
  if (failed_) throw InputClosed{};
  track_settling();
  check_schedule();
  if (failed_) throw InputClosed{};
  watch_saves();
  if (at_main_menu()) check_loan_file(true);
  if (failed_) throw InputClosed{};
}

// The program saves through the hook after each run it records; start-up
// sets it afresh, so it is wrapped again whenever it is not.
void KeyDriver::watch_saves() {
  if (after_recorded_run == nullptr || after_recorded_run == check_after_save) return;
  program_save = after_recorded_run;
  after_recorded_run = check_after_save;
  saving_driver = this;
}

// The main menu has saved every change before it asks for an option.
bool KeyDriver::at_main_menu() const {
  const TextScreen& s = ::screen();
  return s.cursor_row() == 23 && s.text(23).find("Please select >") != std::string::npos;
}

void KeyDriver::check_loan_file(bool at_menu) {
  if (kept_path().empty() || failed_) return;
  if (at_menu) {
    // Nothing stops a save in this directory: the loan held is the one saved.
    const std::string held = loan_file_text(current_loan(program_loan));
    if (held != open_loan_file.saved_text) {
      // The save refused it, or the write failed; the menu's note says why
      // in a line cut to fit, the check in full.
      std::string why = saved_text_reopens(held, program_loan);
      if (why.empty()) why = "the note says \"" + std::string(refusal_note_text()) + "\"";
      violation("the loan held is not the one saved in the file: " + why + "\nheld:\n" + held +
                "saved:\n" + open_loan_file.saved_text);
      return;
    }
  }
  // A file still missing has not been saved yet.
  if (!open_loan_file.saved || open_loan_file.saved_text == checked_text_) return;
  checked_text_ = open_loan_file.saved_text;
  check_saved_text();
}

// The file holds the text saved, and read back it gives the loan and the
// schedule held, and every export runs on it.
void KeyDriver::check_saved_text() {
  ++saves_checked_;
  bool found = false;
  const std::string text = file_text(kept_path(), found);
  if (!found) {
    violation("the saved loan file is gone");
    return;
  }
  if (text != open_loan_file.saved_text) {
    violation("the loan file holds other bytes than were saved:\n" + text + "saved:\n" +
              open_loan_file.saved_text);
    return;
  }
  if (const std::string why = saved_text_reopens(text, program_loan); !why.empty()) {
    violation("the saved loan file, read back in this process: " + why + "\n" + text);
  }
}

bool KeyDriver::typed_by_user(std::string_view word) const {
  for (char c : word) {
    if (!typed_letters_[(static_cast<unsigned char>(c) | 0x20) - 'a']) return false;
  }
  return true;
}

std::optional<std::string> KeyDriver::non_number_in(std::string_view text) const {
  auto upper = [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); };
  auto letter = [&](char c) { return upper(c) >= 'A' && upper(c) <= 'Z'; };
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    const char a = upper(text[i]);
    if (a != 'N' && a != 'I') continue;
    const char word[4] = {a, upper(text[i + 1]), upper(text[i + 2]), '\0'};
    const std::string_view w(word, 3);
    if (w != "NAN" && w != "INF") continue;
    if (i > 0 && letter(text[i - 1])) continue;
    if (i + 3 < text.size() && letter(text[i + 3])) continue;
    if (typed_by_user(w)) continue;
    return std::string(w);
  }
  return std::nullopt;
}

void KeyDriver::check_screen() {
  const TextScreen& s = ::screen();
  if (s.cursor_row() < 1 || s.cursor_row() > SCREEN_ROWS || s.cursor_col() < 1 ||
      s.cursor_col() > SCREEN_COLS) {
    violation("the cursor is off the screen at row " + std::to_string(s.cursor_row()) +
              ", column " + std::to_string(s.cursor_col()));
  }
  if (s.viewport_top() < 1 || s.viewport_bottom() > SCREEN_ROWS ||
      s.viewport_top() > s.viewport_bottom()) {
    violation("the scrolling region is rows " + std::to_string(s.viewport_top()) + " to " +
              std::to_string(s.viewport_bottom()));
  }
  if (s.revision() == checked_revision_) return;
  checked_revision_ = s.revision();
  for (int r = 1; r <= SCREEN_ROWS; ++r) {
    char cells[SCREEN_COLS];
    for (int c = 1; c <= SCREEN_COLS; ++c) cells[c - 1] = static_cast<char>(s.cell(r, c).ch);
    const std::string_view row(cells, SCREEN_COLS);
    if (const auto word = non_number_in(row)) {
      violation(*word + " on screen row " + std::to_string(r) + ": " + std::string(row));
    }
  }
  if (s.text(11).find("The last operation failed") != std::string::npos) {
    violation("an unexpected failure: " + s.text(14));
  }
}

void KeyDriver::CheckingPort::send(std::string_view bytes) {
  line += bytes;
  // A line longer than any paper is still checked piece by piece.
  if (line.size() > 4096) end_of_line();
}

void KeyDriver::CheckingPort::end_of_line() {
  ++lines;
  if (const auto word = driver->non_number_in(line)) {
    driver->violation(*word + " printed: " + line);
  }
  line.clear();
}

// The first-cost confirmation waits with installment 1 half-written. Once
// it is left, by whatever key, the run has settled the schedule or put back
// the one it started from: installment 1 is checked again.
void KeyDriver::track_settling() {
  const TextScreen& s = ::screen();
  first_row_unsettled_ =
      s.text(14).find("The first payment Interest cost is ") != std::string::npos &&
      s.text(18).find("type the [CORRECTED INTEREST] cost below.") != std::string::npos;
}

namespace {
// Agreement to a hundredth of a cent, and to a few units in the last place of
// the largest figure: settling a large overshoot (an alternate payment of
// millions cut to what was owed) leaves errors of that size below the cents.
bool near(double a, double b, double scale) {
  return std::fabs(a - b) <= 1e-4 + 1e-12 * scale;
}

double magnitude(std::initializer_list<double> values) {
  double m = 0;
  for (double v : values) m = std::max(m, std::fabs(v));
  return m;
}

const char* const FIELD_NAMES[] = {
    "amount", "cost", "cost_to_date", "principal_paid", "principal_to_date", "balance"};

std::string row_text(int k, const Installment& r) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "row %d: amount %.17g cost %.17g cost_to_date %.17g principal_paid %.17g "
                "principal_to_date %.17g balance %.17g due %d/%d/%d",
                k, r.amount, r.cost, r.cost_to_date, r.principal_paid, r.principal_to_date,
                r.balance, r.due_month, r.due_day, r.due_year);
  return buf;
}
}  // namespace

void KeyDriver::check_schedule() {
  // Checked again only when the rows, the count or the half-written row changed.
  const long count_now = schedule_length(program_loan);
  if (checked_once_ && schedule.rows == checked_rows_ && count_now == checked_count_ &&
      first_row_unsettled_ == checked_unsettled_ && schedule.schedule_ready == checked_ready_ &&
      schedule.rows[0].balance == checked_rows_[0].balance) {
    return;
  }
  const double opening_now = schedule.rows[0].balance;
  if (std::find(openings_.begin(), openings_.end(), opening_now) == openings_.end()) {
    openings_.push_back(opening_now);
    if (openings_.size() > 64) openings_.erase(openings_.begin());
  }
  checked_once_ = true;
  checked_rows_ = schedule.rows;
  checked_count_ = count_now;
  checked_unsettled_ = first_row_unsettled_;
  checked_ready_ = schedule.schedule_ready;

  for (int k = 0; k < SCHEDULE_ROWS; ++k) {
    const Installment& r = schedule.rows[static_cast<std::size_t>(k)];
    const double fields[] = {
        r.amount, r.cost, r.cost_to_date, r.principal_paid, r.principal_to_date, r.balance};
    for (int f = 0; f < 6; ++f) {
      if (!std::isfinite(fields[f])) {
        violation(std::string("the schedule holds a ") + FIELD_NAMES[f] +
                  " that is no number: " + row_text(k, r));
        return;
      }
    }
  }

  // The rows of the schedule last settled: up to its final installment, or
  // up to its length when the terms have been changed since.
  const long last = schedule.final_installment(
      static_cast<int>(std::clamp(count_now, 0L, static_cast<long>(MAX_INSTALLMENTS))));
  for (long k = first_row_unsettled_ ? 2 : 1; k <= last; ++k) {
    const Installment& p = schedule.rows[static_cast<std::size_t>(k - 1)];
    const Installment& r = schedule.rows[static_cast<std::size_t>(k)];
    // Sums and differences err by a few units in the last place of the
    // largest figure that went into them.
    const double scale =
        magnitude({p.cost_to_date, p.principal_to_date, p.balance, r.amount, r.cost, r.cost_to_date,
                   r.principal_paid, r.principal_to_date, r.balance});
    std::string broken;
    if (!near(r.cost_to_date, p.cost_to_date + r.cost, scale)) {
      broken = "cost_to_date";
    } else if (!near(r.principal_paid, r.amount - r.cost, scale)) {
      broken = "principal_paid";
    } else if (!near(r.principal_to_date, p.principal_to_date + r.principal_paid, scale)) {
      broken = "principal_to_date";
    } else {
      // Option B leaves the balance of the installment it changed rounded
      // to cents.
      auto follows = [&](double before) {
        const double owed = before - r.principal_paid;
        return near(r.balance, owed, scale) || near(r.balance, round_cents(owed), scale);
      };
      // Option B sets the opening row from the amount's text, which may have
      // changed since installment 1 was worked out (and a run stopped at the
      // money limit puts such a schedule back): installment 1 follows one of
      // the opening balances the schedule has had.
      const bool sound =
          k == 1 ? std::any_of(openings_.begin(), openings_.end(), follows) : follows(p.balance);
      if (!sound) broken = "balance";
    }
    if (schedule.schedule_ready &&
        (r.due_month < 1 || r.due_month > 12 || r.due_day < 1 || r.due_day > 31)) {
      broken = "due date";
    }
    if (!broken.empty()) {
      violation("the schedule's " + broken + " relation fails at installment " + std::to_string(k) +
                " (final " + std::to_string(last) + ")\n  " + row_text(static_cast<int>(k - 1), p) +
                "\n  " + row_text(static_cast<int>(k), r));
      return;
    }
  }
}
