#include "tests/support/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <vector>

#include "app/start_up.h"
#include "app/state.h"
#include "engine/operations.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "files/open_loan_file.h"
#include "fuzz/key_driver.h"
#include "tests/support/golden.h"
#include "tests/support/round_trip.h"

namespace {
// The session's date and keys as a fuzz input, named after the test.
void save_as_fuzz_seed(HeadlessBackend& backend) {
  const char* dir = std::getenv("KESTRAM8_SEED_DIR");
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (dir == nullptr || test == nullptr || backend.queued_keys().empty()) return;
  std::vector<std::string> keys;
  for (const auto& k : backend.queued_keys()) keys.push_back(k.key);
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  // Sessions are numbered within their test.
  static std::string last_test;
  static int sessions = 0;
  sessions = name == last_test ? sessions + 1 : 1;
  last_test = name;
  std::ofstream out(std::string(dir) + "/seed-" + name + "-" + std::to_string(sessions),
                    std::ios::binary);
  // A session with a loan file open starts the fuzz run with one still
  // missing, which its first change creates.
  out << fuzz_input_bytes(backend.today(), open_loan_file.path.empty() ? 0 : 1, keys);
}
}  // namespace

void RecordingBackend::keep_record() {
  if (recording && !program_loan.keep_run_record) {
    program_loan.keep_run_record = true;
    turned_on = true;
  }
}

ProgramOutcome Session::run() {
  save_as_fuzz_seed(backend_);
  outcome_ = run_program(backend_);
  after_session();
  return outcome_;
}

ProgramOutcome Session::run_routine(const std::function<void()>& routine) {
  outcome_ = run_program_from(backend_, routine, true);
  after_session();
  return outcome_;
}

namespace {
// A schedule the recorded runs built: the record begins with the
// calculation (a test that set the schedule up by hand has none).
bool schedule_of_recorded_runs() {
  return schedule.schedule_ready && !app.loan_replay_pending &&
         !program_loan.recorded_runs.empty() &&
         program_loan.recorded_runs.front().kind == RecordedRun::Kind::calculation;
}

// The same loan made again (by the test's next session, or a session going
// on without a change) has been round already.
bool round_already(const std::string& today) {
  static std::set<std::string> seen;
  return !seen.insert(today + "\n" + loan_file_text(current_loan(program_loan)) + schedule_dump())
              .second;
}
}  // namespace

void Session::after_session() {
  if (backend_.recording && schedule_of_recorded_runs() && !round_already(backend_.today())) {
    const std::string difference =
        round_trip_difference(KESTRAM8_ROUND_TRIP_PROBE, backend_.today());
    if (!difference.empty()) {
      ADD_FAILURE() << "Saved and opened again in a new process, the loan differs:\n"
                    << difference << "The screen:\n"
                    << dump();
    }
  }
  // Without a loan file the program keeps no record once the session ends.
  if (backend_.turned_on && open_loan_file.path.empty()) {
    program_loan.keep_run_record = false;
    backend_.turned_on = false;
  }
}

Session& Session::keys(std::initializer_list<std::string> keys) {
  for (const std::string& k : keys) {
    if (k.size() > 1 && k[0] != '\0') {
      backend_.type(k);
    } else {
      backend_.press(k);
    }
  }
  return *this;
}

void Session::prepare() {
  use_backend(backend_);
  reset_program_state();
  load_start_values();
  app.start_screen_shown = true;
}

std::string Session::row(int r, int col, int len) const {
  return screen().text(r, col, len);
}

std::string Session::row_trimmed(int r) const {
  std::string s = row(r);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Session::dump() const {
  std::string out;
  for (int r = 1; r <= SCREEN_ROWS; ++r) out += row(r) + "\n";
  return out;
}

void PrintTo(const Colour& c, std::ostream* os) {
  *os << static_cast<int>(c.fg) << "/" << static_cast<int>(c.bg) << " (" << palette_letter(c)
      << ")";
}

void PrintTo(const ColourPair& p, std::ostream* os) {
  PrintTo(Colour{static_cast<std::uint8_t>(p.fg), static_cast<std::uint8_t>(p.bg)}, os);
}
