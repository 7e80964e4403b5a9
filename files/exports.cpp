#include "files/exports.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>

#include "engine/operations.h"
#include "engine/schedule.h"
#include "platform/console.h"
#include "reports/printed_schedule.h"
#include "reports/report_heading.h"
#include "reports/state.h"
#include "reports/year_end.h"
#include "shell/dates.h"
#include "shell/numbers.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"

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

// The six amounts of a schedule row and of a year line, in their columns
// order; the CSV header and the JSON rows name them alike.
constexpr std::array<const char*, 6> SCHEDULE_AMOUNTS = {
    "payment", "interest", "principal", "interest_to_date", "principal_to_date", "balance"};
constexpr std::array<const char*, 6> YEAR_END_AMOUNTS = {
    "payments", "interest", "principal", "interest_to_date", "principal_to_date", "balance"};

std::array<double, 6> schedule_amounts(const Installment& r) {
  return {r.amount, r.cost, r.principal_paid, r.cost_to_date, r.principal_to_date, r.balance};
}

std::array<double, 6> year_end_amounts(const YearEndLine& y) {
  return {y.sums.amount,  y.sums.cost,         y.sums.principal,
          y.cost_to_date, y.principal_to_date, y.balance};
}

void csv_header(Output& out, bool with_loan, std::string_view leading,
                const std::array<const char*, 6>& amounts) {
  if (with_loan) out.text("loan,");
  out.text(leading);
  for (const char* name : amounts) {
    out.put(',');
    out.text(name);
  }
  out.text("\r\n");
}

// The amounts of one JSON row after its leading members.
void json_amounts(Output& out, const std::array<const char*, 6>& names,
                  const std::array<double, 6>& amounts) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    out.put(',');
    out.json_text(names[i]);
    out.put(':');
    out.amount(amounts[i]);
  }
  out.put('}');
}

// The installments the exports run to: those option P and S print. Terms
// changed after the calculation to ones that ask for no installment at all
// (End refuses them) leave the schedule calculated, which D shows to the
// installment that repays the loan.
int final_installment() {
  const int rows = payment_rows();
  return schedule.final_installment(rows >= 1 ? rows : MAX_INSTALLMENTS);
}

// The loan the program holds as read (its runs done again), made ready: a
// loan without a calculation is calculated in full. The field and the
// reason it cannot be.
LoanFileRead calculate_if_none(const LoanFile& loan) {
  if (!loan.runs.empty()) return {};
  if (!loan_figures_valid()) {
    const int field = loan_figures_refused_field();
    return {std::nullopt, std::string(loan_file_key(field)), std::string(loan_figures_refusal())};
  }
  cap_schedule_length();
  const RunResult run =
      calculate_installments({static_cast<int>(schedule_length()), {std::nullopt, nullptr}});
  return {std::nullopt, run.done() ? "" : "calculation", run.reason};
}

void loan_column(Output& out, const std::string* id) {
  if (id == nullptr) return;
  out.csv_field(*id);
  out.put(',');
}

// The program's calendar (every fourth year a leap year) as day numbers.
long day_number(int year, int month, int day) {
  long days = 365L * year + (year + 3) / 4;
  for (int m = 1; m < month; ++m) days += month_length(m, year);
  return days + day;
}

std::int64_t signed_cents(ShownAmount a) {
  return a.negative ? -a.cents : a.cents;
}

ScheduleSummary summary_of_schedule() {
  ScheduleSummary s;
  s.installments = final_installment();
  double paid = 0;
  for (int i = 1; i <= s.installments; ++i) paid += schedule.row(i).amount;
  const Installment& last = schedule.row(s.installments);
  s.final_year = last.due_year;
  s.final_month = last.due_month;
  s.final_day = last.due_day;
  s.final_payment = shown_amount(last.amount);
  s.total_paid = shown_amount(paid);
  s.total_interest = shown_amount(last.cost_to_date);
  return s;
}

