// A new interest rate from a chosen installment on, asked on option F's
// screen: the installment, the rate, the payment recast or kept, then the
// schedule worked out and shown in the quick-scan.
#pragma once

// Entered from option F with a schedule; ends in the quick-scan or the main
// menu.
[[noreturn]] void change_rate();
