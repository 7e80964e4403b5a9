#pragma once

// The whole schedule as one marker per installment; enters the main menu.
[[noreturn]] void quick_scan();
// After a run has settled the schedule: the quick-scan, unless a run holds
// it back (then it returns).
void quick_scan_unless_suppressed();
