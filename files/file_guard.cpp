#include "files/file_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/atomic_file.h"

namespace {
std::string error_text(int error) {
  return std::strerror(error);
}

const std::string CHANGED_ON_DISK = "it was changed on disk since it was read";
const std::string MADE_SINCE = "another program made it since it was opened";

// The whole file, locked for writing: the lock every program that keeps this
// file takes before it may write it.
flock whole_file(short type) {
  flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return lock;
}

// Takes the lock on |fd|: who holds it instead, or empty when this program
// now does. A file system without locks leaves the file unlocked, guarded
// by the check before each write alone.
std::string take_lock(int fd) {
  for (int tries = 0; tries < 10; ++tries) {
    flock lock = whole_file(F_WRLCK);
    if (fcntl(fd, F_SETLK, &lock) == 0) return {};
    if (errno != EACCES && errno != EAGAIN) return {};
    flock held = whole_file(F_WRLCK);
    if (fcntl(fd, F_GETLK, &held) != 0) return "another program has it open";
    // Let go between the two asks: try again.
    if (held.l_type == F_UNLCK) continue;
    if (held.l_pid > 0) return "process " + std::to_string(held.l_pid) + " has it open";
    return "another program has it open";
  }
  return "another program has it open";
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The path names the file open at |fd|.
bool names(const std::string& path, int fd) {
  struct stat at_path {};
  struct stat open {};
  return stat(path.c_str(), &at_path) == 0 && fstat(fd, &open) == 0 && same_file(at_path, open);
}

// Why the user may not write the file at |path| (|st|): the permissions the
// system checks for the user, and for root, who may write anything, a file
// that nobody may write (chmod a-w), which is marked not to be written.
std::string write_protection(const std::string& path, const struct stat& st) {
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno == EROFS) return "it is on a read-only file system";
    if (errno == EACCES || errno == EPERM) return "it is write-protected";
    return error_text(errno);
  }
  if ((st.st_mode & 0222) == 0) return "it is write-protected";
  return {};
}

// All of the file at |fd| from its start, up to |limit| bytes.
std::string read_from_start(int fd, std::size_t limit, std::string& bytes) {
  bytes.clear();
  char chunk[65536];
  while (bytes.size() < limit) {
    const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
    const ssize_t n = pread(fd, chunk, want, static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return error_text(errno);
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return {};
}

// Opens the file at |path| for |file|, for reading and writing when the user
// may, and takes its lock; |file| is as new. The reason it cannot be
// opened, or empty (also when it is missing).
std::string open_and_lock(const std::string& path, GuardedFile& file) {
  // Not blocking: a pipe given as the loan file must not hang the program.
  constexpr int FLAGS = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = open(path.c_str(), O_RDWR | FLAGS);
  const bool for_writing = fd >= 0;
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
    fd = open(path.c_str(), O_RDONLY | FLAGS);
  }
  if (fd < 0) return errno == ENOENT ? std::string() : error_text(errno);
  file.fd.reset(fd);
  file.exists = true;
  struct stat st {};
  if (fstat(fd, &st) != 0) return error_text(errno);
  if (S_ISDIR(st.st_mode)) return error_text(EISDIR);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  file.read_only = write_protection(path, st);
  if (file.read_only.empty() && !for_writing) file.read_only = "it is write-protected";
  if (file.read_only.empty()) file.read_only = take_lock(fd);
  return {};
}

// A locked file that the path no longer names was replaced between the open
// and the lock (another program's write): its lock guards nothing.
bool lock_lapsed(const std::string& path, const GuardedFile& file) {
  return file.exists && file.read_only.empty() && !names(path, file.fd.get());
}

// The file as it is on disk now differs from what |file| last read or
// wrote; |exists| tells whether there is a file at all.
std::string changed_on_disk(const std::string& path, const GuardedFile& file, bool& exists) {
  struct stat now {};
  exists = stat(path.c_str(), &now) == 0;
  if (!exists) {
    // Nothing is there to write over: a file removed since is made again.
    return errno == ENOENT ? std::string() : error_text(errno);
  }
  if (!file.exists) return MADE_SINCE;
  if (std::string why = write_protection(path, now); !why.empty()) return why;
  std::string bytes;
  const std::size_t limit = file.bytes.size() + 1;
  if (names(path, file.fd.get())) {
    if (std::string why = read_from_start(file.fd.get(), limit, bytes); !why.empty()) return why;
  } else {
    // Another file under the name (written by another program, or by an
    // editor that renames): read through a descriptor of its own, whose
    // closing leaves the lock on the file held alone.
    const FileDescriptor other(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!other) return error_text(errno);
    if (std::string why = read_from_start(other.get(), limit, bytes); !why.empty()) return why;
  }
  return bytes == file.bytes ? std::string() : CHANGED_ON_DISK;
}
}  // namespace

void FileDescriptor::reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

std::string read_whole_file(const std::string& path, std::size_t max_bytes, std::string& bytes,
                            bool& missing) {
  bytes.clear();
  missing = false;
  const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd) {
    missing = errno == ENOENT;
    return missing ? std::string() : error_text(errno);
  }
  char chunk[65536];
  while (bytes.size() <= max_bytes) {
    const ssize_t n = read(fd.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return error_text(errno);
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return {};
}

std::string guard_file(const std::string& path, std::size_t max_bytes, GuardedFile& file) {
  struct stat st {};
  const bool kept = file.exists && file.read_only.empty() && names(path, file.fd.get()) &&
                    fstat(file.fd.get(), &st) == 0 && write_protection(path, st).empty();
  if (!kept) {
    // Closed first: a new descriptor of the same file would lose its lock
    // when this one closed.
    file = GuardedFile{};
    for (int tries = 0; tries < 10; ++tries) {
      if (std::string why = open_and_lock(path, file); !why.empty()) return why;
      if (!lock_lapsed(path, file)) break;
      file = GuardedFile{};
    }
    if (lock_lapsed(path, file)) return "it keeps being replaced by another program";
    if (!file.exists) return {};
  }
  return read_from_start(file.fd.get(), max_bytes + 1, file.bytes);
}

std::string write_guarded_file(const std::string& path, std::string_view text, GuardedFile& file) {
  if (!file.read_only.empty()) {
    // What kept the file to reading may have gone since (the holder ended,
    // the user made it writable): the file is taken afresh. The descriptor
    // held goes first, as its closing would drop the new one's lock.
    file.fd.reset();
    GuardedFile now;
    if (std::string why = open_and_lock(path, now); !why.empty()) return why;
    file.fd = std::move(now.fd);
    file.read_only = now.read_only;
    if (!file.read_only.empty()) return file.read_only;
  }
  bool exists = false;
  if (std::string why = changed_on_disk(path, file, exists); !why.empty()) return why;
  int kept = -1;
  AtomicWrite how;
  how.before_rename = [](int fd) {
    if (take_lock(fd).empty()) return true;
    errno = EAGAIN;
    return false;
  };
  how.only_if_missing = !exists;
  how.kept = &kept;
  if (std::string why = write_file_atomically(path, text, how); !why.empty()) {
    return exists || why != error_text(EEXIST) ? why : MADE_SINCE;
  }
  // The file the name held before goes, and its lock with it.
  file.fd.reset(kept);
  file.exists = true;
  file.bytes = text;
  return {};
}
