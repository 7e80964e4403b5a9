// What the printed and shown reports keep: the page width chosen for the run,
// the counters of the job in progress and the sums of the page being shown.
#pragma once

#include <string>

struct Installment;

// Sums of amount, cost and principal paid over some installments.
struct ReportSums {
  double amount = 0;
  double cost = 0;
  double principal = 0;

  void add(const Installment& r);
};

struct ReportsState {
  // The year-end summaries' choice: "P" for the printer, "D" for the screen.
  std::string report_target;
  // The display's summaries, chosen at its first prompt: "E" every twelve
  // payments, "D" Decembers'.
  std::string summary_mode;
  // "" until the first printer set-up, then "80" or "132" for the whole run.
  std::string printer_width;
  // The first installment with nothing owed after it, as the job found it.
  int final_installment = 0;
  double page_number = 0;
  double line_count = 0;
  ReportSums page_sums;
  // December summaries: sums of the year so far.
  ReportSums year_sums;
};

extern ReportsState reports;

// Back to the start-up values: no width chosen, no job, no sums.
void reset_reports_state();

// The 132-column page: every line body moved right to column 30.
bool printing_wide();
