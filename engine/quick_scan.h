#pragma once

#include <string_view>

// The whole schedule as one marker per installment; enters the main menu.
[[noreturn]] void quick_scan();
// The same with |note| on the first grid row left blank, saying why the
// option that opened it ended; with no blank row the main menu shows it.
[[noreturn]] void quick_scan(std::string_view note);
