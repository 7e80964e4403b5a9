// The loan as a picture, SVG written by hand through an Output as the other
// exports are: the balance over the installments as a line (with the plain
// schedule's dashed beside it when the loan holds reworks), each calendar
// year's interest and principal as stacked bars below it, and a mark where
// a change of payment or rate starts. Its figures are the exports' own
// shown amounts, scaled: no figure is rounded a second time. It holds no
// script and names no font, image or style sheet from outside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/loan.h"
#include "files/loan_file.h"
#include "files/output.h"

// The picture's size in pixels.
struct ChartSize {
  int width = 800;
  int height = 600;
};
// Below these the labels no longer fit; above them is no screen.
inline constexpr ChartSize SMALLEST_CHART{480, 360};
inline constexpr ChartSize LARGEST_CHART{4000, 3000};

// A change that the chart marks where it starts: it takes effect from
// installment |from| on.
struct ChartMark {
  int from = 1;
  std::string label;
};

// What one chart is drawn from.
struct ChartInput {
  const Loan* loan = nullptr;
  // The plain schedule, dashed beside a reworked one; none without reworks.
  const Loan* plain = nullptr;
  std::vector<ChartMark> marks;
};

// The terms in words, for people: "4,000.00", "3 years", "36 monthly
// payments of 131.40" and "compounded semi-annually" (empty for a count of
// compoundings no frequency has).
struct TermsWords {
  std::string amount;
  std::string term;
  std::string payments;
  std::string compounding;
};
TermsWords terms_words(const LoanTerms& terms);

// The loan in two lines, as the chart's title and the report's lead give
// it: the borrower, the amount, the rate and the term; then the payments,
// the compounding, the first due date and the lender. From the terms the
// rows were made from.
struct LoanHeadline {
  std::string first;
  std::string second;
};
LoanHeadline loan_headline(const Loan& loan);

// The change that |run| made after the calculation, in words; empty for a
// calculation.
std::string change_words(const RecordedRun& run);
// The marks of the changes that hold from an installment on in |loan|, in
// the order of their installments: the rates in force, with a recast's
// payment while its first installment still pays it, and the payments of R
// that |file| (the file |loan| was read from) records, but those a later run
// made afresh.
std::vector<ChartMark> chart_marks(const Loan& loan, const LoanFile& file);

// The chart of |input| at |size| (within SMALLEST_CHART and LARGEST_CHART)
// into |out|: a document of its own with its XML declaration when
// |standalone|, else an element for a page to hold.
void write_chart(Output& out, const ChartInput& input, ChartSize size, bool standalone);

// The chart of |loan|, read from |file| and made ready (ready_loan), with
// the plain schedule worked out from |file| when the loan holds reworks. The
// reason the plain schedule cannot be, or empty.
std::string write_loan_chart(Output& out, const Loan& loan, const LoanFile& file, ChartSize size,
                             bool standalone);
