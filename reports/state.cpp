/*
 * Keeps the reports' shared state; reset assigns a fresh value whole.
 */
#include "reports/state.h"

ReportsState reports;

void reset_reports_state() {
  reports = ReportsState{};
}

bool printing_wide() {
  return reports.printer_width == "132";
}
