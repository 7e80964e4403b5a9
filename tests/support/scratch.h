// For tests that write files: a fresh directory, removed with everything in
// it when the test is done, and a file's bytes as they stand.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestram8-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
    path_ = pattern;
  }
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The working directory, |to| while it lives.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& to) : was_(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
  }
  ~InDirectory() { std::filesystem::current_path(was_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path was_;
};

inline std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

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

// While it lives, a process running as root acts as an ordinary user, the
// owner of |dir|, so that permissions hold for it as they do for anyone
// (root itself writes even in a read-only directory). Any other user stays
// who it is.
class ActingAsAnotherUser {
 public:
  explicit ActingAsAnotherUser(const std::filesystem::path& dir) {
    if (geteuid() != 0) return;
    if (chown(dir.c_str(), NOBODY, NOBODY) != 0 || setegid(NOBODY) != 0) {
      throw std::runtime_error("root cannot act as another user");
    }
    if (seteuid(NOBODY) != 0) {
      if (setegid(0) != 0) std::abort();
      throw std::runtime_error("root cannot act as another user");
    }
    switched_ = true;
  }
  ~ActingAsAnotherUser() {
    if (switched_ && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
  }
  ActingAsAnotherUser(const ActingAsAnotherUser&) = delete;
  ActingAsAnotherUser& operator=(const ActingAsAnotherUser&) = delete;

 private:
  // The user and group "nobody" own nothing else.
  static constexpr unsigned NOBODY = 65534;
  bool switched_ = false;
};
