// The exports against the screens and the printer: --print gives option P's
// bytes, --schedule and --year-end give the figures D and S show, and the
// summary sets a rework beside the plain schedule.
#include "files/exports.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu.h"
#include "app/start_up.h"
#include "app/state.h"
#include "engine/state.h"
#include "files/csv_writer.h"
#include "files/print_job.h"
#include "files/summary.h"
#include "files/text_writer.h"
#include "platform/console.h"
#include "reports/state.h"
#include "tests/engine/engine_support.h"
#include "tests/support/golden.h"
#include "tests/support/session.h"

namespace {
const std::string TODAY = "03-07-1992";

// A loan file of the sample's borrower and lender, loaned on 1992-03-07;
// |more| adds the runs.
std::string loan_text(const std::string& amount, const std::string& term, const std::string& rate,
                      const std::string& compounding, const std::string& payments,
                      const std::string& first_due, const std::string& more = "") {
  return R"({"format": "kestram8 loan", "version": 1, "borrower": "Oskar Brendelmeyer",
 "amount": ")" +
         amount + R"(", "term": ")" + term + R"(", "rate": ")" + rate + R"(", "compounding": ")" +
         compounding + R"(", "payments": ")" + payments +
         R"(", "loan_date": "1992-03-07", "first_payment_date": ")" + first_due +
         R"(", "lender": "Bramblewick Loans Inc.")" + more + "}";
}

const std::string SAMPLE =
    loan_text("4000.00", "3.0", "11.50", "semi-annually", "monthly", "1992-04-07");
const std::string BALLOON =
    loan_text("4000.00", "3.0", "11.50", "semi-annually", "monthly", "1992-04-07",
              R"(, "calculation": {"count": 36}, "reworks": [{"option": "B", "installment": 12,
 "amount": "1000", "entry": "add", "length": 36}])");
const std::string MONTHLY_360 =
    loan_text("100000.00", "30", "10", "monthly", "monthly", "1992-04-07");
// Two entries of B leave installment 57 owing 5.8e-11 after its payment of
// 7619.02: the balance shows 0.00 there, and the schedule ends there.
const std::string SUB_CENT_REST =
    loan_text("494302", "15", "7.060", "monthly", "quarterly", "1992-06-07",
              R"(, "calculation": {"count": 60}, "reworks": [{"option": "B", "installment": 39,
 "amount": "32650", "entry": "add", "length": 60}, {"option": "B", "installment": 18,
 "amount": "13457.44", "entry": "total", "length": 60}])");

// The loan in the program as an export reads it, ready to export.
LoanFile hold(const std::string& text) {
  const LoanFileRead ready = ready_loan(program_loan, read_loan_file_text(text, program_loan));
  EXPECT_TRUE(ready.loan) << ready.field << ": " << ready.reason;
  return ready.loan.value_or(LoanFile{});
}

std::vector<std::string> split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(by, start)) != std::string::npos;
       start = end + by.size()) {
    parts.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) parts.push_back(text.substr(start));
  return parts;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The CSV's lines after the header, each as its fields.
std::vector<std::vector<std::string>> csv_rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  const std::vector<std::string> lines = split(csv, "\r\n");
  for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(split(lines[i], ","));
  return rows;
}

std::string schedule_csv() {
  Output out;
  write_schedule_csv_header(out, false);
  write_schedule_csv(out, program_loan, nullptr);
  return std::string(out.written());
}

std::string year_end_csv() {
  Output out;
  write_year_end_csv_header(out, false);
  write_year_end_csv(out, program_loan, nullptr);
  return std::string(out.written());
}

// A headless back end that keeps the rows of the area below the heading
// each time the program waits for a key: every page D shows, every
// screenful of S.
class PagingBackend : public HeadlessBackend {
 public:
  PagingBackend() : HeadlessBackend(TODAY) {}
  std::string wait_key(const TextScreen& screen) override {
    for (int r = 12; r <= 23; ++r) rows.push_back(screen.text(r));
    return HeadlessBackend::wait_key(screen);
  }
  std::vector<std::string> rows;
};

