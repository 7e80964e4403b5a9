// A loan file survives the program being killed at any moment of a run of
// saves: kestram8_save_run (tests/app/save_run.cpp) opens the loan at 11.50
// and changes the rate to 9.25 and back again and again, each change saved
// by the program's own path, and is sent SIGKILL at a random moment, 200
// times. After each kill the file reads as a loan and holds, byte for byte,
// either the old loan or the new one; anything else left behind is a save's
// temporary file, whole where the directory takes files without a name.
//
// Half the moments are a random delay over the whole run, which mostly
// lands inside the slow system calls (the flush to disk); the other half are
// a random point between two of its system calls, found by tracing it, which
// lands as often on the quick steps of a save (the file opened, written,
// renamed) as on the slow ones. What the file holds changes only in a
// system call, so these points reach every state a save passes through; the
// clock's moments add a system call cut short inside.
// KESTRAM8_CRASH_SEED=N repeats a seed; the traced moments come back the
// same.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "files/open_loan_file.h"
#include "tests/support/loan_files.h"
#include "tests/support/scratch.h"
#include "tests/support/session.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int KILLS = 200;
// Rounds of one run of saves: odd, so that a whole run ends at 9.25.
constexpr int ROUNDS = 21;

// How the run is watched: by the clock, or traced at its system calls.
enum class Watch { clock, traced };

pid_t start_run(const std::string& path, int rounds, Watch watch) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (watch == Watch::traced) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    // The leak check at exit cannot run under a tracer.
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string more = std::string(options != nullptr ? options : "") + ":detect_leaks=0";
    setenv("ASAN_OPTIONS", more.c_str(), 1);
  }
  const std::string count = std::to_string(rounds);
  execl(KESTRAM8_SAVE_RUN, KESTRAM8_SAVE_RUN, path.c_str(), count.c_str(),
        static_cast<char*>(nullptr));
  _exit(127);
}

// The run's wait status once it has ended.
int ended(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) == pid && !WIFEXITED(status) && !WIFSIGNALED(status)) {
  }
  return status;
}

// A traced run, killed when it has made |kill_at| stops at the entry or
// exit of a system call (never, when -1); its wait status, and the stops it
// made.
struct TracedEnd {
  int status = 0;
  long stops = 0;
};
TracedEnd run_traced(const std::string& path, int rounds, long kill_at) {
  const pid_t pid = start_run(path, rounds, Watch::traced);
  TracedEnd end;
  waitpid(pid, &end.status, 0);  // stopped at its start
  if (!WIFSTOPPED(end.status)) return end;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int pass_on = 0;
  for (;;) {
    if (end.stops == kill_at) {
      kill(pid, SIGKILL);
      end.status = ended(pid);
      return end;
    }
    ptrace(PTRACE_SYSCALL, pid, nullptr, pass_on);
    pass_on = 0;
    waitpid(pid, &end.status, 0);
    if (!WIFSTOPPED(end.status)) return end;
    if (WSTOPSIG(end.status) == (SIGTRAP | 0x80)) {
      ++end.stops;
    } else {
      pass_on = WSTOPSIG(end.status);
    }
  }
}

// A run to its end.
int run_whole(const std::string& path, int rounds) {
  return ended(start_run(path, rounds, Watch::clock));
}

// A run killed |delay| after it was started (or ended on its own before).
int run_killed_after(const std::string& path, int rounds, Clock::duration delay) {
  const auto start = Clock::now();
  const pid_t pid = start_run(path, rounds, Watch::clock);
  std::this_thread::sleep_until(start + delay);
  kill(pid, SIGKILL);
  return ended(pid);
}

