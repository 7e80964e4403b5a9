// A file the program keeps up to date while it runs, guarded so that nothing
// is written behind anyone's back: while one program may write it, others
// only read it (a lock on the file, which the system drops when that program
// ends, however it ends); a file the user may not write is only read; and a
// file changed on disk since it was read is never written over.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// An open file descriptor, closed when it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    reset(std::exchange(other.fd_, -1));
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes the file held (if any) and holds |fd| instead.
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

struct GuardedFile {
  // The file as last read or written, kept open: while the program may
  // write it, the lock that keeps other programs to reading is on it. The
  // system's locks are the process's, and closing any descriptor of the
  // file drops them, so the program opens the file it holds through this
  // one only.
  FileDescriptor fd;
  // False while the file is missing: it is created at the first write.
  bool exists = false;
  // What the file held when last read or written.
  std::string bytes;
  // Why the program may not write the file ("it is write-protected",
  // "process 4242 has it open"), or empty when it may.
  std::string read_only;
};

// The file at |path|, at most |max_bytes| + 1 bytes of it, in |bytes|: the
// system's reason it cannot be read ("Is a directory"), or empty. A missing
// file reads as empty with |missing| set.
std::string read_whole_file(const std::string& path, std::size_t max_bytes, std::string& bytes,
                            bool& missing);

// Reads the file at |path| into |file| (at most |max_bytes| + 1 bytes) and
// takes its lock when the user may write it; when another program holds
// the lock, or the user may not write the file, the file is read only, and
// read_only says why. A file already held is read again, keeping its lock
// while the path still names it. The reason the file cannot be read, or
// empty (also for a missing file).
std::string guard_file(const std::string& path, std::size_t max_bytes, GuardedFile& file);

// Writes |text| over the file at |path|, atomically, when the program may:
// no other program holds it, the user may write it, and it holds what was
// last read or written (nothing, for a file that was missing). A file read
// only is taken afresh first, for what kept it so may have gone. The new
// file is locked before it takes the path's name, so that the lock never
// lapses. The reason nothing was written, or empty.
std::string write_guarded_file(const std::string& path, std::string_view text, GuardedFile& file);