// The program started as a session starts it, then holding |text|.
void start_with(PagingBackend& b, const std::string& text) {
  use_backend(b);
  reset_program_state();
  load_start_values();
  app.start_screen_shown = true;
  hold(text);
}

void run_keys(PagingBackend& b, const std::vector<std::string>& keys) {
  b.rows.clear();
  for (const std::string& k : keys) b.press(k);
  run_program_from(
      b, [] { main_menu(); }, true);
}

std::vector<std::string> enters(std::vector<std::string> keys, int n) {
  keys.insert(keys.end(), static_cast<std::size_t>(n), key::ENTER);
  return keys;
}

// D's rows by installment: the date as shown and the six figures.
std::map<int, std::vector<std::string>> display_rows(const std::vector<std::string>& rows) {
  std::map<int, std::vector<std::string>> shown;
  for (const std::string& row : rows) {
    const std::vector<std::string> w = words(row);
    if (w.size() != 8 || w[1].size() != 8 || w[1][2] != '/') continue;
    shown[std::stoi(w[0])] = std::vector<std::string>(w.begin() + 1, w.end());
  }
  return shown;
}

// S's lines by number: the two-digit year and the six figures.
std::map<int, std::vector<std::string>> year_lines(const std::vector<std::string>& rows) {
  std::map<int, std::vector<std::string>> shown;
  for (const std::string& row : rows) {
    if (row.size() < 10 || row[6] != '/' || row.substr(0, 4).find_first_not_of(' ') == 4) continue;
    std::vector<std::string> line{row.substr(8, 2)};
    for (const std::string& w : words(row.substr(10))) line.push_back(w);
    shown[std::stoi(row.substr(0, 4))] = line;
  }
  return shown;
}

struct AgreeCase {
  const char* name;
  std::string loan;
};
PRINTS_AS_ITS_NAME(AgreeCase)

const std::vector<AgreeCase> AGREE_CASES = {
    {"monthly_360", MONTHLY_360},
    {"annually", loan_text("4000.00", "10", "11.50", "annually", "annually", "1992-06-15")},
    {"semi_annually",
     loan_text("4000.00", "10", "11.50", "semi-annually", "semi-annually", "1992-06-15")},
    {"quarterly", loan_text("100000.00", "30", "10", "quarterly", "quarterly", "1992-03-15")},
    {"bi_monthly", loan_text("4000.00", "10", "11.50", "bi-monthly", "bi-monthly", "1992-12-15")},
    {"bi_weekly", loan_text("50000.00", "5", "8", "monthly", "bi-weekly", "1992-03-21")},
    // 1040 weekly payments are cut at 600; the 600th pays the rest.
    {"weekly_cut_at_600",
     loan_text("50000.00", "20", "8", "semi-annually", "weekly", "1992-03-14")},
    // R: 300 from installment 1 repays the loan early.
    {"early_payoff_by_r",
     loan_text("4000.00", "3.0", "11.50", "semi-annually", "monthly", "1992-04-07",
               R"(, "calculation": {"count": 36}, "reworks": [{"option": "R", "amount": "300",
 "start": "1", "length": 36}])")},
    {"balloon_b", BALLOON},
    {"rest_below_a_cent", SUB_CENT_REST},
};

class ExportsAgree : public testing::TestWithParam<AgreeCase> {};

