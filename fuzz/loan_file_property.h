// What holds for any text read as a loan file: it opens, or it is refused
// with the field and the reason; and a loan that opens, saved and opened
// again, is the same loan with the same schedule, saved as the same bytes.
// The loan-file fuzz target checks it on every input, and the tests replay
// the inputs it found through it.
#pragma once

#include <string>
#include <string_view>

// Empty when it holds for |text|; otherwise what broke, for a person to read.
// A text that opens also runs every export, and its saved text reopens as
// the loan held (saved_text_reopens).
std::string loan_file_property_broken(std::string_view text);
