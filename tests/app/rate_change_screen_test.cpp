// Option F's V as the user meets it: the installment, the rate and the
// payment recast or kept asked in turn, every refusal with its reason, and
// the schedule the change makes shown in the quick-scan and printed with a
// line under the heading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu.h"
#include "engine/rate_change.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "reports/report_heading.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "tests/support/golden.h"
#include "tests/support/option_screens.h"
#include "tests/support/session.h"

namespace {

// The rows of two loans' schedules differ nowhere, bit for bit.
testing::AssertionResult same_rows(const Loan& a, const Loan& b) {
  for (int k = 0; k < SCHEDULE_ROWS; ++k) {
    if (!same_bits(a.schedule.row(k), b.schedule.row(k))) {
      return testing::AssertionFailure() << "installment " << k << " differs";
    }
  }
  if (schedule_length(a) != schedule_length(b)) {
    return testing::AssertionFailure() << "the lengths differ";
  }
  return testing::AssertionSuccess();
}

const std::string QUICK_SCAN_TITLE =
    "--- Option \"Q\"..........Quick-scan Payment Schedule/History ---";
}  // namespace

// Without a schedule V is refused as the menu refuses its options, naming
// it; ENTER then gives the menu back.
TEST(RateChangeScreen, IsRefusedWithoutASchedule) {
  Session s;
  s.keys({key::ENTER, "f", "v"}).run();
  EXPECT_EQ(s.bells(), 1);
  const std::string refusal = "  Selection \"V\" (RATE change) is invalid!  ";
  EXPECT_EQ(s.row(14, 18, static_cast<int>(refusal.size())), refusal) << s.dump();
  EXPECT_EQ(s.colour_at(14, 18), palette::bar);
  EXPECT_EQ(s.row(16, 16, 49), "FIRST: Use Option \"I\" to INPUT new Mortgage terms");
  EXPECT_EQ(s.row(17, 24, 32), "Depress [ESC/ENTER] to continue.");
  EXPECT_EQ(s.row_trimmed(11), "");
  s.keys({key::ENTER}).run_routine([] { main_menu(); });
  s.keys({"f", "v", key::ENTER}).run_routine([] { main_menu(); });
  EXPECT_EQ(s.row(13, 5, 7), "First >") << s.dump();
}