TEST_P(ExportsAgree, ScheduleWithTheDisplayFigureForFigure) {
  PagingBackend b;
  start_with(b, GetParam().loan);
  const std::vector<std::vector<std::string>> csv = csv_rows(schedule_csv());
  // ENTER for 12 payments' summaries, then ENTER through every page.
  run_keys(b, enters({"d"}, 60));
  const std::map<int, std::vector<std::string>> shown = display_rows(b.rows);
  ASSERT_EQ(shown.size(), csv.size());
  for (const std::vector<std::string>& f : csv) {
    ASSERT_EQ(f.size(), 8u);
    const int k = std::stoi(f[0]);
    ASSERT_TRUE(shown.count(k)) << k;
    // 1992-04-07 is shown 04/07/92; D's columns: payment, cost, cost to
    // date, principal, principal to date, balance.
    const std::string date = f[1].substr(5, 2) + "/" + f[1].substr(8, 2) + "/" + f[1].substr(2, 2);
    EXPECT_EQ(shown.at(k), (std::vector<std::string>{date, f[2], f[3], f[5], f[4], f[6], f[7]}))
        << "installment " << k;
  }
  EXPECT_EQ(std::stoi(csv.back()[0]), shown.rbegin()->first);
}

TEST_P(ExportsAgree, YearEndWithOptionSFigureForFigure) {
  PagingBackend b;
  start_with(b, GetParam().loan);
  const std::vector<std::vector<std::string>> csv = csv_rows(year_end_csv());
  run_keys(b, enters({"s", "d"}, 10));
  const std::map<int, std::vector<std::string>> shown = year_lines(b.rows);
  ASSERT_EQ(shown.size(), csv.size());
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const std::vector<std::string>& f = csv[i];
    ASSERT_EQ(f.size(), 7u);
    const int number = static_cast<int>(i) + 1;
    ASSERT_TRUE(shown.count(number)) << number;
    // S's columns: payments, cost, cost to date, principal, principal to
    // date, balance.
    EXPECT_EQ(shown.at(number),
              (std::vector<std::string>{f[0].substr(2), f[1], f[2], f[4], f[3], f[5], f[6]}))
        << "year line " << number;
  }
}

INSTANTIATE_TEST_SUITE_P(Loans, ExportsAgree, testing::ValuesIn(AGREE_CASES), case_name<AgreeCase>);

struct PrintCase {
  const char* name;
  std::string loan;
  std::string range;
  int width;
  // The file under tests/expected/reports it also equals, if any.
  const char* expected;
};
PRINTS_AS_ITS_NAME(PrintCase)

const std::vector<PrintCase> PRINT_CASES = {
    {"whole", SAMPLE, "", 80, "sample_whole.prn"},
    {"whole_wide", SAMPLE, "", 132, "sample_wide.prn"},
    {"range", SAMPLE, "12,18", 80, "range_12_18.prn"},
    {"range_wide", BALLOON, "5,20", 132, nullptr},
    // A count past the final installment is cut to it.
    {"count_past_the_payoff", BALLOON, "30", 80, nullptr},
    {"count_wide", MONTHLY_360, "100", 132, nullptr},
};

class PrintExport : public testing::TestWithParam<PrintCase> {};

// The keys of P at the main menu for the same choice from a fresh start.
std::vector<std::string> p_keys(const PrintCase& c) {
  std::vector<std::string> keys{"p"};
  if (!c.range.empty()) keys.push_back(c.range);
  keys.insert(keys.end(), {key::ENTER, key::ENTER});
  if (c.width == 132) keys.push_back("a");
  keys.push_back(key::ENTER);
  return keys;
}

