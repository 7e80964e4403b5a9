// The schedule on the line printer: all of it, the first n installments or
// a range, with headings, year lines, a totals line and page footers.
#pragma once

// Option P; ends by entering the main menu (ESC stops a job between lines).
[[noreturn]] void print_schedule();
