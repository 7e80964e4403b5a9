// The terms entry screen of option I: its frame, the prompts, the walk
// through the fields and the way out through End and ESC.
#include "terms/terms_screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/schedule.h"
#include "shell/refusal_note.h"
#include "shell/state.h"
#include "terms/loan_terms.h"
#include "tests/support/golden.h"
#include "tests/terms/terms_session.h"

using namespace terms_test;

namespace {
// Starts from a std::string because adding a char to a bare literal would move a pointer, not
// append. Codes 24 and 25 are code page 437's arrows, written as ↑ and ↓ in the screen blocks. The
// 65 characters start in column 8: 40 - 32.5 is 7.5, and the half goes to the even column.
const std::string HELP = std::string("Navigate using [") + char(24) + "] [" + char(25) +
                         "] [HOME] [ENTER], [END] to start Calculation";

// The whole screen: the terms with the summary box, the title bar, the
// field's prompt and hint, and the help bar; field 1 marked and highlighted.
TEST(TermsScreen, OptionIDrawsTheFrameAndAsksTheFirstField) {
  // The box's figures follow from the fields. 3.0 years of 12 payments are 36; 11.50% compounded
  // twice a year is 5.75% a half-year, and the sixth root of 1.0575 gives 0.936149% a month;
  // 4000.00 repaid over 36 months at that rate takes 131.40.
  Session s;
  open_field(s, 1).run();
  // The literal has to be raw: the box's top line ends in a backslash, which in an ordinary
  // literal would join it to the next line.
  EXPECT_TRUE(screen_block_is(s.screen(), 1, R"(
                  KESTRAM8  Mortgage Amortization Calculator
  Mortgagor(s) NAME(S)..........>Oskar Brendelmeyer
  Mortgage AMOUNT............... 4000.00
  Amortization TERM (years)..... 3.0          /------ Current Terms -------\
  NOMINAL Annual Rate (%)....... 11.50        36 payments
  Interest COMPOUNDS yearly..... 2            131.40 monthly
  Yearly PAYMENTS............... 12           monthly rate  0.936149%
  LOAN (TRANSACTION) Date....... 03-07-1992   semi-annual interest compounds
  FIRST PAYMENT Date............ 04-07-1992
  Lending Company NAME.......... Bramblewick Loans Inc.
             --- Option "I"......Input terms of a new mortgage ---


            Mortgagor(s) NAME(S) now listed as  Oskar Brendelmeyer .

                 You may type up to 45 characters in name(s).







                Depress  ENTER  after typing to make the change.
       Navigate using [↑] [↓] [HOME] [ENTER], [END] to start Calculation)"))
      << s.dump();
  // One letter a cell: r for the red bars, l the label cells, v the value cells, e the highlighted
  // text, n the plain blue. The summary box takes columns 45 to 78 of rows 4 to 8; the value
  // colour shows again in columns 79 and 80.
  EXPECT_TRUE(screen_colours_are(s.screen(), 1, R"(
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
llllllllllllllllllllllllllllllllbeeeeeeeeeeeeeeeeeevvvvvvvvvvvvvvvvvvvvvvvvvvvvv
llllllllllllllllllllllllllllllllvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
llllllllllllllllllllllllllllllllvvvvvvvvvvvvnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnvv
llllllllllllllllllllllllllllllllvvvvvvvvvvvvnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnvv
llllllllllllllllllllllllllllllllvvvvvvvvvvvvnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnvv
llllllllllllllllllllllllllllllllvvvvvvvvvvvvnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnvv
llllllllllllllllllllllllllllllllvvvvvvvvvvvvnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnvv
llllllllllllllllllllllllllllllllvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
llllllllllllllllllllllllllllllllvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnneeeeeeeeeeeeeeeeeeeennnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
rrrrrrrrrrrrrrrrrrrrrrrreeeeeeerrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr)"));
  EXPECT_EQ(marked_field(s), 1);
  // The screen waits for the entry in white on blue at column 34.
  EXPECT_EQ(screen().cursor_row(), 2);
  EXPECT_EQ(screen().cursor_col(), 34);
  EXPECT_TRUE(screen().colour() == NORMAL);
}

// The mark belongs to the start-up drawing. Calling show_terms_fields again on the same screen
// must take away both its text and its red cells, or it would go on labelling figures the user has
// typed.
TEST(TermsScreen, SampleTagOnlyAtTheFirstDrawing) {
  Session s;
  s.keys({key::ENTER}).run();
  EXPECT_TRUE(screen_block_is(s.screen(), 5, R"(
  NOMINAL Annual Rate (%)....... 11.50            Sample Data)"));
  EXPECT_TRUE(screen_colours_are(s.screen(), 5, R"(
llllllllllllllllllllllllllllllllvvvvvvvvvvvvvvvvvrrrrrrrrrrrrrvvvvvvvvvvvvvvvvvv)"));
  // Later drawings of the rows leave the value cell as it is.
  s.run_routine([] { show_terms_fields(); });
  EXPECT_TRUE(screen_block_is(s.screen(), 5, R"(
  NOMINAL Annual Rate (%)....... 11.50)"));
  EXPECT_TRUE(screen_colours_are(s.screen(), 5, R"(
llllllllllllllllllllllllllllllllvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv)"));
}

struct PromptCase {
  int field;
  std::vector<std::pair<int, std::string>> lines;  // row, text from column 1, trimmed
};

// Fields 1, 5 and 6 are left to the tests of the whole screen and of the frequency lists. The
// blanks before a text fix its column: the amount's line has 37 characters, 40 - 18.5 is 21.5,
// which goes to column 22, so 21 blanks come first.
TEST(TermsScreen, EveryFieldShowsItsPromptCentred) {
  const PromptCase cases[] = {
      {2,
       {{14, std::string(21, ' ') + "The Mortgage AMOUNT is now  4000.00 ."},
        {16, std::string(15, ' ') + "Mortgage Amounts up to 9999999.99 are permitted."}}},
      {3,
       {{14, std::string(21, ' ') + "Methods of entering Amortization TERM"},
        {16, std::string(14, ' ') + "YYY.YY (e.g 4.5 for 4.5 years or 4 years 6 months)"},
        {18, std::string(14, ' ') + "YYY,MM (e.g. 3,2 for 3 years 2 months or 3.125 yr)"},
        {20, std::string(18, ' ') + "or MMM* (e.g. 180* for 180 months (15 yr)"}}},
      {4,
       {{14, std::string(10, ' ') + "The NOMINAL Annual Interest Rate is set at  11.50  per-cent."},
        {16, std::string(11, ' ') + "Type the Annual Interest Rate as per-cent (e.g. 11.875)."}}},
      {7,
       {{14, std::string(13, ' ') + "The LOAN (TRANSACTION) Date is now set to  03-07-1992 ."},
        {16, std::string(18, ' ') + "Type any correction as MMDDYY or MM-DD-YYYY."}}},
      {8,
       {{14, std::string(15, ' ') + "The FIRST PAYMENT Date is now set to  04-07-1992 ."},
        {16, std::string(18, ' ') + "Type any correction as MMDDYY or MM-DD-YYYY."}}},
      {9,
       {{14,
         std::string(9, ' ') + "The Lending Institution is listed as  Bramblewick Loans Inc. ."},
        {16, std::string(16, ' ') + "Type up to 45 characters of the Lender's name."}}},
  };
  for (const PromptCase& c : cases) {
    Session s;
    open_field(s, c.field).run();
    ASSERT_EQ(marked_field(s), c.field) << s.dump();
    // Goes through the whole prompt area, not just the rows the case names, so that a line left
    // from another prompt is found.
    for (int r = 13; r <= 23; ++r) {
      std::string expected;
      for (const auto& [row, text] : c.lines) {
        if (row == r) expected = text;
      }
      EXPECT_EQ(s.row_trimmed(r), expected) << "field " << c.field << " row " << r;
    }
    EXPECT_EQ(s.row(24, 16, 49), " Depress  ENTER  after typing to make the change.");
  }
}

// The sample's frequency is marked beside row A in both lists; below the
// list nothing, not even the ENTER hint on row 24; the help bar stays.
TEST(TermsScreen, FrequencyFieldsListTheirLettersWithoutTheEnterHint) {
  // The payments list is the compounding list with A and E changed over, which puts monthly first,
  // and without Daily. The same letter can therefore mean different things: A is 2 a year in field
  // 5 and 12 in field 6.
  const struct {
    int field;
    const char* rows;  // from row 14
  } cases[] = {
      {5, R"(
       Select the number of YEARLY Interest Compounds from A to H only

              Now >  [A].............Semi-annually (2 a year)
                     [B]....................Annual (1 a year)
                     [C].................Quarterly (4 a year)
                     [D]................Bi-monthly (6 a year)
                     [E]..................Monthly (12 a year)
                     [F]................Bi-weekly (26 a year)
                     [G]...................Weekly (52 a year)
                     [H]...................Daily (365 a year)

       Navigate using [↑] [↓] [HOME] [ENTER], [END] to start Calculation)"},
      {6, R"(
             Select the number of YEARLY Payments from A to G only

              Now >  [A]..................Monthly (12 a year)
                     [B]....................Annual (1 a year)
                     [C].................Quarterly (4 a year)
                     [D]................Bi-monthly (6 a year)
                     [E].............Semi-annually (2 a year)
                     [F]................Bi-weekly (26 a year)
                     [G]...................Weekly (52 a year)


       Navigate using [↑] [↓] [HOME] [ENTER], [END] to start Calculation)"},
  };
  for (const auto& c : cases) {
    Session s;
    open_field(s, c.field).run();
    EXPECT_TRUE(screen_block_is(s.screen(), 14, c.rows)) << s.dump();
    // One colour block serves both fields, because the sample's frequency is at A, and so on row
    // 16, in either list. Row 24 has no red cells, since no ENTER hint is drawn there.
    EXPECT_TRUE(screen_colours_are(s.screen(), 14, R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnneeeeeeennnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr)"))
        << c.field;
  }
}

// Runs a fresh session for each number of ENTERs from 0 to 9, so that every stop on the way is
// seen. 0 presses leave field 1 marked, 8 leave field 9, and the ninth wraps round to field 1.
TEST(TermsScreen, EnterThroughAllNineFieldsComesBackToTheFirstAndChangesNothing) {
  Session before;
  before.keys({key::ENTER}).run();
  std::vector<std::string> texts;
  // Copied out now, because loan_terms is shared by the sessions and holds the state of the latest
  // one. Fields count from 1, the vector from 0.
  for (int n = 1; n <= FIELD_COUNT; ++n) texts.push_back(loan_terms.field(n).text);

  for (int presses = 0; presses <= FIELD_COUNT; ++presses) {
    Session s;
    open_field(s, 1);
    for (int k = 0; k < presses; ++k) s.keys({key::ENTER});
    s.run();
    EXPECT_EQ(marked_field(s), presses % FIELD_COUNT + 1) << presses;
    if (presses == FIELD_COUNT) {
      for (int n = 1; n <= FIELD_COUNT; ++n) EXPECT_EQ(loan_terms.field(n).text, texts[n - 1]);
      EXPECT_EQ(s.bells(), 0);
      // Every field left as it was drawn, the marker gone from the others.
      EXPECT_EQ(s.row(2, 34, 47), "Oskar Brendelmeyer" + std::string(29, ' '));
      for (int r = 3; r <= 10; ++r) EXPECT_EQ(s.char_at(r, 33), ' ') << r;
    }
  }
}

struct NavCase {
  const char* name;
  int from;
  std::vector<std::string> keys;
  int to;
  int bells;
};

// DOWN settles what was typed before it moves: 99 is above the 50 years allowed, so the bell rings
// and field 3 stays. HOME goes to field 1 from fields 4 and 9, but in the two frequency lists it
// is refused like a wrong letter.
TEST(TermsScreen, NavigationKeysChooseTheNextField) {
  const NavCase cases[] = {
      {"up from the first wraps to the last", 1, {key::UP}, 9, 0},
      {"pgup goes back", 4, {key::PGUP}, 3, 0},
      {"down from the last wraps to the first", 9, {key::DOWN}, 1, 0},
      {"pgdn goes on", 2, {key::PGDN}, 3, 0},
      {"home goes to the first", 4, {key::HOME}, 1, 0},
      {"home from the lender", 9, {"Acme", key::HOME}, 1, 0},
      {"home refused in compounding", 5, {key::HOME}, 5, 1},
      {"home refused in payments", 6, {key::HOME}, 6, 1},
      {"up from payments", 6, {key::UP}, 5, 0},
      {"refused term is asked again", 3, {"99", key::DOWN}, 3, 1},
  };
  for (const NavCase& c : cases) {
    Session s;
    press(open_field(s, c.from), c.keys).run();
    EXPECT_EQ(marked_field(s), c.to) << c.name;
    EXPECT_EQ(s.bells(), c.bells) << c.name;
  }
  // Run apart from the table because loan_terms shows the latest session only. HOME drops the
  // typed Acme, where ENTER would have stored it.
  Session lender;
  press(open_field(lender, 9), {"Acme", key::HOME}).run();
  EXPECT_EQ(loan_terms.lender_name(), "Bramblewick Loans Inc.");
}

// A 45-character name ends in column 78, with nothing after it; the term's
// row holds the typed text, blanks through column 44, then the box.
TEST(TermsScreen, SettledFieldIsRedisplayedWithoutReachingTheBox) {
  // The amount gains ".00" while the term stays 12 as typed. Field 4 is being asked by then, so
  // none of these three rows may keep a highlight.
  Session s;
  press(open_field(s, 1), {std::string(45, 'N'), key::ENTER, "4000", key::ENTER, "12", key::ENTER})
      .run();
  EXPECT_TRUE(screen_block_is(s.screen(), 2, R"(
  Mortgagor(s) NAME(S).......... NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN
  Mortgage AMOUNT............... 4000.00
  Amortization TERM (years)..... 12           /------ Current Terms -------\)"));
  EXPECT_TRUE(screen_colours_are(s.screen(), 2, R"(
llllllllllllllllllllllllllllllllvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
llllllllllllllllllllllllllllllllvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
llllllllllllllllllllllllllllllllvvvvvvvvvvvvnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnvv)"));
}

// A refused entry leaves the field's cell as it was before the entry: the
// kept text highlighted, nothing of what was refused.
TEST(TermsScreen, RefusedEntryShowsTheKeptTextAgain) {
  // The two frequency cases have no ENTER: a key is judged as it is pressed there. 123456 is
  // longer than the kept 3.0, so a redraw that stopped at the kept text's length would leave its
  // end behind.
  const struct {
    int field;
    std::vector<std::string> keys;
    std::string cell;     // columns 34 to 44
    std::string colours;  // of the same columns
  } cases[] = {
      {3, {"75", key::ENTER}, "3.0        ", "eeevvvvvvvv"},
      {3, {"123456", key::DOWN}, "3.0        ", "eeevvvvvvvv"},
      {5, {"z"}, "2          ", "evvvvvvvvvv"},
      {6, {"1"}, "12         ", "eevvvvvvvvv"},
  };
  for (const auto& c : cases) {
    Session s;
    press(open_field(s, c.field), c.keys).run();
    const int row = c.field + 1;
    EXPECT_EQ(s.bells(), 1) << c.field;
    EXPECT_EQ(marked_field(s), c.field);
    EXPECT_EQ(s.row(row, 34, 11), c.cell) << c.field;
    // The 33 dots fill columns 1 to 33, so that the eleven letters fall on columns 34 to 44. The
    // e's reach just as far as the kept text: three cells for 3.0, one for 2.
    EXPECT_TRUE(screen_colours_are(s.screen(), row, std::string(33, '.') + c.colours)) << c.field;
  }
}

TEST(TermsScreen, ShorterNameReplacesTheOldOneCompletely) {
  Session s;
  press(open_field(s, 1), {"Bo", key::ENTER}).run();
  // The 48 cells run from column 33 to the end of the row: a blank where the marker stood, the two
  // letters, then 45 blanks over what the longer name had filled.
  EXPECT_EQ(s.row(2, 33, 48), " Bo" + std::string(45, ' '));
  EXPECT_EQ(loan_terms.borrower_names(), "Bo");
}

// END goes to the calculation without storing what was typed, so the field must not read 8
// afterwards. In field 6 the 8 is refused as it is pressed, hence the one bell, and END then works
// as usual.
TEST(TermsScreen, EndStartsTheCalculationFromAnyField) {
  for (int from : {1, 4, 6}) {
    Session s;
    press(open_field(s, from), {"8", key::END}).run();
    EXPECT_EQ(s.row(14, 12, 55), "The mortgage calls for 36 monthly paymentsto be repaid.")
        << from << "\n"
        << s.dump();
    EXPECT_EQ(s.bells(), from >= 5 ? 1 : 0);  // "8" is no letter of a frequency list
    EXPECT_EQ(loan_terms.field(from).text == "8", false);
  }
}

// Row r of a and b alike, characters and colours, from column |from| for
// |len| columns.
testing::AssertionResult same_cells(const Session& a, const Session& b, int r, int from = 1,
                                    int len = 80) {
  // Stops at the first cell that differs and prints both rows. Colours count too, so the right
  // text on the wrong bar still fails.
  for (int c = from; c < from + len; ++c) {
    if (a.char_at(r, c) != b.char_at(r, c) || !(a.colour_at(r, c) == b.colour_at(r, c))) {
      return testing::AssertionFailure() << "row " << r << " differs at column " << c << ":\n"
                                         << a.row(r) << "\n"
                                         << b.row(r);
    }
  }
  return testing::AssertionSuccess();
}

// The field asked again differs from the one the keys start in when ENTER accepted the entry and
// moved on before END was refused. The kept text belongs to the field asked, not to the one with
// the bad entry.
struct RefusalCase {
  const char* name;
  int field;  // the keys start here
  std::vector<std::string> keys;
  int asked;           // the field asked again
  const char* kept;    // its text, kept
  const char* reason;  // the note
};

// A refused entry rings the bell once and says why on row 13, centred, white
// on red: the only change to what the screen had drawn to ask for the field.
// The next key takes the note away and gives the row back.
void expect_refusal_explained(const RefusalCase& c) {
  // Three runs: the first stops with the note showing, the second draws the same field with no
  // refusal, the third adds a harmless LEFT. The third has to run last: loan_terms and
  // refusal_note_text() are shared and show the latest session, and the empty note expected at the
  // end is the one after LEFT.
  Session refused;
  press(open_field(refused, c.field), c.keys).run();
  Session plain;  // the field asked afresh, nothing refused
  open_field(plain, c.asked).run();
  Session next;
  press(open_field(next, c.field), c.keys);
  next.keys({key::LEFT}).run();

  for (const Session* s : {&refused, &next}) {
    EXPECT_EQ(s->bells(), 1) << c.name;
    EXPECT_EQ(marked_field(*s), c.asked) << c.name << "\n" << s->dump();
    // Compared up to column 44 and no further, since the summary box may show other figures once a
    // case has changed a term. The other field rows are left out as well, because an entry
    // accepted on the way, such as 0.05, stays on display there.
    EXPECT_TRUE(same_cells(*s, plain, c.asked + 1, 1, 44)) << c.name;
    for (int r = 11; r <= 25; ++r) {
      if (r == 13) continue;
      EXPECT_TRUE(same_cells(*s, plain, r)) << c.name;
    }
  }
  EXPECT_EQ(loan_terms.field(c.asked).text, c.kept) << c.name;

  // The blank on either side belongs to the note and its red bar, so both count in the length that
  // is centred: the 34 characters of the fifty-year reason make 36, and 40 - 18 puts the first
  // blank in column 22.
  const std::string note = std::string(" ") + c.reason + " ";
  const std::string row = refused.row(13);
  const auto at = row.find(note);
  // Has to be fatal: further down a string of that many characters is built, which cannot be done
  // with npos. A fatal check leaves this helper only, so the other cases of the table still run.
  ASSERT_NE(at, std::string::npos) << c.name << "\n" << refused.dump();
  const int left = static_cast<int>(at);
  // Centred as the screen centres every text: from column 40 - L/2, halves
  // to even.
  EXPECT_EQ(left + 1, static_cast<int>(std::nearbyint(40 - note.size() / 2.0))) << c.name;
  EXPECT_EQ(row.substr(0, at) + row.substr(at + note.size()), std::string(80 - note.size(), ' '));
  // The note on the red bar, the rest of the row on the blue.
  EXPECT_TRUE(screen_colours_are(refused.screen(), 13,
                                 std::string(at, 'n') + std::string(note.size(), 'r') +
                                     std::string(80 - at - note.size(), 'n')))
      << c.name;
  EXPECT_TRUE(same_cells(next, plain, 13)) << c.name;
  EXPECT_EQ(refusal_note_text(), "") << c.name;
}

// Each case is refused in the field itself, so the same field is asked again with its text kept.
// 51 left with DOWN shows that an arrow has the entry judged just as ENTER does.
TEST(TermsScreen, RefusedEntrySaysWhyUntilTheNextKey) {
  const RefusalCase cases[] = {
      {"amount above the largest the prompt names",
       2,
       {"9999999999", key::ENTER},
       2,
       "4000.00",
       "The mortgage amount must be 9999999.99 or less."},
      {"amount with a thousands separator",
       2,
       {"85,000", key::ENTER},
       2,
       "4000.00",
       "Type the amount without separators: 85000, not 85,000."},
      {"term over fifty years",
       3,
       {"75", key::ENTER},
       3,
       "3.0",
       "The term must be 50 years or less."},
      {"term over fifty years left with Down",
       3,
       {"51", key::DOWN},
       3,
       "3.0",
       "The term must be 50 years or less."},
      {"term in years and in months at once",
       3,
       {"1,2*", key::ENTER},
       3,
       "3.0",
       "Type the term one way: years (4.5), years,months (3,2) or months (180*)."},
      {"compounding letter beyond H",
       5,
       {"z"},
       5,
       "2",
       "Press a letter from A to H; ENTER keeps the one marked Now."},
      {"Home in the compounding list",
       5,
       {key::HOME},
       5,
       "2",
       "Press a letter from A to H; ENTER keeps the one marked Now."},
      {"daily payments",
       6,
       {"h"},
       6,
       "12",
       "Press a letter from A to G; ENTER keeps the one marked Now."},
  };
  for (const RefusalCase& c : cases) expect_refusal_explained(c);
}

// End with terms that make no payment asks the same field again, with the
// reason the figures cannot be worked out.
TEST(TermsScreen, RefusedEndSaysWhyUntilTheNextKey) {
  // Here ENTER accepts the value and moves on; END, pressed in the next field, is what finds that
  // no payment can come of it. So the field asked is one further on, and the kept text is that
  // field's. 0.05 years of monthly payments is 0.6 of a payment, hence too short.
  const RefusalCase cases[] = {
      {"term of letters",
       3,
       {"abc", key::ENTER, key::END},
       4,
       "11.50",
       "The term must be above 0: years (4.5), years,months (3,2) or months (180*)."},
      {"term too short for one payment",
       3,
       {"0.05", key::ENTER, key::END},
       4,
       "11.50",
       "The term is too short: it must be long enough for one payment."},
      {"negative rate", 4, {"-5", key::ENTER, key::END}, 5, "2", "The rate must be 0% or more."},
      {"negative amount",
       2,
       {"-1000", key::ENTER, key::END},
       3,
       "3.0",
       "The mortgage amount must be above 0."},
  };
  for (const RefusalCase& c : cases) expect_refusal_explained(c);
}

// The amount's value cell is not under the summary box, and a whole amount
// gains ".00": the redraw blanks all thirteen columns such a text reaches.
TEST(TermsScreen, ShorterAmountLeavesNothingOfALongerOne) {
  // Both texts have ten characters and reach thirteen columns with ".00". The first session proves
  // that they do; without it the second, which types 5000 over them, could pass with nothing to
  // clear.
  for (const char* longest : {"0000004000", "-999999999"}) {
    Session shown;
    press(open_field(shown, 2), {longest, key::ENTER}).run();
    EXPECT_EQ(shown.row(3, 34, 13), std::string(longest) + ".00");

    Session s;
    press(open_field(s, 2), {longest, key::ENTER, key::UP, "5000", key::ENTER}).run();
    EXPECT_TRUE(screen_block_is(s.screen(), 3, R"(
  Mortgage AMOUNT............... 5000.00)"))
        << longest;
    EXPECT_TRUE(screen_colours_are(s.screen(), 3, std::string(32, 'l') + std::string(48, 'v')))
        << longest;
    EXPECT_EQ(loan_terms.loan_amount(), "5000.00");
  }
}

TEST(TermsScreen, EndIsRefusedWhenTheTermsGiveNoPayment) {
  struct EndCase {
    const char* name;
    int field;
    const char* typed;
  };
  const EndCase cases[] = {
      {"amount of zero", 2, "0"},    {"negative amount", 2, "-4000"},
      {"negative rate", 4, "-5"},    {"term too short for one payment", 3, "0.05"},
      {"term of letters", 3, "abc"},
  };
  for (const EndCase& c : cases) {
    Session s;
    press(open_field(s, c.field), {c.typed, key::ENTER, key::END}).run();
    const int next = c.field + 1;
    // The entry itself is taken silently, so the one bell is END's, and the field in which END was
    // pressed stays marked.
    EXPECT_EQ(s.bells(), 1) << c.name;
    EXPECT_EQ(marked_field(s), next) << c.name << "\n" << s.dump();
    EXPECT_FALSE(schedule.schedule_ready) << c.name;
    EXPECT_EQ(s.row(14, 1, 80).find("The mortgage calls"), std::string::npos) << c.name;
    EXPECT_EQ(s.row(25, 8, 65), HELP) << c.name;
  }
  // A rate so high that the arithmetic overflows gives no payment either.
  Session overflow;
  // The letters need no ENTER, so END is pressed in field 7. With one payment a year the daily
  // factor is raised to the power 365: 9999999% a year is about 274 a day, and 275 to the power
  // 365 is near 10 to the 890, past the largest double.
  press(open_field(overflow, 4), {"9999999", key::ENTER, "h", "b", key::END}).run();
  EXPECT_EQ(overflow.bells(), 1);
  EXPECT_EQ(marked_field(overflow), 7);
  EXPECT_FALSE(schedule.schedule_ready);
  // So does daily compounding at 99999%: a payment beyond the cents.
  Session beyond;
  // Finite this time: a factor of about 3.74 a day to the power 365/12 is of the order of 10 to
  // the 17 a month, and the payment on 4000.00 is thousands of times that. The box keeps its 36
  // payments but shows 0.00.
  press(open_field(beyond, 4), {"99999", key::ENTER, "h", key::END}).run();
  EXPECT_EQ(beyond.bells(), 1);
  EXPECT_EQ(beyond.row(5, 45, 14), "  36 payments ");
  EXPECT_EQ(beyond.row(6, 45, 14), "  0.00 monthly");
  EXPECT_FALSE(schedule.schedule_ready);

  // Mended terms let End through.
  Session s;
  // A refused END must leave the walk usable: UP returns to the amount, 4000 replaces the 0, and
  // the second END calculates.
  press(open_field(s, 2), {"0", key::ENTER, key::END, key::UP, "4000", key::ENTER, key::END}).run();
  EXPECT_EQ(s.row(14, 12, 55), "The mortgage calls for 36 monthly paymentsto be repaid.");
}

TEST(TermsScreen, EscInThePaymentsFieldRestoresTheStoredLetterOrder) {
  Session s;
  open_field(s, 6);
  s.keys({key::ESC, "i"});
  for (int k = 1; k < 5; ++k) s.keys({key::DOWN});
  s.run();
  EXPECT_EQ(marked_field(s), 5);
  EXPECT_EQ(s.row(16, 22, 40), "[A].............Semi-annually (2 a year)");
  EXPECT_EQ(frequency_table.row(1).count, 2.0);  // A reads Semi-annually again
  // The compounding letters follow the stored order too.
  Session t;
  open_field(t, 6);
  // Pressing A in field 5 must choose 2 a year; with the payments order left behind it would
  // choose 12. The letter's effect is checked apart from the list's text, as one could be right
  // without the other.
  t.keys({key::ESC, "i", key::DOWN, key::DOWN, key::DOWN, key::DOWN, "a"}).run();
  EXPECT_EQ(loan_terms.compounds_per_year(), "2");
}

// Daily is not offered for payments, so the h is refused and field 6 asked again before UP leaves
// it. The stored order must come back after that second asking too.
TEST(TermsScreen, LeavingThePaymentsFieldRestoresTheStoredLetterOrder) {
  Session s;
  press(open_field(s, 6), {"h", key::UP}).run();
  EXPECT_EQ(marked_field(s), 5);
  EXPECT_EQ(s.row(16, 22, 40), "[A].............Semi-annually (2 a year)");
  EXPECT_EQ(frequency_table.row(1).count, 2.0);  // A reads Semi-annually again
}

TEST(TermsScreen, OptionIPutsTheStartUpDatesBack) {
  Session s;
  press(open_field(s, 7), {"122591", key::ENTER, "010192", key::ENTER, key::ESC}).run();
  EXPECT_EQ(loan_terms.loan_date(), "12-25-1991");
  EXPECT_EQ(loan_terms.first_payment_date(), "01-01-1992");
  Session t;
  press(open_field(t, 7),
        {"122591", key::ENTER, "010192", key::ENTER, "Acme", key::ENTER, key::ESC, "i"})
      .run();
  EXPECT_EQ(loan_terms.loan_date(), "03-07-1992");
  EXPECT_EQ(loan_terms.first_payment_date(), "04-07-1992");
  EXPECT_EQ(loan_terms.lender_name(), "Acme");
  EXPECT_EQ(t.row(8, 34, 10), "03-07-1992");
  EXPECT_EQ(t.row(9, 34, 10), "04-07-1992");
}

TEST(TermsScreen, WrongDateBlinksItsMessageAndStartsTheFieldAgain) {
  Session s;
  // There is no month 13. The x and DOWN fall in the wait that follows: they do not ring, since
  // one bell is counted below, and they do not end it, since the message is still up.
  press(open_field(s, 7), {"13-01-1991", key::ENTER, "x", key::DOWN}).run();
  // The message blinks on row 20; the hint and the help bar are gone.
  EXPECT_TRUE(screen_block_is(s.screen(), 17, R"(



                         WRONG DATE -- press ENTER)"));
  for (int r = 21; r <= 25; ++r) EXPECT_EQ(s.row_trimmed(r), "") << r;
  EXPECT_TRUE(screen_colours_are(s.screen(), 17, R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnwwwwwwwwwwwwwwwwwwwwwwwwwwwnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn)"));
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(loan_terms.loan_date(), "03-07-1992");

  // ENTER acknowledges: the same field again, prompt and bars redrawn.
  Session t;
  // The first ENTER enters the date, the second ends the wait. The hint and the help bar were
  // wiped for the message, so their return on rows 24 and 25 is checked, along with the old date
  // highlighted in its cell.
  press(open_field(t, 7), {"13-01-1991", key::ENTER, key::ENTER}).run();
  EXPECT_EQ(marked_field(t), 7);
  EXPECT_EQ(t.row(14, 14, 55), "The LOAN (TRANSACTION) Date is now set to  03-07-1992 .");
  EXPECT_EQ(t.row_trimmed(20), "");
  EXPECT_EQ(t.row(24, 16, 49), " Depress  ENTER  after typing to make the change.");
  EXPECT_EQ(t.row(25, 8, 65), HELP);
  EXPECT_EQ(t.row(8, 34, 10), "03-07-1992");
  EXPECT_EQ(t.colour_at(8, 34), HIGHLIGHT);
}

// The wrong date's reason stands on row 13 beside the blinking message, the
// rest of the screen as before; keys other than ENTER leave both, and the
// field asked again keeps the reason until its next key.
TEST(TermsScreen, WrongDateSaysWhyUntilTheFieldIsTypedIn) {
  const std::string note = " 02-30-2027: February 2027 has 28 days. ";
  // Centred from column 40 - 40/2.
  const std::string note_row = std::string(19, ' ') + note + std::string(21, ' ');
  // The same widths as the text: 19, 40 and 21 cells make the 80, and the note's own two blanks
  // are red.
  const std::string note_colours =
      std::string(19, 'n') + std::string(40, 'r') + std::string(21, 'n');

  Session waiting;
  press(open_field(waiting, 8), {"02-30-2027", key::ENTER, "x", key::DOWN}).run();
  EXPECT_EQ(waiting.row(13), note_row) << waiting.dump();
  EXPECT_TRUE(screen_colours_are(waiting.screen(), 13, note_colours));
  EXPECT_TRUE(screen_block_is(waiting.screen(), 14, R"(
               The FIRST PAYMENT Date is now set to  04-07-1992 .

                  Type any correction as MMDDYY or MM-DD-YYYY.



                         WRONG DATE -- press ENTER)"));
  for (int r = 21; r <= 25; ++r) EXPECT_EQ(waiting.row_trimmed(r), "") << r;
  EXPECT_EQ(waiting.colour_at(20, 25), palette::warning);
  EXPECT_EQ(waiting.bells(), 1);

  Session plain;  // the field asked afresh, nothing refused
  open_field(plain, 8).run();
  Session asked;
  press(open_field(asked, 8), {"02-30-2027", key::ENTER, key::ENTER}).run();
  EXPECT_EQ(marked_field(asked), 8);
  EXPECT_EQ(asked.row(13), note_row) << asked.dump();
  // From the option's bar down, the field asked again must match a fresh one cell for cell except
  // on row 13, so nothing of the blinking message may stay behind.
  for (int r = 11; r <= 25; ++r) {
    if (r == 13) continue;
    EXPECT_TRUE(same_cells(asked, plain, r));
  }
  Session next;
  press(open_field(next, 8), {"02-30-2027", key::ENTER, key::ENTER, key::LEFT}).run();
  EXPECT_TRUE(same_cells(next, plain, 13));
  EXPECT_EQ(loan_terms.first_payment_date(), "04-07-1992");
}

// ESC ends the wait without an ENTER and goes to the menu, whose prompt is then on row 23.
// February 1992 has 29 days, so the 30th is refused even in a leap year, and the old date stands.
TEST(TermsScreen, EscDuringTheWrongDateWaitKeepsTheOldDate) {
  Session s;
  press(open_field(s, 8), {"02-30-1992", key::ENTER, key::ESC}).run();
  EXPECT_EQ(loan_terms.first_payment_date(), "04-07-1992");
  EXPECT_EQ(s.row(23, 33, 15), "Please select >");
}
}  // namespace