TEST_P(PrintExport, EqualsOptionPsBytes) {
  const PrintCase& c = GetParam();
  Session s(TODAY);
  s.prepare();
  hold(c.loan);
  for (const std::string& k : p_keys(c)) s.keys({k});
  s.run_routine([] { main_menu(); });
  ASSERT_FALSE(s.printed().empty()) << s.dump();

  std::string bytes;
  EXPECT_EQ(
      print_job_bytes(program_loan, {ExportKind::print, ExportFormat::standard, c.width, c.range},
                      TODAY, bytes),
      "");
  EXPECT_EQ(bytes, s.printed());
  if (c.expected != nullptr) {
    EXPECT_TRUE(printed_as_file(bytes, std::string("reports/") + c.expected));
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, PrintExport, testing::ValuesIn(PRINT_CASES), case_name<PrintCase>);

// A choice that P asks again for is refused, nothing is printed, and the
// reason names the range P takes: a last installment from 1 to the payment
// count, from a first no later than the final installment.
TEST(PrintExportRefuses, WhatPAsksAgainFor) {
  const std::string taken = ": the range taken is 1 to 36";
  const struct {
    const std::string* loan;
    const char* range;
    std::string reason;
  } cases[] = {
      {&SAMPLE, "0", "range: 0 names no installments to print" + taken},
      {&SAMPLE, "20,10", "range: 20,10 names no installments to print" + taken},
      {&SAMPLE, "0,5", "range: 0,5 names no installments to print" + taken},
      {&SAMPLE, "37", "range: 37 is above the payment count" + taken},
      {&SAMPLE, "30,40", "range: 30,40 is above the payment count" + taken},
      {&SAMPLE, "601", "range: 601 is above the payment count" + taken},
      {&SAMPLE, "1000", "range: 1000 is above the payment count" + taken},
      // Beyond the prompt's seven characters, and beyond every count.
      {&SAMPLE, "123456789012345678901234",
       "range: 123456789012345678901234 is above the payment count" + taken},
      // The balloon pays the loan off at 27: 36 is within the count, the
      // start is not within the schedule.
      {&BALLOON, "28,36", "range: 28,36 starts after the final installment, 27"},
  };
  for (const auto& c : cases) {
    Session s(TODAY);
    s.prepare();
    hold(*c.loan);
    s.keys({"p", std::string(c.range).substr(0, 7), key::ENTER}).run_routine([] { main_menu(); });
    EXPECT_EQ(s.printed(), "") << c.range;
    EXPECT_NE(s.row(14).find("Lineprinter choices"), std::string::npos) << c.range << s.dump();

    std::string bytes;
    EXPECT_EQ(
        print_job_bytes(program_loan, {ExportKind::print, ExportFormat::standard, 80, c.range},
                        TODAY, bytes),
        c.reason);
    EXPECT_EQ(bytes, "") << c.range;
  }
}

// The job borrows a back end and the reports' state of its own: the
// program's screen, its printer's width and its page count are as they
// were, and so is its loan.
TEST(PrintExportBorrows, NothingOfTheProgramStays) {
  Session s(TODAY);
  s.prepare();
  hold(BALLOON);
  const Schedule rows = schedule;
  print_text("the program's screen");
  reports.printer_width = "132";
  reports.page_number = 3;
  std::string bytes;
  ASSERT_EQ(print_job_bytes(program_loan, {ExportKind::print, ExportFormat::standard, 80, ""},
                            TODAY, bytes),
            "");
  EXPECT_NE(bytes.find("Mortgage Schedule"), std::string::npos);
  EXPECT_EQ(&backend(), &s.backend());
  EXPECT_EQ(s.row(1, 1, 20), "the program's screen");
  EXPECT_EQ(reports.printer_width, "132");
  EXPECT_EQ(reports.page_number, 3);
  for (int k = 0; k < SCHEDULE_ROWS; ++k) EXPECT_EQ(schedule.row(k), rows.row(k)) << k;
}

std::string amount_text(std::int64_t cents) {
  Output out;
  out.amount(ShownAmount{cents < 0 ? -cents : cents, cents < 0});
  return std::string(out.written());
}

// B adding 1000 at installment 12 of the sample loan: repaid at 27 of 36,
// the interest saved the difference of the two totals, each total the
// interest to date of its schedule's final installment.
TEST(Summary, ABalloonBesideThePlainSchedule) {
  Session s(TODAY);
  s.prepare();
  const std::vector<std::vector<std::string>> plain_rows = [] {
    hold(SAMPLE);
    return csv_rows(schedule_csv());
  }();
  const LoanFile balloon = hold(BALLOON);
  const std::vector<std::vector<std::string>> rows = csv_rows(schedule_csv());
  LoanSummary summary;
  ASSERT_EQ(summarise_loan(program_loan, balloon, summary), "");
  ASSERT_TRUE(summary.plain);
  EXPECT_EQ(summary.schedule.installments, 27);
  EXPECT_EQ(summary.plain->installments, 36);
  EXPECT_EQ(installments_saved(summary), 9);
  EXPECT_EQ(amount_text(summary.schedule.total_interest.cents), rows.back()[5]);
  EXPECT_EQ(amount_text(summary.plain->total_interest.cents), plain_rows.back()[5]);
  EXPECT_EQ(amount_text(summary.schedule.final_payment.cents), rows.back()[2]);
  const std::int64_t saved =
      summary.plain->total_interest.cents - summary.schedule.total_interest.cents;
  EXPECT_GT(saved, 0);
  EXPECT_EQ(interest_saved_cents(summary), saved);
  // Paid off on 1994-06-07 instead of 1995-03-07, 273 days earlier.
  EXPECT_EQ(rows.back()[1], "1994-06-07");
  EXPECT_EQ(plain_rows.back()[1], "1995-03-07");
  EXPECT_EQ(payoff_days_earlier(summary), 273);

  Output text;
  write_summary_text(text, summary);
  const std::string shown(text.written());
  const std::vector<std::string> lines = split(shown, "\n");
  ASSERT_EQ(lines.size(), 7u) << shown;
  EXPECT_EQ(words(lines[2]),
            (std::vector<std::string>{"Installments", "27", "36", "9", "installments", "saved"}));
  EXPECT_EQ(words(lines[3]), (std::vector<std::string>{"Final", "due", "date", "1994-06-07",
                                                       "1995-03-07", "273", "days", "earlier"}));
  EXPECT_EQ(words(lines[6]).back(), "saved");
  EXPECT_EQ(words(lines[6]).at(words(lines[6]).size() - 2), amount_text(saved)) << shown;
}

// The plain schedule is worked out on a loan of its own: the loan
// summarised, here the program's, keeps its reworked rows, whichever loan
// was summarised before it.
TEST(Summary, ThePlainScheduleLeavesTheLoanSummarised) {
  Session s(TODAY);
  s.prepare();
  const LoanFile balloon = hold(BALLOON);
  const Schedule rows = schedule;
  const std::vector<RecordedRun> runs = program_loan.recorded_runs;
  LoanSummary summary;
  ASSERT_EQ(summarise_loan(program_loan, balloon, summary), "");
  ASSERT_TRUE(summary.plain);
  for (int k = 0; k < SCHEDULE_ROWS; ++k) EXPECT_EQ(schedule.row(k), rows.row(k)) << k;
  EXPECT_EQ(program_loan.recorded_runs, runs);
  LoanSummary again;
  ASSERT_EQ(summarise_loan(program_loan, balloon, again), "");
  EXPECT_EQ(again.schedule.installments, summary.schedule.installments);
  EXPECT_EQ(again.plain->total_interest, summary.plain->total_interest);
}

// A rework that costs more interest says so; a loan without reworks has no
// plain schedule beside it.
TEST(Summary, InterestAddedAndNoReworks) {
  Session s(TODAY);
  s.prepare();
  const std::string zero_at_5 =
      loan_text("4000.00", "3.0", "11.50", "semi-annually", "monthly", "1992-04-07",
                R"(, "calculation": {"count": 36}, "reworks": [{"option": "B", "installment": 5,
 "amount": "0", "entry": "total", "length": 36}])");
  LoanSummary summary;
  ASSERT_EQ(summarise_loan(program_loan, hold(zero_at_5), summary), "");
  EXPECT_LT(interest_saved_cents(summary), 0);
  Output text;
  write_summary_text(text, summary);
  EXPECT_EQ(words(split(std::string(text.written()), "\n").at(6)).back(), "added");

  ASSERT_EQ(summarise_loan(program_loan, hold(SAMPLE), summary), "");
  EXPECT_FALSE(summary.plain);
  Output plain;
  write_summary_csv(plain, summary, nullptr);
  EXPECT_TRUE(std::string(plain.written()).ends_with(",,,,,,,,\r\n")) << plain.written();
}

