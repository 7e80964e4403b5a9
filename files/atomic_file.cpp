#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {
std::string error_text(int error) {
  return std::strerror(error);
}

// The file a symlink chain ends at: the new file replaces it, and the links
// stay links.
std::string link_target(const std::string& path, int& error) {
  std::string target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string link(static_cast<std::size_t>(st.st_size) + 256, '\0');
    const ssize_t got = readlink(target.c_str(), link.data(), link.size());
    if (got < 0) {
      error = errno;
      return {};
    }
    link.resize(static_cast<std::size_t>(got));
    if (link.front() != '/') {
      const std::size_t slash = target.rfind('/');
      if (slash != std::string::npos) link = target.substr(0, slash + 1) + link;
    }
    target = link;
  }
  return target;
}

// The new file takes the old one's place as it stood: its owner (only root
// may give a file away), its group (where the user is in it) and its mode.
// A group that cannot be kept gets what others had, so that nobody gains
// access by the write. A new file gets what the umask allows, as any file
// the user creates.
bool set_owner_and_mode(int fd, const std::string& target) {
  struct stat old {};
  if (stat(target.c_str(), &old) != 0) {
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0;
  }
  mode_t mode = old.st_mode & 07777;
  struct stat now {};
  if (fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      fchown(fd, old.st_uid, old.st_gid) != 0 &&
      fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    mode = (mode & ~mode_t{070}) | ((mode & 07) << 3);
  }
  return fchmod(fd, mode) == 0;
}

bool write_all(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A name beside |target| that no file has, given to the whole, unnamed file
// |fd|; empty (with errno) when it cannot be named.
std::string name_unnamed_file(int fd, const std::string& target) {
  static constexpr char LETTERS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::minstd_rand pick(std::random_device{}() ^ static_cast<unsigned>(getpid()));
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int tries = 0; tries < 100; ++tries) {
    std::string name = target + ".";
    for (int i = 0; i < 6; ++i) name += LETTERS[pick() % (sizeof LETTERS - 1)];
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return name;
    }
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

enum class Temporary { unnamed, named };

// The whole file renamed over |target|; with |only_if_missing|, only where
// no file has that name (a system without that rename links it instead).
int take_name(const std::string& temp, const std::string& target, bool only_if_missing) {
  if (!only_if_missing) return rename(temp.c_str(), target.c_str());
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (link(temp.c_str(), target.c_str()) != 0) return -1;
  unlink(temp.c_str());
  return 0;
}

// One try at the whole write; |retry| is set when an unnamed file could not
// be named, and the named way should be taken instead.
std::string write_through(const std::string& target, std::string_view text, const AtomicWrite& how,
                          Temporary kind, bool& retry) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string temp;
  int fd = -1;
  if (kind == Temporary::unnamed) {
    fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Not every file system has unnamed files.
      retry = true;
      return error_text(errno);
    }
  } else {
    temp = target + ".XXXXXX";
    fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return error_text(errno);
  }
  const auto fail = [&](int error) {
    if (fd >= 0) close(fd);
    if (!temp.empty()) unlink(temp.c_str());
    return error_text(error);
  };
  if (!set_owner_and_mode(fd, target) || !write_all(fd, text) || fsync(fd) != 0) {
    return fail(errno);
  }
  if (kind == Temporary::unnamed) {
    temp = name_unnamed_file(fd, target);
    if (temp.empty()) {
      retry = true;
      return fail(errno);
    }
  }
  if (how.before_rename && !how.before_rename(fd)) return fail(errno);
  if (how.kept == nullptr) {
    const int closed = close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
  }
  if (take_name(temp, target, how.only_if_missing) != 0) return fail(errno);
  if (how.kept != nullptr) *how.kept = fd;
  // The rename itself is made lasting by flushing the directory.
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return {};
}
}  // namespace

std::string write_file_atomically(const std::string& path, std::string_view text,
                                  const AtomicWrite& how) {
  int error = 0;
  const std::string target = link_target(path, error);
  if (error != 0) return error_text(error);
  // The rename would replace whatever stands there: a device, a pipe.
  if (struct stat st{}; stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return "not a regular file";
  }
  bool retry = false;
  std::string why = write_through(target, text, how, Temporary::unnamed, retry);
  if (retry) why = write_through(target, text, how, Temporary::named, retry);
  return why;
}
