#pragma once

#include <string_view>

// The hub: draws rows 11 to 25 afresh, reads one letter and hands control
// on. Never returns.
[[noreturn]] void main_menu();

// An option chosen (by |letter|) before a schedule exists: the bell, the
// refusal naming it and the way to a schedule, then ENTER; rows 11 to 25
// are blank and the cursor on row 14 before it. Enters the main menu.
[[noreturn]] void refuse_without_schedule(char letter, std::string_view name);

// The terms screen (start-up's first showing and option I); END there runs
// the calculation. Enters the main menu.
[[noreturn]] void run_terms_screen();
