// What holds for any text read as a loan file: it opens, or it is refused
// with the field and the reason; and a loan that opens, saved and opened
// again, is the same loan with the same schedule, saved as the same bytes.
// The loan-file fuzz target checks it on every input, and the tests replay
// the inputs it found through it.
#pragma once

#include <string>
#include <string_view>

// Empty when it holds for |text|; otherwise what broke, for a person to read.
// A text that opens also runs every export (exports_broken).
std::string loan_file_property_broken(std::string_view text);

// Every export of the loan file |text| runs without an exception: the
// summary, the schedule and the year-end summaries as text, CSV and JSON, and
// the print job at 80 and 132 columns, each from the text read afresh, with
// |today| as the date the print job prints. A refusal is no fault (a loan
// without a schedule its terms can give). What threw, or empty. The program
// then holds the last loan read.
std::string exports_broken(std::string_view text, const std::string& today);

// |text|, a loan file the program saved, read back with the loan held set
// aside: it opens as the loan held, with the same schedule bit for bit (every
// row, the length, the dated rows), and every export runs on it. The loan
// held is then as it was. What differs, or empty.
std::string saved_text_broken(std::string_view text, const std::string& today);