// A JSON number of two decimals.
void json_amount(Output& out, const char* key, ShownAmount a) {
  out.json_text(key);
  out.put(':');
  out.amount(a);
}

void json_whole(Output& out, const char* key, std::int64_t n) {
  out.json_text(key);
  out.put(':');
  out.whole(n);
}

void json_summary(Output& out, const ScheduleSummary& s) {
  out.put('{');
  json_amount(out, "regular_payment", s.regular_payment);
  out.put(',');
  json_whole(out, "installments", s.installments);
  out.text(",\"final_due_date\":\"");
  out.date(s.final_year, s.final_month, s.final_day);
  out.text("\",");
  json_amount(out, "final_payment", s.final_payment);
  out.put(',');
  json_amount(out, "total_paid", s.total_paid);
  out.put(',');
  json_amount(out, "total_interest", s.total_interest);
  out.put('}');
}

ShownAmount from_cents(std::int64_t cents) {
  return {cents < 0 ? -cents : cents, cents < 0};
}

void json_schedule_rows(Output& out) {
  out.text("\"rows\":[");
  const int last = final_installment();
  for (int i = 1; i <= last; ++i) {
    const Installment& r = schedule.row(i);
    if (i > 1) out.put(',');
    out.text("{\"installment\":");
    out.whole(i);
    out.text(",\"due_date\":\"");
    out.date(r.due_year, r.due_month, r.due_day);
    out.put('"');
    json_amounts(out, SCHEDULE_AMOUNTS, schedule_amounts(r));
    out.flush_if_full();
  }
  out.put(']');
}

void json_year_rows(Output& out) {
  out.text("\"years\":[");
  bool first = true;
  for (const YearEndLine& y : year_end_lines(final_installment())) {
    if (!first) out.put(',');
    first = false;
    out.text("{\"year\":");
    out.whole(y.year);
    json_amounts(out, YEAR_END_AMOUNTS, year_end_amounts(y));
  }
  out.put(']');
}

// The derived figures of the terms the program holds.
void json_figures(Output& out) {
  out.text("\"figures\":{");
  json_amount(out, "regular_payment", shown_amount(loan_terms.regular_payment));
  out.put(',');
  json_whole(out, "payment_count", whole_number(loan_terms.payment_count));
  out.text(",\"periodic_rate\":");
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, loan_terms.periodic_rate);
  out.text({digits, static_cast<std::size_t>(written.ptr - digits)});
  out.put(',');
  json_whole(out, "installments", final_installment());
  out.text("},");
}

// A right-aligned column of |width| characters in the summary's text.
void column(Output& out, std::string_view text, std::size_t width) {
  for (std::size_t n = text.size(); n < width; ++n) out.put(' ');
  out.text(text);
}

std::string amount_text(ShownAmount a) {
  Output o;
  o.amount(a);
  return std::string(o.written());
}

std::string date_text(const ScheduleSummary& s) {
  Output o;
  o.date(s.final_year, s.final_month, s.final_day);
  return std::string(o.written());
}

void say(const std::string& where, const std::string& field, const std::string& reason) {
  std::string line = "kestram8: " + where + ": ";
  if (!field.empty()) line += field + ": ";
  line += reason + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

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
std::string range_refusal(const std::string& range) {
  const std::size_t comma = range.find(',');
  const bool pair = comma != std::string::npos;
  const unsigned long long first = pair ? digits_value(range.substr(0, comma)) : 1;
  const unsigned long long last = digits_value(pair ? range.substr(comma + 1) : range);
  const auto count =
      static_cast<unsigned long long>(std::clamp<long>(schedule_length(), 0, MAX_INSTALLMENTS));
  const std::string taken = ": the range taken is 1 to " + std::to_string(count);
  std::string why = "range: " + range;
  if (first < 1 || last < first) return why + " names no installments to print" + taken;
  if (last > count) return why + " is above the payment count" + taken;
  return why + " starts after the final installment, " + std::to_string(reports.final_installment);
}

// The loan on standard input, read as a file is.
LoanFileRead read_standard_input() {
  std::string text;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {std::nullopt, "", std::strerror(errno)};
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    // Enough to know it is too large.
    if (text.size() > MAX_LOAN_FILE_BYTES) break;
  }
  return read_loan_file_text(text);
}