// The installment whose balance shows 0.00 is the final one for the
// quick-scan, the schedule's CSV and the summary alike; it never pays 0.00.
TEST(Summary, FinalInstallmentWhereTheBalanceShowsZero) {
  Session s(TODAY);
  s.prepare();
  const LoanFile loan = hold(SUB_CENT_REST);
  const std::vector<std::vector<std::string>> rows = csv_rows(schedule_csv());
  ASSERT_FALSE(rows.empty());
  const std::vector<std::string>& last = rows.back();
  EXPECT_EQ(last[0], "57");
  EXPECT_EQ(last[2], "7619.02");
  EXPECT_EQ(last[7], "0.00");

  s.keys({"q"}).run_routine([] { main_menu(); });
  ASSERT_NE(s.row(11).find("Quick-scan"), std::string::npos) << s.dump();
  const std::vector<std::string> final_line = words(s.row(25));
  ASSERT_EQ(final_line.size(), 8u) << s.dump();
  // The date 2006-06-07 shows as 06/07/06; then payment, cost, cost to
  // date, principal, principal to date and balance.
  EXPECT_EQ(
      final_line,
      (std::vector<std::string>{
          last[0], last[1].substr(5, 2) + "/" + last[1].substr(8, 2) + "/" + last[1].substr(2, 2),
          last[2], last[3], last[5], last[4], last[6], last[7]}));

  LoanSummary summary;
  ASSERT_EQ(summarise_loan(program_loan, loan, summary), "");
  ASSERT_TRUE(summary.plain);
  EXPECT_EQ(summary.schedule.installments, 57);
  EXPECT_EQ(amount_text(summary.schedule.final_payment.cents), last[2]);
  EXPECT_EQ(installments_saved(summary), 3);
  // 2006-06-07 instead of 2007-03-07.
  EXPECT_EQ(payoff_days_earlier(summary), 273);
  Output text;
  write_summary_text(text, summary);
  const std::vector<std::string> lines = split(std::string(text.written()), "\n");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(words(lines[2]),
            (std::vector<std::string>{"Installments", "57", "60", "3", "installments", "saved"}));
  EXPECT_EQ(words(lines[4]), (std::vector<std::string>{"Final", "payment", "7619.02", "13457.05"}));
}
}  // namespace

