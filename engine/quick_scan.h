#pragma once

// The whole schedule as one marker per installment; enters the main menu.
[[noreturn]] void quick_scan();
