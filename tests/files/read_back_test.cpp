// A loan file's text read back before it is saved: refused, or opening as
// another loan, it is said why; either way the program holds its own loan,
// screen and reports' state afterwards.
#include "files/read_back.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/schedule.h"
#include "engine/state.h"
#include "files/loan_file.h"
#include "platform/headless.h"
#include "reports/state.h"
#include "terms/loan_figures.h"
#include "tests/support/loan_files.h"
#include "tests/support/scratch.h"

namespace {
class SavedTextReopens : public testing::Test {
 protected:
  void SetUp() override {
    use_backend(backend);
    print_text("the program's screen");
    ASSERT_TRUE(read_loan_file_text(GOOD).loan);
    keep_run_record = true;
    saved = loan_file_text(current_loan());
    reports.printer_width = "132";
  }
  void TearDown() override {
    keep_run_record = false;
    remove_backend();
  }

  void expect_left_as_it_was(const Schedule& rows, const std::vector<RecordedRun>& runs,
                             const TermsTexts& texts) {
    for (int k = 0; k < SCHEDULE_ROWS; ++k) EXPECT_EQ(schedule.row(k), rows.row(k)) << k;
    EXPECT_EQ(schedule_length(), 38);
    EXPECT_EQ(recorded_runs, runs);
    EXPECT_EQ(loan_terms.texts(), texts);
    EXPECT_TRUE(keep_run_record);
    EXPECT_EQ(installed_backend(), &backend);
    EXPECT_EQ(screen().text(1, 1, 20), "the program's screen");
    EXPECT_EQ(reports.printer_width, "132");
  }

  HeadlessBackend backend;
  std::string saved;
};
}  // namespace

TEST_F(SavedTextReopens, SaysWhyATextWouldNotOpenAsTheLoanHeld) {
  struct Case {
    const char* name;
    std::string text;
    std::string why;
  };
  const Case cases[] = {
      {"the loan held", saved, ""},
      {"refused", replaced(saved, "\"installment\": 12", "\"installment\": 700"),
       "it would not open again (reworks[2]: Type an installment from 1 to 38.)"},
      {"another balloon", replaced(saved, "\"1000\"", "\"900\""),
       "it would open with installment 12 changed"},
      {"another length", replaced(saved, "\"length\": 38\n}", "\"length\": 20\n}"),
       "it would not open again (length: the schedule has 38 installments, not 20)"},
      // The same loan, not in the writer's own bytes.
      {"other bytes", GOOD, "it would open as another loan"},
  };
  const Schedule rows = schedule;
  const std::vector<RecordedRun> runs = recorded_runs;
  const TermsTexts texts = loan_terms.texts();
  for (const Case& c : cases) {
    EXPECT_EQ(saved_text_reopens(c.text), c.why) << c.name;
    expect_left_as_it_was(rows, runs, texts);
  }
}

// A save whose text would open as another loan writes nothing and says why:
// here the record lost the B entry that the schedule holds, as a fault
// would leave it.
TEST_F(SavedTextReopens, ASaveThatWouldNotReopenWritesNothing) {
  const ScratchDirectory dir;
  const auto path = dir / "house.json";
  std::ofstream(path) << saved;
  ASSERT_EQ(open_loan(path.string()).reason, "");
  recorded_runs.pop_back();
  EXPECT_EQ(save_loan_if_changed(), "it would open with installment 12 changed");
  EXPECT_EQ(file_bytes(path), saved);
  open_loan_file = OpenLoanFile{};
}

// Without a schedule the length is what the next End works from, which End
// derives afresh: a length End cut to the table before ESC left its count
// prompt is no difference.
TEST_F(SavedTextReopens, WithoutAScheduleTheLengthIsNoDifference) {
  reset_engine_state();
  loan_terms.term_years() = " 75";
  derive_loan_figures();
  cap_schedule_length();
  ASSERT_EQ(schedule_length(), 600);
  EXPECT_EQ(saved_text_reopens(loan_file_text(current_loan())), "");
}
