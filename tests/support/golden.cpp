/*
 * Compares screens and printer output with expected text for the tests. Screen rows are converted
 * to UTF-8 and colours to palette letters, then matched line by line, and every differing row is
 * gathered into one failure. Printer output is compared as raw bytes with a file, and the failure
 * shows only the first difference. File paths are built from KESTRAM8_SOURCE_DIR, which the build
 * must define.
 */
#include "tests/support/golden.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/cp437.h"

#ifndef KESTRAM8_SOURCE_DIR
#error "the tests read expected files from KESTRAM8_SOURCE_DIR"
#endif

namespace {
// Blank lines inside the text count as rows, but a final line break adds none: "\na\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> lines_of(std::string_view text) {
  if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      if (start < text.size()) lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A screen row as a UTF-8 terminal shows it: code page 437 line characters
// as their Unicode forms (each of 1 to 3 bytes).
std::string as_shown(const std::string& row) {
  std::string out;
  for (const char c : row) {
    // The cast to unsigned char comes first because plain char may be signed, which would turn
    // bytes from 0x80 up into negative values.
    const auto u = static_cast<std::uint32_t>(cp437_to_unicode(static_cast<unsigned char>(c)));
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      // For example the double line U+2550 becomes the bytes E2 95 90.
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string expected_path(const std::string& name) {
  return std::string(KESTRAM8_SOURCE_DIR) + "/tests/expected/" + name;
}

bool same_pair(Colour c, ColourPair p) {
  return c.fg == p.fg && c.bg == p.bg;
}

// The line number (from 1) on which offset lies, and that line of text.
std::string line_at(const std::string& text, std::size_t offset, int& number) {
  number = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++number;
      start = i + 1;
    }
  }
  const std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
}  // namespace

// The first matching pair wins. A pair added to the palette shows as '?' in attribute maps until
// it has an entry here.
char palette_letter(Colour colour) {
  struct Entry {
    ColourPair pair;
    char letter;
  };
  static const Entry entries[] = {
      {palette::normal, 'n'},  {palette::bar, 'r'},          {palette::blinking, 'b'},
      {palette::label, 'l'},   {palette::value, 'v'},        {palette::entry, 'e'},
      {palette::warning, 'w'}, {palette::schedule_row, 'g'}, {palette::totals_bar, 'c'},
  };
  for (const Entry& e : entries) {
    if (same_pair(colour, e.pair)) return e.letter;
  }
  return '?';
}

testing::AssertionResult screen_block_is(const TextScreen& screen, int first_row,
                                         std::string_view rows) {
  const std::vector<std::string> expected = lines_of(rows);
  std::ostringstream failures;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int row = first_row + static_cast<int>(i);
    // A row past the bottom is not read from the screen; the fixed text takes its place, so the
    // failure tells that the block runs too low.
    const std::string shown =
        row <= SCREEN_ROWS ? trimmed(as_shown(screen.text(row))) : "(below the screen)";
    if (shown != trimmed(expected[i])) {
      failures << "row " << row << "\n  expected: \"" << trimmed(expected[i])
               << "\"\n  shown:    \"" << shown << "\"\n";
    }
  }
  if (failures.str().empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << failures.str();
}

testing::AssertionResult screen_colours_are(const TextScreen& screen, int first_row,
                                            std::string_view attrs) {
  const std::vector<std::string> expected = lines_of(attrs);
  std::ostringstream failures;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int row = first_row + static_cast<int>(i);
    std::string shown;
    bool differs = false;
    for (std::size_t c = 0; c < expected[i].size() && c < SCREEN_COLS; ++c) {
      // Columns count from 1 on the screen but from 0 in the expected string.
      const char letter = palette_letter(screen.cell(row, static_cast<int>(c) + 1).colour);
      // The letter is kept even under a '.', so a failure shows the row's real colours in all the
      // columns looked at.
      shown += letter;
      if (expected[i][c] != '.' && expected[i][c] != letter) differs = true;
    }
    if (differs) {
      failures << "row " << row << " colours\n  expected: " << expected[i]
               << "\n  shown:    " << shown << "\n";
    }
  }
  if (failures.str().empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << failures.str();
}

std::string expected_file(const std::string& name) {
  std::ifstream in(expected_path(name), std::ios::binary);
  // A missing file gives this text instead of its bytes, so the path turns up in the comparison's
  // failure message.
  if (!in) return "(no file " + expected_path(name) + ")";
  std::ostringstream bytes;
  // Inserting an empty file sets the fail bit on this stream, but str() still returns the empty
  // string.
  bytes << in.rdbuf();
  return bytes.str();
}

testing::AssertionResult printed_as_file(const std::string& bytes, const std::string& name) {
  const char* write = std::getenv("KESTRAM8_WRITE_EXPECTED");
  // Only the exact value "1" switches to writing. The old file is then replaced and success
  // returned without a comparison.
  if (write != nullptr && std::string(write) == "1") {
    std::ofstream(expected_path(name), std::ios::binary) << bytes;
    return testing::AssertionSuccess();
  }
  const std::string expected = expected_file(name);
  if (bytes == expected) return testing::AssertionSuccess();
  // Ends as the length of the common beginning, counted from 0. When one text is the start of the
  // other, it equals the shorter one's size.
  std::size_t at = 0;
  while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at]) ++at;
  int line = 0;
  const std::string want = line_at(expected, at, line);
  // Both calls set line to the same number, because the bytes before the difference, and so their
  // line breaks, are equal.
  const std::string got = line_at(bytes, at, line);
  return testing::AssertionFailure()
         << "printer output differs from tests/expected/" << name << " at byte " << at << ", line "
         << line << "\n  expected: \"" << want << "\"\n  printed:  \"" << got << "\"\n  ("
         << bytes.size() << " bytes printed, " << expected.size() << " expected)";
}
