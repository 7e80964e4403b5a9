// Golden screens and expected printer files.
//
// A screen block is a raw string of rows, compared from a first row on; each
// expected row is compared with the screen row less its trailing blanks, as a
// UTF-8 terminal shows it (the frame, the arrows and the quick-scan's lines
// as ╔ ═ ║ ╠ │ ↑ ↓ and so on; any other byte outside ASCII as '?'). An
// attribute map holds one letter per column (a shorter line checks only its
// columns; '.' checks nothing):
//   n normal 7/1   r bar 7/4      b blinking 23/1   l label 1/3
//   v value 0/7    e entry 7/0    w warning 23/0    g schedule row 4/2
//   c totals bar 8/3                                ? any other pair
// A raw string's first line break (right after R"( ) is not a row.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/screen.h"
#include "shell/palette.h"

// The letter of a colour pair in attribute maps.
char palette_letter(Colour colour);

// The rows of the screen from first_row on, as many as |rows| has lines.
testing::AssertionResult screen_block_is(const TextScreen& screen, int first_row,
                                         std::string_view rows);
// The attribute letters of the same rows.
testing::AssertionResult screen_colours_are(const TextScreen& screen, int first_row,
                                            std::string_view attrs);

// The file tests/expected/<name> of the source tree, byte for byte.
std::string expected_file(const std::string& name);
// The printer's bytes against tests/expected/<name>; a failure names the
// first line that differs. With KESTRAM8_WRITE_EXPECTED=1 in the environment
// the file is written from the bytes instead (then read it through before
// committing it).
testing::AssertionResult printed_as_file(const std::string& bytes, const std::string& name);