bool exited_cleanly(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The directory can hold a file without a name (O_TMPFILE).
bool takes_unnamed_files(const std::filesystem::path& dir) {
  const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool begins(const std::string& whole, const std::string& part) {
  return whole.compare(0, part.size(), part) == 0;
}

std::uint64_t chosen_seed() {
  if (const char* s = std::getenv("KESTRAM8_CRASH_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

using LoanFileCrash = LoanFileFixture;
}  // namespace

TEST_F(LoanFileCrash, AKillAtAnyMomentOfARunOfSavesLeavesTheOldLoanOrTheNew) {
  const auto file = dir / "house.json";
  const std::string path = file.string();

  // The old loan: the sample loan calculated, saved by the program.
  ASSERT_EQ(open_loan(path).reason, "");
  Session().keys({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER}).run();
  const std::string old_loan = file_bytes(file);
  ASSERT_NE(old_loan.find("\"rate\": \"11.50\""), std::string::npos) << old_loan;
  // The new one: a round of the run of saves.
  ASSERT_TRUE(exited_cleanly(run_whole(path, 1)));
  const std::string new_loan = file_bytes(file);
  ASSERT_NE(new_loan.find("\"rate\": \"9.25\""), std::string::npos) << new_loan;

  // A whole run, untouched: its length on the clock and in system calls.
  write_bytes(file, old_loan);
  const auto start = Clock::now();
  ASSERT_TRUE(exited_cleanly(run_whole(path, ROUNDS)));
  const auto whole_run = Clock::now() - start;
  ASSERT_EQ(file_bytes(file), new_loan);
  write_bytes(file, old_loan);
  const TracedEnd traced = run_traced(path, ROUNDS, -1);
  ASSERT_TRUE(exited_cleanly(traced.status));
  ASSERT_EQ(file_bytes(file), new_loan);

  const std::uint64_t seed = chosen_seed();
  SCOPED_TRACE("KESTRAM8_CRASH_SEED=" + std::to_string(seed));
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<Clock::rep> delay(0, whole_run.count());
  std::uniform_int_distribution<long> stop(0, traced.stops);
  int olds = 0;
  int news = 0;
  int temporaries = 0;
  const bool unnamed_files = takes_unnamed_files(dir.path());
  for (int kill = 0; kill < KILLS; ++kill) {
    write_bytes(file, old_loan);
    // Where tracing is not allowed, every moment is the clock's.
    const bool by_clock = traced.stops == 0 || kill % 2 == 0;
    const Clock::duration after(delay(random));
    const long at = stop(random);
    if (by_clock) {
      run_killed_after(path, ROUNDS, after);
    } else {
      run_traced(path, ROUNDS, at);
    }
    const std::string moment =
        by_clock ? std::to_string(std::chrono::duration<double, std::micro>(after).count()) + " us"
                 : "system call stop " + std::to_string(at);
    SCOPED_TRACE("kill " + std::to_string(kill) + " at " + moment);

    const std::string bytes = file_bytes(file);
    Loan loan;
    const LoanFileRead read = read_loan_file(path, loan);
    ASSERT_TRUE(read.loan) << read.field << ": " << read.reason << "\n" << bytes;
    ASSERT_TRUE(bytes == old_loan || bytes == new_loan) << bytes;
    ++(bytes == old_loan ? olds : news);

    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path() == file) continue;
      const std::string name = entry.path().filename().string();
      // mkstemp's six characters after the file's name and a point.
      EXPECT_TRUE(begins(name, "house.json.") && name.size() == 17) << name;
      const std::string cut = file_bytes(entry.path());
      EXPECT_TRUE(begins(old_loan, cut) || begins(new_loan, cut)) << name << ":\n" << cut;
      // A save writes into a file without a name where the directory allows
      // it, and names it only when whole: nothing part-written is left.
      if (unnamed_files) {
        EXPECT_TRUE(cut == old_loan || cut == new_loan) << name << ":\n" << cut;
      }
      ++temporaries;
      std::filesystem::remove(entry.path());
    }
  }
  // The kills fell on both sides of the saves.
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);
  std::printf("%d kills: %d left the old loan, %d the new; %d temporary files left behind\n", KILLS,
              olds, news, temporaries);
}
