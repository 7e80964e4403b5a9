// Writing a file so that a crash at any moment leaves either the old file or
// the new one, whole.
#pragma once

#include <string>
#include <string_view>

// Writes |text| over the file at |path|: the new text goes into a file of its
// own in the same directory, flushed to disk, then renamed over the old one.
// Where the system allows, that file has no name until it is whole, so a
// program killed while writing it leaves nothing behind. A symlink is written
// through to its target and stays a symlink. The reason it failed, or empty.
std::string write_file_atomically(const std::string& path, std::string_view text);
