#include "reports/state.h"

#include <algorithm>

#include "engine/schedule.h"
#include "shell/numbers.h"
#include "terms/loan_terms.h"

ReportsState reports;

void ReportSums::add(const Installment& r) {
  amount += r.amount;
  cost += r.cost;
  principal += r.principal_paid;
}

void reset_reports_state() {
  reports = ReportsState{};
}

bool printing_wide() {
  return reports.printer_width == "132";
}

int payment_rows() {
  return std::min(static_cast<int>(whole_number(loan_terms.payment_count)), MAX_INSTALLMENTS);
}