// Each prompt in turn, drawn as the options' screens are; the change the
// keys ask for is the one the engine makes, and the quick-scan shows it
// with the new regular payment on a line of its own.
TEST(RateChangeScreen, AsksInTurnAndShowsTheRecastInTheQuickScan) {
  Session s;
  with_keys(s, CALCULATED).run();
  Loan expected = program_loan;
  ASSERT_TRUE(apply_rate_change(expected, {13, "9.25", true}).done());

  from_menu(s, {"f", "v"});
  EXPECT_TRUE(screen_block_is(s.screen(), 11, R"(
        --- Option "F".......A new interest RATE from a payment on ---


           Depress [ENTER] for a new interest rate from payment 1,

         or type the payment number from which the new rate applies.


                                     >
)"));
  EXPECT_EQ(s.colour_at(11, 1), palette::bar);
  EXPECT_EQ(s.colour_at(19, 38), palette::blinking);
  EXPECT_EQ(screen().cursor_row(), 19);
  EXPECT_EQ(screen().cursor_col(), 40);

  from_menu(s, {"f", "v", "13", key::ENTER});
  EXPECT_TRUE(screen_block_is(s.screen(), 14, R"(
           The NOMINAL Annual Rate at payment 13 is 11.50 per-cent.

         Type the new Annual Interest Rate as per-cent (e.g. 11.875),
                 or depress [ESC/ENTER] to return to the menu.

                                     >
)"));
  from_menu(s, {"f", "v", "13", key::ENTER, "9.25", key::ENTER});
  EXPECT_TRUE(screen_block_is(s.screen(), 14, R"(
           From payment 13 at 9.25 per-cent, the 131.40 payments are

           [R] RECAST over the payments left (or depress [ENTER]),
               [K] KEPT as they are, until the loan is repaid.

                                     >
)"));

  from_menu(s, {"f", "v", "13", key::ENTER, "9.25", key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE) << s.dump();
  EXPECT_EQ(text_on(s, 14),
            "Regular Payments are now 128.59 from installment 13, at 9.25% (recast).");
  EXPECT_EQ(s.colour_at(14, 10), palette::normal);
  EXPECT_TRUE(same_rows(program_loan, expected));
  EXPECT_EQ(rate_changes(program_loan), rate_changes(expected));
  EXPECT_EQ(s.bells(), 0);
}

// K keeps the payment in force: at a lower rate the loan is repaid sooner.
// R and K in lower case choose as in upper case.
TEST(RateChangeScreen, KeepsThePaymentWithK) {
  for (const char* keep : {"k", "K"}) {
    Session s;
    with_keys(s, CALCULATED).run();
    Loan expected = program_loan;
    ASSERT_TRUE(apply_rate_change(expected, {13, "6", false}).done());
    from_menu(s, {"f", "v", "13", key::ENTER, "6", key::ENTER, keep});
    EXPECT_EQ(text_on(s, 14), "Regular Payments are now 131.40 from installment 13, at 6% (kept).")
        << s.dump();
    EXPECT_TRUE(same_rows(program_loan, expected));
    EXPECT_LT(schedule.final_installment(36), 36);
  }
}

// A kept payment that the interest outgrows: the balance grows to the
// schedule's 600 rows, whose grid leaves no row for the lines: the main
// menu shows the one that says from which installment the payment no
// longer covers the interest. A rate at which the balance would grow beyond
// what can be held stops with the schedule as it was.
TEST(RateChangeScreen, SaysWhenTheKeptPaymentNoLongerCoversTheInterest) {
  Session s;
  with_keys(s, CALCULATED).run();
  const Loan before = program_loan;
  Loan expected = program_loan;
  const RunResult run = apply_rate_change(expected, {13, "64", false});
  ASSERT_TRUE(run.done()) << run.reason;
  EXPECT_EQ(run.note, "From installment 13 the payment of 131.40 no longer covers the interest.");
  from_menu(s, {"f", "v", "13", key::ENTER, "64", key::ENTER, "k"});
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE) << s.dump();
  EXPECT_EQ(s.row(22, 69, 4), " 600");
  EXPECT_TRUE(same_rows(program_loan, expected));
  // The menu drawn afresh: the reason stands over the payment's line.
  from_menu(s, {});
  EXPECT_EQ(text_on(s, 22), run.note) << s.dump();
  EXPECT_EQ(s.colour_at(22, 5), palette::bar);

  Session limited;
  with_keys(limited, CALCULATED).run();
  from_menu(limited, {"f", "v", "13", key::ENTER, "70", key::ENTER, "k"});
  EXPECT_EQ(text_on(limited, 14), "The balance would grow too large to be held to the cent.")
      << limited.dump();
  EXPECT_EQ(text_on(limited, 16), "The schedule is left as it was.");
  EXPECT_TRUE(same_rows(program_loan, before));
  EXPECT_TRUE(rate_changes(program_loan).empty());
}

namespace {
struct Refused {
  const char* name;
  // Runs made first, from the main menu; none when empty.
  std::vector<std::string> before;
  // Then F and V, the last key or entry refused.
  std::vector<std::string> keys;
  const char* reason;
};
void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.name;
}
const Refused REFUSALS[] = {
    {"installment_0", {}, {"f", "v", "0", key::ENTER}, "Type a payment number from 1 to 36."},
    {"installment_after_the_last",
     {},
     {"f", "v", "37", key::ENTER},
     "Type a payment number from 1 to 36."},
    {"installment_after_the_loan_is_repaid",
     {"b", "12", key::ENTER, "1000", key::ENTER, "a", key::ENTER},
     {"f", "v", "30", key::ENTER},
     "Type a payment number from 1 to 27: the loan is repaid at payment 27."},
    {"rate_below_zero",
     {},
     {"f", "v", "13", key::ENTER, "-1", key::ENTER},
     "The rate must be 0% or more."},
    {"another_key_for_the_payment",
     {},
     {"f", "v", "13", key::ENTER, "9.25", key::ENTER, "x"},
     "Press R to recast the payment or K to keep it; ESC returns to the menu."},
    // A kept payment at a higher rate ran the schedule past the terms' 36.
    {"recast_beyond_the_terms",
     {"f", "v", "13", key::ENTER, "20", key::ENTER, "k", key::ENTER},
     {"f", "v", "38", key::ENTER, "20", key::ENTER, "r"},
     "The terms call for 36 payments: a recast starts by payment 36, or keep the payment."},
};
class RateChangeRefusal : public testing::TestWithParam<Refused> {};
}  // namespace

// A refused entry: the bell, the reason on the row below the prompt in
// white on red, the prompt asked again, and the schedule as it was.
TEST_P(RateChangeRefusal, SaysWhyAndAsksAgain) {
  const Refused& c = GetParam();
  Session s;
  with_keys(s, CALCULATED).run();
  if (!c.before.empty()) from_menu(s, c.before);
  const Loan before = program_loan;
  const int bells = s.bells();
  from_menu(s, c.keys);
  EXPECT_EQ(s.bells() - bells, 1) << s.dump();
  EXPECT_EQ(reason_on(s, 21), c.reason) << s.dump();
  const int from = static_cast<int>(s.row(21).find_first_not_of(' ')) + 1;
  EXPECT_EQ(s.colour_at(21, from - 1), palette::bar);
  EXPECT_EQ(s.colour_at(21, from), palette::bar);
  EXPECT_EQ(screen().cursor_row(), 19);
  EXPECT_EQ(screen().cursor_col(), 40);
  EXPECT_TRUE(same_rows(program_loan, before));
  EXPECT_EQ(rate_changes(program_loan), rate_changes(before));
}

INSTANTIATE_TEST_SUITE_P(Entries, RateChangeRefusal, testing::ValuesIn(REFUSALS),
                         [](const auto& info) { return std::string(info.param.name); });

// ESC at any prompt, and ENTER alone at the rate, leave for the menu with
// the schedule as it was.
TEST(RateChangeScreen, EscOrEnterAtTheRateLeavesTheScheduleAsItWas) {
  const std::vector<std::vector<std::string>> leaving = {
      {"f", "v", key::ESC},
      {"f", "v", "13", key::ENTER, key::ESC},
      {"f", "v", "13", key::ENTER, key::ENTER},
      {"f", "v", "13", key::ENTER, "9.25", key::ENTER, key::ESC},
  };
  for (const auto& keys : leaving) {
    Session s;
    with_keys(s, CALCULATED).run();
    const Loan before = program_loan;
    from_menu(s, keys);
    EXPECT_EQ(s.row(23, 33, 15), "Please select >") << s.dump();
    EXPECT_TRUE(same_rows(program_loan, before));
    EXPECT_TRUE(rate_changes(program_loan).empty());
  }
}
