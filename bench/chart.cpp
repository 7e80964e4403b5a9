// The chart and the report of a loan of 600 monthly installments, written
// into memory as --chart and --report write them: the loan as read, and the
// same loan with a larger payment from installment 120, whose chart and
// summary work out its plain schedule beside it.
#include <cstdio>
#include <string>

#include "bench/bench.h"
#include "files/chart_writer.h"
#include "files/loan_file.h"
#include "files/report_writer.h"

namespace {
const std::string TERMS =
    R"("format": "kestram8 loan", "version": 1, "borrower": "Oskar Brendelmeyer",
 "amount": "250000.00", "term": "50", "rate": "6.25", "compounding": "semi-annually",
 "payments": "monthly", "loan_date": "2027-01-23", "first_payment_date": "2027-02-23",
 "lender": "Bramblewick Loans Inc.")";
const std::string REWORK =
    R"(, "calculation": {"count": 600}, "reworks": [{"option": "R", "amount": "1800",
 "start": "120", "length": 600}])";

void bench_one(const char* what, const std::string& text, int reps) {
  Loan loan;
  const LoanFileRead ready = ready_loan(loan, read_loan_file_text(text, loan));
  if (!ready.loan) {
    std::printf("chart and report: %s refused: %s\n", what, ready.reason.c_str());
    return;
  }
  std::size_t chart_bytes = 0, report_bytes = 0;
  double t0 = cpu_seconds();
  for (int i = 0; i < reps; ++i) {
    Output out;
    write_loan_chart(out, loan, *ready.loan, ChartSize{}, true);
    chart_bytes = out.written().size();
  }
  const double chart = (cpu_seconds() - t0) / reps;
  t0 = cpu_seconds();
  for (int i = 0; i < reps; ++i) {
    Output out;
    write_report(out, loan, *ready.loan, "01-23-2027");
    report_bytes = out.written().size();
  }
  const double report = (cpu_seconds() - t0) / reps;
  std::printf("%s: chart %.3f ms CPU (%zu bytes), report %.3f ms CPU (%zu bytes)\n", what,
              chart * 1e3, chart_bytes, report * 1e3, report_bytes);
}
}  // namespace

void bench_chart_and_report(int reps) {
  bench_one("600 installments", "{" + TERMS + "}", reps);
  bench_one("600 installments, reworked", "{" + TERMS + REWORK + "}", reps);
}
