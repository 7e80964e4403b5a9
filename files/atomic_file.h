// Writing a file so that a crash at any moment leaves either the old file or
// the new one, whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// What a write does besides the text, for a file held while it is written.
struct AtomicWrite {
  // Runs on the new file, whole and flushed, just before it takes the
  // file's name: false (with errno) stops the write, leaving the old file.
  std::function<bool(int fd)> before_rename;
  // The write fails (File exists) when a file has the name by the time the
  // new one would take it: the caller saw none there.
  bool only_if_missing = false;
  // When set, the new file is not closed: it stays open for reading and
  // writing, and its descriptor is left here for the caller to close.
  int* kept = nullptr;
};

// Writes |text| over the file at |path|: the new text goes into a file of its
// own in the same directory, flushed to disk, then renamed over the old one.
// Where the system allows, that file has no name until it is whole, so a
// program killed while writing it leaves nothing behind. The new file keeps
// the old one's mode and group, and its owner where the user may give files
// away (root); where the user may not give it the old group, its group gets
// no more than others had. A new file gets what the umask allows. A symlink
// is written through to its target and stays a symlink. The reason it
// failed, or empty.
std::string write_file_atomically(const std::string& path, std::string_view text,
                                  const AtomicWrite& how = {});