bool is_table(const ExportRequest& r) {
  return r.kind == ExportKind::schedule || r.kind == ExportKind::year_end;
}

void write_header(Output& out, const ExportRequest& r, bool with_loan) {
  if (r.kind == ExportKind::schedule) write_schedule_csv_header(out, with_loan);
  if (r.kind == ExportKind::year_end) write_year_end_csv_header(out, with_loan);
  if (r.kind == ExportKind::summary) write_summary_csv_header(out, with_loan);
}

// One loan held, written as asked; |id| leads CSV lines, |id_json| the JSON
// document. The reason the loan cannot be summarised, or empty.
std::string write_loan(Output& out, const ExportRequest& r, const LoanFile& loan,
                       const std::string* id, const std::string* id_json) {
  LoanSummary summary;
  if (r.kind == ExportKind::summary) {
    if (std::string why = summarise_loan(loan, summary); !why.empty()) return why;
  }
  if (r.format == ExportFormat::json) {
    write_json(out, r, loan, id_json, r.kind == ExportKind::summary ? &summary : nullptr);
  } else if (r.kind == ExportKind::schedule) {
    write_schedule_csv(out, id);
  } else if (r.kind == ExportKind::year_end) {
    write_year_end_csv(out, id);
  } else if (r.format == ExportFormat::csv || id != nullptr) {
    write_summary_csv(out, summary, id);
  } else {
    write_summary_text(out, summary);
  }
  return {};
}

int finish(Output& out, int status) {
  if (!out.flush()) {
    say("standard output", "", out.error());
    return status == EXPORT_OK ? EXPORT_FAILED : status;
  }
  return status;
}

// One line of a batch: its id (or its number) as CSV and as JSON, the loan
// read, and its lines written. False when the line was bad (said on
// standard error).
bool batch_line(Output& out, const ExportRequest& r, std::string_view line, long number) {
  const std::string where = "line " + std::to_string(number);
  nlohmann::ordered_json doc;
  if (const LoanFileRead refused = parse_loan_json(line, doc); !refused.reason.empty()) {
    say(where, "", refused.reason);
    return false;
  }
  std::string id = std::to_string(number);
  std::string id_json = id;
  if (doc.is_object()) {
    if (const auto it = doc.find("id"); it != doc.end()) {
      if (it->is_string()) {
        id = it->get<std::string>();
        id_json = it->dump();
      } else if (it->is_number_integer()) {
        id = id_json = it->dump();
      } else {
        say(where, "id", "not a text or a whole number");
        return false;
      }
    }
  }
  try {
    const LoanFileRead ready = ready_loan(read_loan_json(doc));
    if (!ready.reason.empty()) {
      say(where, ready.field, ready.reason);
      return false;
    }
    if (std::string why = write_loan(out, r, *ready.loan, &id, &id_json); !why.empty()) {
      say(where, "", why);
      return false;
    }
  } catch (const std::exception& e) {
    // A failure with one loan is that line's; the others go on.
    say(where, "", e.what());
    return false;
  }
  out.flush_if_full();
  return true;
}
}  // namespace

LoanFileRead ready_loan(LoanFileRead read) {
  if (!read.loan) return read;
  if (LoanFileRead refused = calculate_if_none(*read.loan); !refused.reason.empty()) {
    return refused;
  }
  return read;
}

void write_schedule_csv_header(Output& out, bool with_loan) {
  csv_header(out, with_loan, "installment,due_date", SCHEDULE_AMOUNTS);
}

