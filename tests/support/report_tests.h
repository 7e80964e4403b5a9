// Shared set-up for the report tests: a schedule calculated for given terms
// and first due date, the options opened from the main menu (the hub above
// the reports), the screen read as rows and the printer as whole files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu.h"
#include "engine/state.h"
#include "reports/state.h"
#include "shell/state.h"
#include "tests/engine/engine_support.h"
#include "tests/support/golden.h"

class ReportsTest : public EngineTest {
 protected:
  // Every installment of the terms, the first due on |first_due|; the
  // session is back at the main menu afterwards.
  void calculate(const LoanTexts& t, const std::string& first_due = "04-07-1992",
                 const std::vector<std::string>& prompts = {key::ENTER, key::ENTER}) {
    loan_terms.first_payment_date() = first_due;
    enter_terms(t);
    for (const std::string& k : prompts) s.keys({k});
    s.keys({key::ENTER});  // leaves the quick-scan
    const ProgramOutcome out = s.run_routine([] { calculate_schedule(); });
    ASSERT_EQ(out.end, ProgramEnd::input_closed) << out.failure_text << s.dump();
  }

  // The option chosen at the main menu, then the keys; runs until they run out.
  ProgramOutcome option(const std::string& letter, const std::vector<std::string>& keys) {
    s.keys({letter});
    for (const std::string& k : keys) s.keys({k});
    return s.run_routine([] { main_menu(); });
  }

  // An attribute map of |count| whole rows in one palette letter.
  static std::string colour_rows(char letter, int count) {
    std::string map;
    for (int r = 0; r < count; ++r) map += "\n" + std::string(80, letter);
    return map;
  }
  testing::AssertionResult rows_coloured(int from, int to, char letter) const {
    return screen_colours_are(s.screen(), from, colour_rows(letter, to - from + 1));
  }
  testing::AssertionResult block(int from, const std::string& rows) const {
    return screen_block_is(s.screen(), from, "\n" + rows);
  }

  // The printer's bytes equal the file tests/expected/reports/|name|.
  void expect_printed(const std::string& name) {
    EXPECT_TRUE(printed_as_file(s.printed(), "reports/" + name));
  }
};
