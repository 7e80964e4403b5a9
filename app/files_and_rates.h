// Option F: the loan saved as a loan file (S), a loan file opened (O), and a
// new interest rate from a chosen installment on (V).
#pragma once

#include <string>

#include "shell/line_input.h"

// What the path prompts of S and O take: a name or a path, typed on the
// row below their text.
inline constexpr LineRequest PATH_ENTRY{InputKind::text, 72, Navigation::ignored};

// What a path typed at S or O names: the path as typed, or why it is
// refused.
struct TypedPath {
  std::string path;
  std::string refusal;
};
// The rule for typed paths: nullptr takes them as typed. A driver that must
// keep every file it makes in a folder of its own (the fuzzer, the soak
// run) sets its own.
extern TypedPath (*typed_path_rule)(const std::string& typed);

// Entered from the main menu with the letter F; never returns.
[[noreturn]] void files_and_rates();
