// A guarded file: read only where the user may not write it or another
// process holds it, the lock gone with its holder and kept across a save,
// never written over once changed on disk; and the atomic write keeps the
// file's owner, group and mode.
#include "files/file_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "files/atomic_file.h"
#include "tests/support/scratch.h"

namespace {
constexpr std::size_t MAX_BYTES = 1024;
// The user and group "nobody".
constexpr unsigned NOBODY = 65534;

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Another file under the name, as sed -i and editors that rename leave.
void replace_by_rename(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path other = path.string() + ".new";
  write_text(other, text);
  std::filesystem::rename(other, path);
}

// A pipe's two ends, closed when it goes.
struct Pipe {
  Pipe() {
    if (pipe(fds) != 0) throw std::runtime_error("no pipe");
  }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  int fds[2] = {-1, -1};
};

std::string read_all(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// Runs |step| in a process of its own and returns what it wrote on the pipe
// once it has ended.
std::string in_another_process(const std::function<std::string()>& step) {
  Pipe p;
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string said = step();
    (void)!write(p.fds[1], said.data(), said.size());
    _exit(0);
  }
  close(p.fds[1]);
  p.fds[1] = -1;
  const std::string said = read_all(p.fds[0]);
  waitpid(pid, nullptr, 0);
  return said;
}

// Why another process, opening the file now, could only read it.
std::string read_only_for_another_process(const std::filesystem::path& path) {
  return in_another_process([&] {
    GuardedFile other;
    const std::string why = guard_file(path.string(), MAX_BYTES, other);
    return why.empty() ? other.read_only : "refused: " + why;
  });
}

// A process that holds the file until it is killed.
class Holder {
 public:
  explicit Holder(const std::filesystem::path& path) {
    Pipe ready;
    pid_ = fork();
    if (pid_ == 0) {
      GuardedFile held;
      guard_file(path.string(), MAX_BYTES, held);
      (void)!write(ready.fds[1], "h", 1);
      for (;;) pause();
    }
    close(ready.fds[1]);
    ready.fds[1] = -1;
    char c = 0;
    if (read(ready.fds[0], &c, 1) != 1) throw std::runtime_error("the holder did not start");
  }
  ~Holder() { kill_outright(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  pid_t pid() const { return pid_; }
  void kill_outright() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

class FileGuardTest : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  }
  ScratchDirectory dir;
  const std::filesystem::path path = dir / "loan.json";
};
}  // namespace

// A file the user may not write is only read, and a write leaves it as it
// was: for root, one that nobody may write; for anyone else, one the
// permissions keep from them (the directory is theirs, so nothing else
// stands in the rename's way).
namespace {
struct Protection {
  const char* name;
  bool as_nobody;
  unsigned owner;
  mode_t mode;
  std::string read_only;
};
void PrintTo(const Protection& c, std::ostream* os) {
  *os << c.name;
}
class WriteProtection : public FileGuardTest, public testing::WithParamInterface<Protection> {};
}  // namespace

TEST_P(WriteProtection, KeepsTheFileToReading) {
  const Protection& c = GetParam();
  write_text(path, "old\n");
  ASSERT_EQ(chown(path.c_str(), c.owner, c.owner), 0);
  ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
  std::optional<ActingAsAnotherUser> user;
  if (c.as_nobody) user.emplace(dir.path());
  GuardedFile file;
  ASSERT_EQ(guard_file(path.string(), MAX_BYTES, file), "");
  EXPECT_EQ(file.bytes, "old\n");
  EXPECT_EQ(file.read_only, c.read_only);
  EXPECT_EQ(write_guarded_file(path.string(), "new\n", file), c.read_only);
  user.reset();
  EXPECT_EQ(file_bytes(path), c.read_only.empty() ? "new\n" : "old\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, WriteProtection,
    testing::Values(Protection{"nobody_may_write_it", false, 0, 0444, "it is write-protected"},
                    Protection{"written_by_root_for_its_owner", false, NOBODY, 0644, ""},
                    Protection{"own_file_made_read_only", true, NOBODY, 0444,
                               "it is write-protected"},
                    Protection{"another_users_file", true, 0, 0644, "it is write-protected"},
                    Protection{"own_file", true, NOBODY, 0644, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// While one process holds the file, another only reads it and is told which
// process holds it; the lock goes when the holder is killed outright.
TEST_F(FileGuardTest, AnotherProcessHoldsTheFileUntilItIsKilled) {
  write_text(path, "old\n");
  Holder holder(path);
  const std::string held = "process " + std::to_string(holder.pid()) + " has it open";
  GuardedFile file;
  ASSERT_EQ(guard_file(path.string(), MAX_BYTES, file), "");
  EXPECT_EQ(file.read_only, held);
  EXPECT_EQ(write_guarded_file(path.string(), "new\n", file), held);
  EXPECT_EQ(file_bytes(path), "old\n");
  holder.kill_outright();
  // Nothing was changed meanwhile: the next write takes the file and saves.
  EXPECT_EQ(write_guarded_file(path.string(), "new\n", file), "");
  EXPECT_EQ(file.read_only, "");
  EXPECT_EQ(file_bytes(path), "new\n");
}

// A save puts a new file in place of the old one: it is locked before it
// takes the name, so that no other process ever finds the file unheld.
TEST_F(FileGuardTest, TheLockStaysWithTheFileAcrossSaves) {
  write_text(path, "old\n");
  GuardedFile file;
  ASSERT_EQ(guard_file(path.string(), MAX_BYTES, file), "");
  ASSERT_EQ(file.read_only, "");
  const std::string held = "process " + std::to_string(getpid()) + " has it open";
  EXPECT_EQ(read_only_for_another_process(path), held);
  for (const char* text : {"first\n", "second\n"}) {
    ASSERT_EQ(write_guarded_file(path.string(), text, file), "");
    EXPECT_EQ(read_only_for_another_process(path), held) << text;
  }
  // Read again, the file keeps its lock.
  ASSERT_EQ(guard_file(path.string(), MAX_BYTES, file), "");
  EXPECT_EQ(file.bytes, "second\n");
  EXPECT_EQ(read_only_for_another_process(path), held);
  file = GuardedFile{};
  EXPECT_EQ(read_only_for_another_process(path), "");
}

// Whatever another program did to the file since it was read or last
// written, a write goes over it only where nothing would be lost.
namespace {
struct OutsideChange {
  const char* name;
  std::function<void(const std::filesystem::path&)> change;
  std::string reason;
  std::string after;
};
void PrintTo(const OutsideChange& c, std::ostream* os) {
  *os << c.name;
}
class ChangedOnDisk : public FileGuardTest, public testing::WithParamInterface<OutsideChange> {};

const std::string CHANGED = "it was changed on disk since it was read";
}  // namespace

TEST_P(ChangedOnDisk, IsNeverWrittenOver) {
  const OutsideChange& c = GetParam();
  write_text(path, "old\n");
  GuardedFile file;
  ASSERT_EQ(guard_file(path.string(), MAX_BYTES, file), "");
  ASSERT_EQ(write_guarded_file(path.string(), "saved\n", file), "");
  c.change(path);
  EXPECT_EQ(write_guarded_file(path.string(), "mine\n", file), c.reason);
  EXPECT_EQ(file_bytes(path), c.after);
  if (!c.reason.empty()) {
    // Still refused at the next try: the file is read again first.
    EXPECT_EQ(write_guarded_file(path.string(), "mine again\n", file), c.reason);
    EXPECT_EQ(file_bytes(path), c.after);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedOnDisk,
    testing::Values(
        OutsideChange{"none", [](const auto&) {}, "", "mine\n"},
        OutsideChange{"written_in_place", [](const auto& p) { write_text(p, "theirs\n"); }, CHANGED,
                      "theirs\n"},
        OutsideChange{"replaced_by_a_rename",
                      [](const auto& p) { replace_by_rename(p, "theirs\n"); }, CHANGED, "theirs\n"},
        OutsideChange{"replaced_by_the_same_text",
                      [](const auto& p) { replace_by_rename(p, "saved\n"); }, "", "mine\n"},
        // Nothing is lost by making it again.
        OutsideChange{"removed", [](const auto& p) { std::filesystem::remove(p); }, "", "mine\n"},
        OutsideChange{"removed_and_made_again",
                      [](const auto& p) {
                        std::filesystem::remove(p);
                        write_text(p, "theirs\n");
                      },
                      CHANGED, "theirs\n"},
        OutsideChange{"made_write_protected", [](const auto& p) { chmod(p.c_str(), 0444); },
                      "it is write-protected", "saved\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is made at the first write; one that another program
// makes before that is theirs, and is not written over.
TEST_F(FileGuardTest, AMissingFileIsMadeUnlessAnotherMadeItMeanwhile) {
  for (const bool made_meanwhile : {false, true}) {
    std::filesystem::remove(path);
    GuardedFile file;
    ASSERT_EQ(guard_file(path.string(), MAX_BYTES, file), "");
    EXPECT_FALSE(file.exists);
    if (made_meanwhile) write_text(path, "theirs\n");
    EXPECT_EQ(write_guarded_file(path.string(), "mine\n", file),
              made_meanwhile ? "another program made it since it was opened" : "");
    EXPECT_EQ(file_bytes(path), made_meanwhile ? "theirs\n" : "mine\n");
  }
}

// What cannot be read as a file says so, without waiting on a pipe.
TEST_F(FileGuardTest, WhatIsNoFileIsRefused) {
  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"folder", "Is a directory"}, {"pipe", "not a regular file"}};
  for (const auto& c : cases) {
    GuardedFile file;
    EXPECT_EQ(guard_file((dir / c.name).string(), MAX_BYTES, file), c.reason) << c.name;
  }
  std::string bytes;
  bool missing = true;
  EXPECT_EQ(read_whole_file((dir / "folder").string(), MAX_BYTES, bytes, missing),
            "Is a directory");
  EXPECT_FALSE(missing);
}

// The new file takes the old one's owner, group and mode. Where the user
// may not give it the old group, its group gets only what others had.
namespace {
struct Ownership {
  const char* name;
  bool as_nobody;
  unsigned owner, group;
  mode_t mode;
  unsigned new_group;
  mode_t new_mode;
};
void PrintTo(const Ownership& c, std::ostream* os) {
  *os << c.name;
}
class AtomicWriteKeeps : public FileGuardTest, public testing::WithParamInterface<Ownership> {};
}  // namespace

TEST_P(AtomicWriteKeeps, OwnerGroupAndMode) {
  const Ownership& c = GetParam();
  write_text(path, "old\n");
  ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
  ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
  {
    std::optional<ActingAsAnotherUser> user;
    if (c.as_nobody) user.emplace(dir.path());
    ASSERT_EQ(write_file_atomically(path.string(), "new\n"), "");
  }
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(file_bytes(path), "new\n");
  EXPECT_EQ(st.st_uid, c.owner);
  EXPECT_EQ(st.st_gid, c.new_group);
  EXPECT_EQ(st.st_mode & 07777, c.new_mode);
}

INSTANTIATE_TEST_SUITE_P(Files, AtomicWriteKeeps,
                         testing::Values(Ownership{"another_users_file_written_by_root", false,
                                                   NOBODY, NOBODY, 0640, NOBODY, 0640},
                                         Ownership{"a_group_the_user_is_not_in", true, NOBODY, 0,
                                                   0664, NOBODY, 0644}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save never renames its text over anything but a regular file: a named
// pipe (or a device, which as root the rename would replace) stays as it is.
TEST_F(FileGuardTest, AnAtomicWriteReplacesOnlyARegularFile) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(write_file_atomically(path.string(), "new\n"), "not a regular file");
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