void write_schedule_csv(Output& out, const std::string* id) {
  // The loan column's field, quoted once for all its lines.
  Output lead;
  loan_column(lead, id);
  const std::string_view loan = lead.written();
  const int last = final_installment();
  for (int i = 1; i <= last; ++i) {
    const Installment& r = schedule.row(i);
    // The installment, the date and six amounts of at most 26 characters.
    char* p = out.room(loan.size() + 200);
    std::memcpy(p, loan.data(), loan.size());
    p = write_digits(p + loan.size(), static_cast<std::uint64_t>(i));
    *p++ = ',';
    p = Output::write_date(p, r.due_year, r.due_month, r.due_day);
    for (double x : schedule_amounts(r)) {
      *p++ = ',';
      p = write_amount(p, shown_amount(x));
    }
    *p++ = '\r';
    *p++ = '\n';
    out.done(p);
    out.flush_if_full();
  }
}

void write_year_end_csv_header(Output& out, bool with_loan) {
  csv_header(out, with_loan, "year", YEAR_END_AMOUNTS);
}

void write_year_end_csv(Output& out, const std::string* id) {
  for (const YearEndLine& y : year_end_lines(final_installment())) {
    loan_column(out, id);
    out.whole(y.year);
    for (double x : year_end_amounts(y)) {
      out.put(',');
      out.amount(x);
    }
    out.end_line();
  }
}

std::string print_job_bytes(const ExportRequest& request, const std::string& today,
                            std::string& bytes) {
  // The job borrows a back end of its own; the one installed before it (the
  // program's, while a save checks its text) is given back as it stands.
  struct GiveBack {
    Backend* backend = installed_backend();
    ~GiveBack() { reinstall_backend(backend); }
  } give_back;
  ExportBackend printer(today);
  use_backend(printer);
  reset_reports_state();
  std::string refusal;
  // The figures are checked first, as P checks them.
  if (!loan_figures_valid()) {
    refusal = loan_figures_refusal_of_field();
  } else if (const std::optional<PrintChoice> choice =
                 print_choice(request.range.empty() ? "\r" : prompt_entry(request.range))) {
    check_printer();
    set_up_printer_width(request.width);
    print_installments(*choice);
    bytes = printer.bytes();
  } else {
    refusal = range_refusal(request.range);
  }
  return refusal;
}

std::string summarise_loan(const LoanFile& loan, LoanSummary& summary) {
  summary = LoanSummary{};
  summary.schedule = summary_of_schedule();
  // The plain schedule: the calculation alone, on the terms it was made on.
  LoanFile plain;
  plain.texts = loan.texts;
  if (!loan.runs.empty()) {
    plain.runs = {loan.runs.front()};
    if (loan.runs.front().terms) plain.texts = *loan.runs.front().terms;
  }
  LoanFileRead done = load_loan(plain);
  if (done.reason.empty()) done = calculate_if_none(plain);
  if (!done.reason.empty()) return done.field + ": " + done.reason;
  ScheduleSummary plain_summary = summary_of_schedule();
  plain_summary.regular_payment = shown_amount(loan_terms.regular_payment);
  summary.schedule.regular_payment = plain_summary.regular_payment;
  if (loan.runs.size() > 1) summary.plain = plain_summary;
  return {};
}

std::int64_t interest_saved_cents(const LoanSummary& s) {
  if (!s.plain) return 0;
  return signed_cents(s.plain->total_interest) - signed_cents(s.schedule.total_interest);
}

int installments_saved(const LoanSummary& s) {
  if (!s.plain) return 0;
  return s.plain->installments - s.schedule.installments;
}

long payoff_days_earlier(const LoanSummary& s) {
  if (!s.plain) return 0;
  const ScheduleSummary& a = *s.plain;
  const ScheduleSummary& b = s.schedule;
  return day_number(a.final_year, a.final_month, a.final_day) -
         day_number(b.final_year, b.final_month, b.final_day);
}

