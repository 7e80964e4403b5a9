// The key figures of a loan's schedule, and, when the loan holds reworks,
// those of its plain schedule (the calculation alone, on its own terms)
// beside them, with the differences.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loan.h"
#include "engine/schedule.h"
#include "files/loan_file.h"
#include "files/output.h"

// The key figures of one schedule, to the cent as shown.
struct ScheduleSummary {
  ShownAmount regular_payment;
  int installments = 0;
  int final_year = 0;
  int final_month = 0;
  int final_day = 0;
  ShownAmount final_payment;
  ShownAmount total_paid;
  ShownAmount total_interest;

  bool operator==(const ScheduleSummary&) const = default;
};
// The loan's summary, and the plain schedule's beside it when the loan
// holds reworks.
struct LoanSummary {
  ScheduleSummary schedule;
  std::optional<ScheduleSummary> plain;
  // The rate changes in force, in the order of their installments.
  std::vector<RateInForce> rate_changes;
};
// Reads the figures off |loan|, which was read from |file|; where the loan
// holds reworks, the plain schedule is calculated from |file| on a loan of
// its own (plain_schedule). The reason it failed, or empty.
std::string summarise_loan(const Loan& loan, const LoanFile& file, LoanSummary& summary);
// The plain schedule of the loan |file| holds, in |plain|: its calculation
// alone, on the terms it was made on (or, without one, the terms calculated
// in full). The field and the reason it cannot be, or empty.
std::string plain_schedule(const LoanFile& file, Loan& plain);
// The differences, plain less reworked: interest saved (negative when the
// reworks add interest), installments saved, and the days by which the
// payoff comes earlier (negative when later).
std::int64_t interest_saved_cents(const LoanSummary& s);
int installments_saved(const LoanSummary& s);
long payoff_days_earlier(const LoanSummary& s);

// One line of the summary as a person reads it: the figure's label, the
// schedule's figure, and with reworks the plain schedule's and the
// difference (where one is told).
struct SummaryLine {
  std::string_view label;
  std::string figure;
  std::string plain;
  std::string difference;
};
// The summary's lines, amounts as amount() writes them, or grouped in
// thousands for a page (Output::grouped_amount) when |grouped|.
std::vector<SummaryLine> summary_lines(const LoanSummary& s, bool grouped);

// A whole number of cents as the amount it shows.
ShownAmount from_cents(std::int64_t cents);
