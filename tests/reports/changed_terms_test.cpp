// Terms changed after a calculation, with no run since: the schedule stays
// as it was made, the printouts state the terms its rows were made from, and
// the screens that show it say once that it is from the earlier terms.
#include <string>
#include <vector>

#include "tests/support/report_tests.h"

namespace {
const LoanTexts HOUSE{"350000.00", "25", "5.19", "2", "12"};
const std::string EARLIER_TERMS_NOTE =
    "Schedule from the terms before the last change: [I], then [END], recalculates.";

// I at the main menu, ENTER to each field before |field| (1 to 9), the
// field's new text, and ESC: the terms changed, nothing calculated.
std::vector<std::string> change_field(int field, const std::string& text) {
  std::vector<std::string> keys{"i"};
  for (int n = 1; n < field; ++n) keys.push_back(key::ENTER);
  keys.push_back(text);
  // A frequency is one key; every other field ends with ENTER.
  if (text.size() > 1 || field < COMPOUNDS_PER_YEAR || field > PAYMENTS_PER_YEAR) {
    keys.push_back(key::ENTER);
  }
  keys.push_back(key::ESC);
  return keys;
}

std::vector<std::string> then(std::vector<std::string> keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

const std::vector<std::string> RATE_7_5 = change_field(NOMINAL_RATE, "7.5");
// The rate changed, then End and ENTER at both prompts: the run stops at the
// first installment it cannot hold, and the schedule is left as it was.
const std::vector<std::string> REFUSED_RUN = {"i",        key::ENTER, key::ENTER, key::ENTER,
                                              "9999999",  key::ENTER, key::END,   key::ENTER,
                                              key::ENTER, key::ENTER};
// R from installment 1 at 3000, the first cost kept: a run on the terms as
// they stand.
const std::vector<std::string> PAY_3000 = {"r",        "3000",     key::ENTER,
                                           key::ENTER, key::ENTER, key::ENTER};
const std::vector<std::string> PRINT_ALL = {"p", key::ENTER, key::ENTER, key::ENTER};
const std::vector<std::string> PRINT_YEAR_END = {"s", "p", key::ENTER};

class ChangedTerms : public ReportsTest {
 protected:
  // The keys at the main menu, until they run out.
  ProgramOutcome from_menu(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) s.keys({k});
    return s.run_routine([] { main_menu(); });
  }
  // Option P whole, then S on the printer: the bytes of both jobs.
  std::string print_both() {
    s.backend().printer_output().clear();
    from_menu(then(PRINT_ALL, PRINT_YEAR_END));
    return s.printed();
  }
};

struct ChangeCase {
  const char* name;
  std::vector<std::string> keys;  // from the main menu on
};
PRINTS_AS_ITS_NAME(ChangeCase)

const std::vector<ChangeCase> CHANGES = {
    {"rate_left_with_esc", RATE_7_5},
    {"run_refused", REFUSED_RUN},
    {"amount_left_with_esc", change_field(LOAN_AMOUNT, "400000")},
    {"term_left_with_esc", change_field(TERM_YEARS, "30")},
    // 50 years of bi-monthly payments, whose pages end after eight year
    // lines: the monthly rows' pages end after 48 installments.
    {"bi_monthly_over_50_years",
     {"i", key::ENTER, key::ENTER, "50", key::ENTER, key::ENTER, key::ENTER, "d", key::ESC}},
    {"compounding_monthly", change_field(COMPOUNDS_PER_YEAR, "e")},
};

class PrintoutAfterAChange : public ChangedTerms, public testing::WithParamInterface<ChangeCase> {};

// Both printouts are, byte for byte, those printed before the change: the
// heading states the terms the rows were made from.
TEST_P(PrintoutAfterAChange, StatesTheTermsOfItsRows) {
  calculate(HOUSE);
  // The first job switches the pitch to 80 columns; later ones find it so.
  const std::string before = print_both().substr(1);
  ASSERT_NE(before.find("Terms : 300 monthly payments of $2073.64."), std::string::npos);
  from_menu(GetParam().keys);
  ASSERT_NE(schedule.made_from, std::nullopt);
  ASSERT_NE(*schedule.made_from, loan_terms.texts()) << s.dump();
  EXPECT_EQ(print_both(), before) << s.dump();
}

INSTANTIATE_TEST_SUITE_P(Changes, PrintoutAfterAChange, testing::ValuesIn(CHANGES),
                         case_name<ChangeCase>);

// Once recalculated, or reworked by R, the rows are from the terms as they
// stand, and the heading states those. A new name shapes no row: the
// heading carries it, with the figures as they were.
TEST_F(ChangedTerms, HeadingFollowsTheRunsAndTheNames) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> heading;
  };
  const std::vector<Case> cases = {
      {"recalculated",
       then(RATE_7_5, {"i", key::END, key::ENTER, key::ENTER, key::ENTER}),
       {"Terms : 300 monthly payments of $2560.44.", "NOMINAL Annual Rate - 7.5%,"}},
      {"reworked",
       then(RATE_7_5, PAY_3000),
       {"Terms : 300 monthly payments of $2560.44 (OPTIONALLY REDUCED to",
        "NOMINAL Annual Rate - 7.5%,"}},
      {"renamed",
       change_field(BORROWER_NAMES, "Ada Quill"),
       {"Borrower(s) - Ada Quill,", "Terms : 300 monthly payments of $2073.64."}},
  };
  for (const Case& c : cases) {
    s.prepare();
    calculate(HOUSE);
    from_menu(c.keys);
    const std::string printed = print_both();
    for (const std::string& line : c.heading) {
      EXPECT_NE(printed.find(line), std::string::npos) << c.name << ": " << line << "\n"
                                                       << printed.substr(0, 600);
    }
  }
}

