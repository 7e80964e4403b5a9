#pragma once

#include <string>
#include <string_view>
#include <vector>

// The whole schedule as one marker per installment; enters the main menu.
[[noreturn]] void quick_scan();
// The same with |note| on the first grid row left blank, saying why the
// option that opened it ended; with no blank row the main menu shows it.
[[noreturn]] void quick_scan(std::string_view note);
// The same after a run with news to tell: each of |lines| centred on a
// row of its own below the grid, in the screen's normal colours, then
// |note|; what finds no row there is held for the main menu.
[[noreturn]] void quick_scan(const std::vector<std::string>& lines, std::string_view note);
