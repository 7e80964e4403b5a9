// The files of a folder of fuzz inputs, as test parameters: what the
// fuzzers found (one folder for those that hold, one for those still open),
// and the seeds they start from.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

inline const std::filesystem::path SOURCE_DIR = KESTRAM8_SOURCE_DIR;

// In the order of their names; none when the folder is not there (a folder
// of open findings goes once the last of them is mended).
inline std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> paths;
  if (!std::filesystem::is_directory(dir)) return paths;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A test name from the file's: letters and digits, the rest as '_'.
inline std::string name_of(const testing::TestParamInfo<std::filesystem::path>& info) {
  std::string name = info.param.stem().string();
  std::replace_if(
      name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  return name;
}
