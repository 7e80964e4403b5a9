// One line per calendar year of the schedule, on the screen or the printer.
#pragma once

// Option S; ends by entering the main menu.
[[noreturn]] void show_year_end_summaries();