void write_summary_text(Output& out, const LoanSummary& s) {
  constexpr std::size_t LABEL = 20;
  constexpr std::size_t FIGURE = 16;
  const auto label = [&](std::string_view text) {
    out.text(text);
    for (std::size_t n = text.size(); n < LABEL; ++n) out.put(' ');
  };
  const auto figures = [&](const ScheduleSummary& x) {
    return std::vector<std::string>{amount_text(x.regular_payment),
                                    std::to_string(x.installments),
                                    date_text(x),
                                    amount_text(x.final_payment),
                                    amount_text(x.total_paid),
                                    amount_text(x.total_interest)};
  };
  static constexpr std::string_view LABELS[] = {"Regular payment", "Installments",
                                                "Final due date",  "Final payment",
                                                "Total paid",      "Total interest"};
  const std::vector<std::string> now = figures(s.schedule);
  if (!s.plain) {
    for (std::size_t i = 0; i < now.size(); ++i) {
      label(LABELS[i]);
      column(out, now[i], FIGURE);
      out.put('\n');
    }
    return;
  }
  const std::vector<std::string> plain = figures(*s.plain);
  const auto plural = [](long n, const char* one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
  };
  const int saved = installments_saved(s);
  const long days = payoff_days_earlier(s);
  const std::int64_t interest = interest_saved_cents(s);
  std::vector<std::string> difference(now.size());
  difference[1] = saved >= 0 ? plural(saved, "installment") + " saved"
                             : plural(-saved, "installment") + " added";
  difference[2] = days >= 0 ? plural(days, "day") + " earlier" : plural(-days, "day") + " later";
  difference[5] = interest >= 0 ? amount_text(from_cents(interest)) + " saved"
                                : amount_text(from_cents(-interest)) + " added";
  label("");
  column(out, "With reworks", FIGURE);
  column(out, "Plain schedule", FIGURE);
  out.text("   Difference\n");
  for (std::size_t i = 0; i < now.size(); ++i) {
    label(LABELS[i]);
    column(out, now[i], FIGURE);
    column(out, plain[i], FIGURE);
    if (!difference[i].empty()) {
      out.text("   ");
      out.text(difference[i]);
    }
    out.put('\n');
  }
}

void write_summary_csv_header(Output& out, bool with_loan) {
  if (with_loan) out.text("loan,");
  out.text(
      "regular_payment,installments,final_due_date,final_payment,total_paid,total_interest,"
      "plain_installments,plain_final_due_date,plain_final_payment,plain_total_paid,"
      "plain_total_interest,interest_saved,installments_saved,payoff_days_earlier\r\n");
}

void write_summary_csv(Output& out, const LoanSummary& s, const std::string* id) {
  loan_column(out, id);
  const auto figures = [&](const ScheduleSummary& x, bool payment) {
    if (payment) {
      out.amount(x.regular_payment);
      out.put(',');
    }
    out.whole(x.installments);
    out.put(',');
    out.date(x.final_year, x.final_month, x.final_day);
    for (ShownAmount a : {x.final_payment, x.total_paid, x.total_interest}) {
      out.put(',');
      out.amount(a);
    }
  };
  figures(s.schedule, true);
  if (s.plain) {
    out.put(',');
    figures(*s.plain, false);
    out.put(',');
    out.amount(from_cents(interest_saved_cents(s)));
    out.put(',');
    out.whole(installments_saved(s));
    out.put(',');
    out.whole(payoff_days_earlier(s));
  } else {
    // Without reworks there is no plain schedule to set beside it.
    out.text(",,,,,,,,");
  }
  out.end_line();
}

