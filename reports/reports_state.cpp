/*
 * Keeps the report state shared by the reports, sums installment figures, and finds where the
 * schedule ends so that the loan's payment count can be cut to it.
 */
#include "reports/reports_state.h"

#include <algorithm>

#include "engine/schedule.h"

ReportsState reports;

void ReportSums::add(const Installment& r) {
  amount += r.amount;
  cost += r.cost;
  principal += r.principal_paid;
}

void ReportSums::add(const ReportSums& s) {
  amount += s.amount;
  cost += s.cost;
  principal += s.principal;
}

void reset_reports_state() {
  reports = ReportsState{};
}

bool printing_wide() {
  return reports.printer_width == "132";
}

#include "shell/numbers.h"
#include "shell/state.h"
#include "terms/loan_terms.h"

int schedule_final_installment(int n) {
  n = std::min(n, MAX_INSTALLMENTS);
  for (int k = 1; k <= n; ++k) {
    if (schedule.row(k).balance == 0) return k;
  }
  // Counted from the capped n, so at most MAX_INSTALLMENTS + 1.
  return n + 1;
}

void set_aside_installment_count(int final_installment) {
  // Stays 0 when the counts agree, so no earlier call's count lingers.
  shell.saved_installment_count = 0;
  if (final_installment != loan_terms.payment_count) {
    shell.saved_installment_count = static_cast<int>(whole_number(loan_terms.payment_count));
    loan_terms.payment_count = static_cast<float>(final_installment);
  }
  // Brings a "none found" result of MAX_INSTALLMENTS + 1 back within the schedule's rows.
  if (loan_terms.payment_count > MAX_INSTALLMENTS) loan_terms.payment_count = MAX_INSTALLMENTS;
}
