// The engine's state: the schedule, the due date cursor and the count a run
// sets aside.
#pragma once

// payment_count kept here while a run works on fewer installments; 0 when
// nothing is set aside.
extern int saved_installment_count;

// Keeps payment_count and makes the shorter count the schedule's count.
void set_aside_payment_count(int shorter_count);
// payment_count back as it was, when one is set aside (the main menu).
void restore_payment_count();

void reset_engine_state();