// P's choice offers the payments the rows hold, in their frequency's word.
TEST_F(ChangedTerms, ChoiceOffersThePaymentsOfTheRows) {
  calculate(HOUSE);
  from_menu(then(change_field(PAYMENTS_PER_YEAR, "f"), {"p"}));
  EXPECT_EQ(s.row_trimmed(17),
            "                   press [ENTER] to print all 300 monthly payments.")
      << s.dump();
}

// The display's December summaries close a year by the rows' frequency: a
// bi-weekly schedule's year at its last December installment, even once the
// terms say monthly, where every December installment would close one.
TEST_F(ChangedTerms, DecemberPagesFollowThePaymentsOfTheRows) {
  calculate({"350000.00", "25", "5.19", "2", "26"});
  const std::vector<std::string> pages = {"d", "d", key::PGDN};
  const auto shown = [&] {
    from_menu(pages);
    std::string rows;
    for (int r = 11; r <= 25; ++r) rows += s.row(r) + "\n";
    return rows;
  };
  const std::string before = shown();
  ASSERT_NE(before.find(" 1992 Totals"), std::string::npos) << before;
  from_menu(change_field(PAYMENTS_PER_YEAR, "a"));
  EXPECT_EQ(shown(), before);
}

struct NoteCase {
  const char* name;
  std::vector<std::string> keys;  // from the main menu on, ending at a prompt
  // Row 22 as the keys leave it.
  std::string row_22;
};
PRINTS_AS_ITS_NAME(NoteCase)

const std::vector<NoteCase> NOTES = {
    {"display", then(RATE_7_5, {"d"}), EARLIER_TERMS_NOTE},
    {"year_end", then(RATE_7_5, {"s"}), EARLIER_TERMS_NOTE},
    {"quick_scan", then(RATE_7_5, {"q"}), EARLIER_TERMS_NOTE},
    // The first payment date shapes every row's due date.
    {"first_payment_date", then(change_field(FIRST_PAYMENT_DATE, "05-07-1992"), {"d"}),
     EARLIER_TERMS_NOTE},
    {"unchanged", {"d"}, ""},
    {"renamed", then(change_field(LENDER_NAME, "Quill Savings"), {"d"}), ""},
    {"recalculated", then(RATE_7_5, {"i", key::END, key::ENTER, key::ENTER, key::ENTER, "d"}), ""},
    {"reworked", then(RATE_7_5, then(PAY_3000, {"q"})), ""},
};

class ScreenAfterAChange : public ChangedTerms, public testing::WithParamInterface<NoteCase> {};

// Where each screen reads its key: after D's and S's prompt marks, and at
// the start of the quick-scan's legend.
struct PromptAt {
  int row;
  int col;
};
PromptAt prompt_of(const std::string& option) {
  if (option == "d") return {18, 41};
  if (option == "s") return {16, 64};
  return {23, 1};
}

// D, S and Q say it on their blank row 22, in the screen's own colours,
// and read their key where they always do.
TEST_P(ScreenAfterAChange, SaysOnceTheRowsAreFromEarlierTerms) {
  const NoteCase& c = GetParam();
  calculate(HOUSE);
  from_menu(c.keys);
  EXPECT_EQ(s.row_trimmed(22), c.row_22) << s.dump();
  EXPECT_TRUE(rows_coloured(22, 22, 'n'));
  const PromptAt prompt = prompt_of(c.keys.back());
  EXPECT_EQ(s.screen().cursor_state().row, prompt.row);
  EXPECT_EQ(s.screen().cursor_state().col, prompt.col);
  EXPECT_EQ(s.screen().cursor_state().colour, palette::normal);
}

INSTANTIATE_TEST_SUITE_P(Notes, ScreenAfterAChange, testing::ValuesIn(NOTES), case_name<NoteCase>);

// A quick-scan of more than eight grid lines has no row to spare: the main
// menu says it, once, on its blank row.
TEST_F(ChangedTerms, AFullQuickScanLeavesTheNoteToTheMenu) {
  calculate({"4000.00", "30", "11.50", "2", "52"});
  from_menu(then(RATE_7_5, {"q"}));
  ASSERT_EQ(s.row(22, 1, 7), "    541") << s.dump();
  EXPECT_EQ(s.dump().find(EARLIER_TERMS_NOTE), std::string::npos) << s.dump();
  from_menu({key::ENTER});
  EXPECT_EQ(s.row_trimmed(22), EARLIER_TERMS_NOTE) << s.dump();
  EXPECT_TRUE(rows_coloured(22, 22, 'n'));
  from_menu({key::ESC});
  EXPECT_EQ(s.row_trimmed(22), "") << s.dump();
}
}  // namespace
