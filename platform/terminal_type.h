// Whether a terminal type can carry the program's full screen, judged from
// its terminal description alone: the terminal itself is not touched.
#pragma once

#include <string>

// Why the terminal type |term| cannot be used (unknown, or unable to move
// the cursor or clear the screen), as a sentence naming it; empty when it
// can be used.
std::string terminal_type_refusal(const char* term);

// Whether the terminal description in use has the string capability |name|.
bool has_string_capability(const char* name);
