// The top-level loop: unexpected failures keep the loan and return to the menu.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/schedule.h"
#include "terms/loan_terms.h"
#include "tests/support/session.h"

// Throws from routines run under the top-level loop and checks what the user sees and what
// survives. The loan terms and the schedule are globals, so the tests set and read them directly
// around the run. After prepare() a failure leads back to the menu; without it the program ends.
// An input_closed outcome means the keys ran out while the program was waiting for one.
TEST(UnexpectedFailure, IsShownAndTheMenuComesBackWithTheLoanKept) {
  Session s;
  s.prepare();
  loan_terms.borrower_names() = "Kept Borrower";
  schedule.row(1).amount = 131.40;
  schedule.schedule_ready = true;
  // This key dismisses the failure screen; the menu then finds no more input.
  s.keys({"x"});
  s.run_routine([] { throw PrinterFailure("Device fault"); });
  EXPECT_EQ(s.outcome().end, ProgramEnd::input_closed);
  EXPECT_EQ(s.row_trimmed(23), "                                Please select >") << s.dump();
  EXPECT_EQ(loan_terms.borrower_names(), "Kept Borrower");
  EXPECT_EQ(schedule.row(1).amount, 131.40);
  EXPECT_TRUE(schedule.schedule_ready);
}

TEST(UnexpectedFailure, ShowsItsTextUntilAKeyIsPressed) {
  Session s;
  s.prepare();
  // Asks for the row just past the last valid index, 602, so the lookup itself throws.
  s.run_routine([] { schedule.row(SCHEDULE_ROWS); });
  EXPECT_EQ(s.outcome().end, ProgramEnd::input_closed);
  EXPECT_NE(s.dump().find("Installment 602 is outside the schedule"), std::string::npos)
      << s.dump();
  EXPECT_NE(s.row(16).find("Press any key to return to the main menu."), std::string::npos);
}

TEST(UnexpectedFailure, WithoutASoundStateEndsTheProgramWithItsText) {
  Session s;
  const ProgramOutcome out =
      run_program_from(s.backend(), [] { throw std::runtime_error("Device unavailable"); });
  EXPECT_EQ(out.end, ProgramEnd::input_closed);  // no key to read after the message
  Session t;
  // With a key to dismiss the message, the outcome is the failure and its text.
  t.keys({"k"});
  const ProgramOutcome ended =
      run_program_from(t.backend(), [] { throw std::runtime_error("Device unavailable"); });
  EXPECT_EQ(ended.end, ProgramEnd::failure);
  EXPECT_EQ(ended.failure_text, "Device unavailable");
}