void write_json(Output& out, const ExportRequest& request, const LoanFile& loan,
                const std::string* id, const LoanSummary* summary) {
  out.put('{');
  if (id != nullptr) {
    out.text("\"id\":");
    out.text(*id);
    out.put(',');
  }
  out.text("\"loan\":");
  out.text(loan_file_json(loan).dump());
  out.put(',');
  if (summary != nullptr) {
    out.text("\"summary\":");
    json_summary(out, summary->schedule);
    if (summary->plain) {
      out.text(",\"plain\":");
      json_summary(out, *summary->plain);
      out.text(",\"difference\":{");
      json_amount(out, "interest_saved", from_cents(interest_saved_cents(*summary)));
      out.put(',');
      json_whole(out, "installments_saved", installments_saved(*summary));
      out.put(',');
      json_whole(out, "payoff_days_earlier", payoff_days_earlier(*summary));
      out.put('}');
    }
  } else {
    json_figures(out);
    if (request.kind == ExportKind::year_end) {
      json_year_rows(out);
    } else {
      json_schedule_rows(out);
    }
  }
  out.text("}\n");
}

std::string export_loan(Output& out, const ExportRequest& request, const LoanFile& loan,
                        const std::string& today) {
  if (request.kind == ExportKind::print) {
    std::string bytes;
    if (std::string refused = print_job_bytes(request, today, bytes); !refused.empty()) {
      return refused;
    }
    out.text(bytes);
    return {};
  }
  if (request.format != ExportFormat::json &&
      (is_table(request) || request.format == ExportFormat::csv)) {
    write_header(out, request, false);
  }
  return write_loan(out, request, loan, nullptr, nullptr);
}

int run_export(const std::string& path, const ExportRequest& request) {
  const bool from_input = path == "-";
  const std::string where = from_input ? "standard input" : path;
  LoanFileRead read = from_input ? read_standard_input() : read_loan_file(path);
  if (read.missing) read.reason = std::strerror(ENOENT);
  const LoanFileRead ready = ready_loan(read);
  if (!ready.loan) {
    say(where, ready.field, ready.reason);
    return EXPORT_REFUSED;
  }
  Output out(STDOUT_FILENO);
  if (std::string why = export_loan(out, request, *read.loan, system_date()); !why.empty()) {
    say(where, "", why);
    return EXPORT_REFUSED;
  }
  return finish(out, EXPORT_OK);
}

int run_batch(const ExportRequest& request) {
  Output out(STDOUT_FILENO);
  if (request.format != ExportFormat::json) write_header(out, request, true);
  bool all_good = true;
  long number = 0;
  // A line over the loan file's size is refused unread, and not kept.
  std::string line;
  bool too_long = false;
  const auto end_of_line = [&] {
    ++number;
    std::string_view text = line;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (too_long) {
      say("line " + std::to_string(number), "", "larger than 1 MiB");
      all_good = false;
    } else if (text.find_first_not_of(" \t") != std::string_view::npos) {
      all_good = batch_line(out, request, text, number) && all_good;
    }
    line.clear();
    too_long = false;
    // Once standard output has refused a write, the rest would be computed
    // for nothing: the batch stops there.
    return out.error().empty();
  };
  std::vector<char> chunk(1024 * 1024);
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      say("standard input", "", std::strerror(errno));
      return finish(out, EXPORT_REFUSED);
    }
    if (n == 0) break;
    std::string_view rest(chunk.data(), static_cast<std::size_t>(n));
    while (!rest.empty()) {
      const std::size_t newline = rest.find('\n');
      const std::string_view piece = rest.substr(0, newline);
      if (!too_long) {
        if (line.size() + piece.size() > MAX_LOAN_FILE_BYTES) {
          too_long = true;
          line.clear();
        } else {
          line.append(piece);
        }
      }
      if (newline == std::string_view::npos) break;
      if (!end_of_line()) return finish(out, EXPORT_FAILED);
      rest.remove_prefix(newline + 1);
    }
  }
  // A last line without its line end.
  if (!line.empty() || too_long) end_of_line();
  if (!out.flush()) {
    say("standard output", "", out.error());
    return EXPORT_FAILED;
  }
  return all_good ? EXPORT_OK : EXPORT_FAILED;
}