// Terms changed after the calculation leave the rows as they were made: the
// JSON figures are those of the terms the rows were made from, as the
// printed heading states them, not of the terms changed since.
TEST(JsonFigures, AreTheTermsTheRowsWereMadeFrom) {
  Session s(TODAY);
  s.prepare();
  const std::string changed_rate =
      loan_text("4000.00", "3.0", "9.00", "semi-annually", "monthly", "1992-04-07",
                R"(, "calculation": {"count": 36, "terms": {"borrower": "Oskar Brendelmeyer",
 "amount": "4000.00", "term": "3.0", "rate": "11.50", "compounding": "semi-annually",
 "payments": "monthly", "loan_date": "1992-03-07", "first_payment_date": "1992-04-07",
 "lender": "Bramblewick Loans Inc."}})");
  const LoanFile loan = hold(changed_rate);
  ASSERT_EQ(program_loan.terms.nominal_rate(), "9.00");
  ASSERT_EQ(schedule.row(1).amount, 131.40);
  ExportRequest request;
  request.format = ExportFormat::json;
  Output out;
  ASSERT_EQ(write_export(out, request, program_loan, loan, nullptr, nullptr), "");
  const auto doc = nlohmann::json::parse(std::string(out.written()));
  const std::string written(out.written());
  EXPECT_NE(written.find("\"figures\":{\"regular_payment\":131.40,"), std::string::npos)
      << doc["figures"].dump();
  EXPECT_EQ(doc["figures"]["periodic_rate"].get<double>(), 0.0093614857982256);
  EXPECT_EQ(doc["loan"]["rate"], "9.00");
}

