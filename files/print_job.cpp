#include "files/print_job.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/schedule.h"
#include "platform/console.h"
#include "reports/printed_schedule.h"
#include "reports/report_heading.h"
#include "reports/state.h"
#include "terms/loan_figures.h"

namespace {
// No terminal: no key is ever waiting (the job's ESC polls find none), the
// date is the one given, and the printer is memory.
class ExportBackend : public Backend {
 public:
  explicit ExportBackend(std::string today) : today_(std::move(today)) {}
  std::string read_key(const TextScreen&) override { return ""; }
  std::string wait_key(const TextScreen&) override { throw InputClosed{}; }
  void beep() override {}
  std::string today() override { return today_; }
  PrinterPort& printer_port() override { return port_; }
  const std::string& bytes() const { return port_.bytes(); }

 private:
  std::string today_;
  MemoryPrinterPort port_;
};

// The program's reports' state, set aside while a job uses its own.
class KeptReports {
 public:
  KeptReports() : kept_(reports) {}
  ~KeptReports() { reports = std::move(kept_); }
  KeptReports(const KeptReports&) = delete;
  KeptReports& operator=(const KeptReports&) = delete;

 private:
  ReportsState kept_;
};

// A whole number of digits only; one beyond what fits is the largest.
unsigned long long digits_value(std::string_view digits) {
  unsigned long long n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return ec == std::errc::result_out_of_range ? ULLONG_MAX : n;
}

// The numbers of |range| (N or A,B, in digits) as P's prompt of seven
// characters holds them: a number beyond that is beyond every schedule, and
// is cut to the prompt's largest, which is refused as it is.
std::string prompt_entry(const std::string& range) {
  static constexpr unsigned long long LARGEST = 9999999;
  const auto held = [](std::string_view digits) {
    return std::to_string(std::min(digits_value(digits), LARGEST));
  };
  const std::size_t comma = range.find(',');
  if (comma == std::string::npos) return held(range);
  return held(range.substr(0, comma)) + "," + held(range.substr(comma + 1));
}

// Why P's choice refuses |range| (N or A,B, in digits), which it has just
// refused: the range it takes is a last installment from 1 to the payment
// count, from a first no later than the final installment.
std::string range_refusal(const Loan& loan, const std::string& range) {
  const std::size_t comma = range.find(',');
  const bool pair = comma != std::string::npos;
  const unsigned long long first = pair ? digits_value(range.substr(0, comma)) : 1;
  const unsigned long long last = digits_value(pair ? range.substr(comma + 1) : range);
  const auto count =
      static_cast<unsigned long long>(std::clamp<long>(schedule_length(loan), 0, MAX_INSTALLMENTS));
  const std::string taken = ": the range taken is 1 to " + std::to_string(count);
  std::string why = "range: " + range;
  if (first < 1 || last < first) return why + " names no installments to print" + taken;
  if (last > count) return why + " is above the payment count" + taken;
  return why + " starts after the final installment, " + std::to_string(reports.final_installment);
}
}  // namespace

std::string print_job_bytes(const Loan& loan, const ExportRequest& request,
                            const std::string& today, std::string& bytes) {
  const KeptReports kept;
  ExportBackend printer(today);
  const BackendInUse in_use(printer);
  reset_reports_state();
  std::string refusal;
  // The figures are checked first, as P checks them.
  if (!loan_figures_valid(loan.terms)) {
    refusal = loan_figures_refusal_of_field(loan.terms);
  } else if (const std::optional<PrintChoice> choice =
                 print_choice(loan, request.range.empty() ? "\r" : prompt_entry(request.range))) {
    check_printer();
    set_up_printer_width(request.width);
    print_installments(loan, *choice);
    bytes = printer.bytes();
  } else {
    refusal = range_refusal(loan, request.range);
  }
  return refusal;
}
