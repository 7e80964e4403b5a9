// The schedule on the screen, twelve installments a page, with page totals
// or December (year) totals, paged with PgUp, PgDn, Home, End and ENTER.
#pragma once

// Option D: the choice of summaries, then the pages; ESC enters the menu.
[[noreturn]] void show_schedule();
// The column heading on row 11 with the balance before |first|; leaves the
// region at rows 11 to 24 and the cursor on row 12 in the row colour.
void show_schedule_heading(int first);