namespace {
// 85,000 over 25 years at 11%, with |rework| among the reworks.
std::string book_with(const std::string& rework) {
  return loan_text("85000.00", "25", "11", "semi-annually", "monthly", "1992-04-07",
                   R"(, "calculation": {"count": 300}, "reworks": [)" + rework + "]");
}

nlohmann::json json_export(ExportKind kind, const LoanFile& file) {
  ExportRequest request;
  request.kind = kind;
  request.format = ExportFormat::json;
  Output out;
  EXPECT_EQ(write_export(out, request, program_loan, file, nullptr, nullptr), "");
  return nlohmann::json::parse(std::string(out.written()));
}
}  // namespace

// With rate changes each JSON row names the nominal rate in force there;
// without them the rows are as they were, with no rate. The CSV keeps its
// columns either way.
TEST(RateChangeExports, JsonRowsCarryTheRateInForce) {
  Session s(TODAY);
  s.prepare();
  const LoanFile plain = hold(book_with(""));
  const nlohmann::json plain_rows = json_export(ExportKind::schedule, plain)["rows"];
  ASSERT_EQ(plain_rows.size(), 300u);
  for (const nlohmann::json& row : plain_rows) {
    ASSERT_FALSE(row.contains("rate")) << row.dump();
  }
  const LoanFile changed = hold(book_with(
      R"({"option": "rate", "start": 61, "rate": "6.250", "payment": "recast", "length": 300})"));
  const nlohmann::json rows = json_export(ExportKind::schedule, changed)["rows"];
  ASSERT_EQ(rows.size(), 300u);
  EXPECT_EQ(rows[0]["rate"], "11");
  EXPECT_EQ(rows[59]["rate"], "11");
  EXPECT_EQ(rows[60]["rate"], "6.250");
  EXPECT_EQ(rows[299]["rate"], "6.250");
  // The rate stands after the due date, the amounts after it as before.
  EXPECT_EQ(rows[60].dump().substr(0, 71),
            R"({"balance":80384.24,"due_date":"1997-04-07","installment":61,"interest")");
  const std::vector<std::vector<std::string>> csv = csv_rows(schedule_csv());
  ASSERT_EQ(csv.size(), 300u);
  for (const std::vector<std::string>& line : csv) ASSERT_EQ(line.size(), 8u);
  EXPECT_EQ(csv[60][2], "585.06");
}

// The summary lists each rate change, with the line a kept payment that no
// longer covers the interest leaves, beside the plain schedule.
TEST(Summary, RateChangesListedBesideThePlainSchedule) {
  Session s(TODAY);
  s.prepare();
  const LoanFile kept = hold(book_with(
      R"({"option": "rate", "start": 61, "rate": "13", "payment": "kept", "length": 300})"));
  LoanSummary summary;
  ASSERT_EQ(summarise_loan(program_loan, kept, summary), "");
  ASSERT_TRUE(summary.plain);
  EXPECT_EQ(installments_saved(summary), -300);
  Output text;
  write_summary_text(text, summary);
  const std::vector<std::string> lines = split(std::string(text.written()), "\n");
  ASSERT_EQ(lines.size(), 9u) << text.written();
  EXPECT_EQ(words(lines[2]), (std::vector<std::string>{"Installments", "600", "300", "300",
                                                       "installments", "added"}));
  EXPECT_EQ(lines[7], "Rate change         from installment 61: 13% (kept), payments of 818.15");
  EXPECT_EQ(lines[8],
            "                    From installment 61 the payment of 818.15 no longer covers the "
            "interest.");

  const nlohmann::json doc = json_export(ExportKind::summary, kept);
  EXPECT_EQ(doc["rate_changes"], nlohmann::json::parse(R"([{"start": 61, "rate": "13",
 "payment": "kept", "regular_payment": 818.15, "interest_uncovered_from": 61}])"));
  EXPECT_EQ(doc["summary"]["installments"], 600);
  EXPECT_FALSE(json_export(ExportKind::summary, hold(BALLOON)).contains("rate_changes"));
}
