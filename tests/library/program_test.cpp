// The library against the program: a loan file read by the library gives
// the rows, the year lines and the summary kestram8 exports for it, byte for
// byte; it refuses what kestram8 refuses, with the same message; and a loan
// the library made and reworked is, in its JSON, the loan kestram8 reads.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "kestram8/kestram8.h"
#include "tests/library/library_support.h"
#include "tests/support/scratch.h"

namespace {
using kestram8::BalloonEntry;

std::string loan_text(const std::string& terms, const std::string& runs = "") {
  return R"({"format": "kestram8 loan", "version": 1, "borrower": "Oskar Brendelmeyer", )" + terms +
         R"(, "lender": "Bramblewick Loans Inc.")" + runs + "}\n";
}

const std::string SAMPLE_TERMS =
    R"("amount": "4000.00", "term": "3,2", "rate": "11.50", "compounding": "semi-annually",
 "payments": "monthly", "loan_date": "2027-01-23", "first_payment_date": "2027-02-23")";

struct FileCase {
  const char* name;
  std::string text;
};

void PrintTo(const FileCase& c, std::ostream* out) {
  *out << c.name;
}

const FileCase FILES[] = {
    {"reworked", loan_text(SAMPLE_TERMS, R"(, "calculation": {"count": 38, "first_cost": "37.45"},
 "reworks": [{"option": "R", "amount": "150", "start": "1", "length": 38},
 {"option": "B", "installment": 12, "amount": "1000.00", "entry": "add", "length": 38}])")},
    {"no_calculation", loan_text(SAMPLE_TERMS)},
    {"bi_weekly_daily",
     loan_text(R"("amount": "85000.00", "term": "25", "rate": "11", "compounding": "daily",
 "payments": "bi-weekly", "loan_date": "2027-01-23", "first_payment_date": "2027-02-06")",
               R"(, "calculation": {"count": 600}, "reworks": [
 {"option": "B", "installment": 40, "amount": "0", "entry": "total", "length": 600},
 {"option": "R", "amount": "-100", "start": "300", "length": 600}])")},
    {"cut_at_600",
     loan_text(R"("amount": "250000.00", "term": "50", "rate": "7.5", "compounding": "monthly",
 "payments": "weekly", "loan_date": "2027-01-23", "first_payment_date": "2027-01-30")")},
    {"terms_changed_since",
     loan_text(R"("amount": "4000.00", "term": "3", "rate": "9.25", "compounding": "quarterly",
 "payments": "quarterly", "loan_date": "2027-01-23", "first_payment_date": "2027-04-23")",
               R"(, "calculation": {"count": 12, "terms": {"borrower": "Oskar Brendelmeyer",
 "amount": "4000.00", "term": "3", "rate": "11.50", "compounding": "quarterly",
 "payments": "quarterly", "loan_date": "2027-01-23", "first_payment_date": "2027-04-23",
 "lender": "Bramblewick Loans Inc."}})")},
    {"rate_changes",
     loan_text(R"("amount": "85000.00", "term": "25", "rate": "11", "compounding": "semi-annually",
 "payments": "monthly", "loan_date": "2027-01-23", "first_payment_date": "2027-02-23")",
               R"(, "calculation": {"count": 300}, "reworks": [
 {"option": "rate", "start": 61, "rate": "6.250", "payment": "recast", "length": 300},
 {"option": "B", "installment": 100, "amount": "5000", "entry": "add", "length": 300},
 {"option": "rate", "start": 200, "rate": "13", "payment": "kept", "length": 300}])")},
    {"shorter_calculation_after",
     loan_text(SAMPLE_TERMS, R"(, "calculation": {"count": 38}, "reworks": [
 {"option": "B", "installment": 20, "amount": "500", "entry": "add", "length": 38},
 {"option": "calculation", "count": 12}])")},
};

// The program's output for |args|; its messages in |err|.
std::string program(const ScratchDirectory& dir, const std::string& args,
                    std::string* err = nullptr) {
  const std::filesystem::path out = dir / "out";
  const std::filesystem::path errors = dir / "err";
  const std::string command = std::string(KESTRAM8_PROGRAM) + " " + args + " >" + out.string() +
                              " 2>" + errors.string() + " </dev/null";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status)) << command;
  if (err != nullptr) *err = file_bytes(errors);
  return file_bytes(out);
}

std::string summary_figures(const kestram8::ScheduleFigures& f, bool payment) {
  return (payment ? f.regular_payment.shown + "," : "") + std::to_string(f.installments) + "," +
         kestram8::iso_date(f.final_due_date) + "," + f.final_payment.shown + "," +
         f.total_paid.shown + "," + f.total_interest.shown;
}

// The summary as kestram8 --summary --format csv writes it.
std::string summary_csv(const kestram8::Summary& s) {
  std::string csv =
      "regular_payment,installments,final_due_date,final_payment,total_paid,total_interest,"
      "plain_installments,plain_final_due_date,plain_final_payment,plain_total_paid,"
      "plain_total_interest,interest_saved,installments_saved,payoff_days_earlier\r\n" +
      summary_figures(s.schedule, true);
  if (s.plain) {
    csv += "," + summary_figures(*s.plain, false) + "," + s.interest_saved.shown + "," +
           std::to_string(s.installments_saved) + "," + std::to_string(s.payoff_days_earlier);
  } else {
    csv += ",,,,,,,,";
  }
  return csv + "\r\n";
}

class LoanFiles : public testing::TestWithParam<FileCase> {};

TEST_P(LoanFiles, GiveWhatTheProgramExports) {
  ScratchDirectory dir;
  const std::filesystem::path file = dir / "loan.json";
  std::ofstream(file) << GetParam().text;
  kestram8::Result<kestram8::Loan> read = kestram8::read_loan(GetParam().text);
  ASSERT_TRUE(read) << read.outcome.message();
  kestram8::Loan& loan = *read;
  // The exports calculate a loan that holds no calculation in full.
  if (!loan.calculated()) {
    ASSERT_TRUE(loan.calculate());
  }
  const std::string path = file.string();
  EXPECT_EQ(schedule_csv(loan), program(dir, "--schedule " + path));
  EXPECT_EQ(year_end_csv(loan), program(dir, "--year-end " + path));
  const kestram8::Result<kestram8::Summary> summary = loan.summary();
  ASSERT_TRUE(summary) << summary.outcome.message();
  EXPECT_EQ(summary_csv(*summary), program(dir, "--summary --format csv " + path));
  // The figures of the terms the rows were made from, as the JSON export
  // gives them.
  const kestram8::Figures figures = loan.figures();
  EXPECT_NE(program(dir, "--schedule --format json " + path)
                .find("\"figures\":{\"regular_payment\":" + figures.regular_payment.shown +
                      ",\"payment_count\":" + std::to_string(figures.payment_count) + ","),
            std::string::npos);
  // What the library reads, it writes as the program would read it.
  const kestram8::Result<kestram8::Loan> again = kestram8::read_loan(loan.json());
  ASSERT_TRUE(again) << again.outcome.message();
  EXPECT_EQ(everything(*again), everything(loan));
}

INSTANTIATE_TEST_SUITE_P(Library, LoanFiles, testing::ValuesIn(FILES),
                         [](const auto& info) { return std::string(info.param.name); });

// A loan the library made and reworked, in its loan file's text, is the
// same loan to the program, row by row.
struct MadeCase {
  const char* name;
  std::function<void(kestram8::Terms&)> terms;
  std::function<void(kestram8::Loan&)> work;
};

void PrintTo(const MadeCase& c, std::ostream* out) {
  *out << c.name;
}

const MadeCase MADE[] = {
    {"bi_weekly_reworked",
     [](kestram8::Terms& t) {
       t.term = "180*";
       t.payments = kestram8::Frequency::bi_weekly;
       t.compounding = kestram8::Frequency::weekly;
     },
     [](kestram8::Loan& loan) {
       ASSERT_TRUE(loan.calculate(300, 12.5));
       ASSERT_TRUE(loan.alternate_amount(40.25, 1, 13));
       ASSERT_TRUE(loan.balloon(30, 250.5, BalloonEntry::total));
       ASSERT_TRUE(loan.balloon(31, 0, BalloonEntry::total));
       ASSERT_TRUE(loan.alternate_amount(-3, 200));
     }},
    // Rate changes among R and B, one replaced from an earlier installment,
    // a kept payment running the schedule past the terms' count.
    {"rate_changes", [](kestram8::Terms&) {},
     [](kestram8::Loan& loan) {
       ASSERT_TRUE(loan.calculate());
       ASSERT_TRUE(loan.rate_change(13, "9.25"));
       ASSERT_TRUE(loan.alternate_amount(140, 20));
       ASSERT_TRUE(loan.rate_change(30, "15", kestram8::RatePayment::kept));
       ASSERT_TRUE(loan.rate_change(25, "14.75", kestram8::RatePayment::kept));
       ASSERT_EQ(loan.rate_changes().size(), 2u);
       ASSERT_TRUE(loan.balloon(33, 0, BalloonEntry::total));
     }},
    // R works to the count calculated; a calculation again takes the terms'
    // count, as End gives it back, over the rows of the shorter one.
    {"shorter_then_whole", [](kestram8::Terms&) {},
     [](kestram8::Loan& loan) {
       ASSERT_EQ(loan.calculate(12).final_installment, 12);
       ASSERT_EQ(loan.alternate_amount(150).final_installment, 12);
       ASSERT_EQ(loan.calculate().final_installment, 36);
       ASSERT_EQ(loan.balloon(20, 0, BalloonEntry::total).final_installment, 36);
     }},
};

class MadeLoans : public testing::TestWithParam<MadeCase> {};

TEST_P(MadeLoans, AreTheLoanTheProgramReads) {
  kestram8::Terms terms = sample_terms();
  GetParam().terms(terms);
  kestram8::Loan loan = made_loan(terms);
  GetParam().work(loan);
  if (HasFatalFailure()) return;
  ScratchDirectory dir;
  const std::filesystem::path file = dir / "made.json";
  std::ofstream(file) << loan.json();
  EXPECT_EQ(schedule_csv(loan), program(dir, "--schedule " + file.string()));
  EXPECT_EQ(year_end_csv(loan), program(dir, "--year-end " + file.string()));
  const kestram8::Result<kestram8::Summary> summary = loan.summary();
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary_csv(*summary), program(dir, "--summary --format csv " + file.string()));
}

INSTANTIATE_TEST_SUITE_P(Library, MadeLoans, testing::ValuesIn(MADE),
                         [](const auto& info) { return std::string(info.param.name); });

// The library refuses a loan file as the program refuses it: the same
// field and reason after the program's "kestram8: FILE: ".
TEST(LibraryJson, RefusedAsTheProgramRefusesThem) {
  const std::string refused[] = {
      "",
      "{\"format\": ",
      loan_text(R"("amount": "4000.00", "term": "51", "rate": "11.50", "compounding": "monthly",
 "payments": "monthly", "loan_date": "2027-01-23", "first_payment_date": "2027-02-23")"),
      loan_text(SAMPLE_TERMS, R"(, "colour": "blue")"),
      loan_text(SAMPLE_TERMS, R"(, "reworks": [{"option": "B", "installment": 12,
 "amount": "1000.00", "entry": "add", "length": 38}])"),
      loan_text(SAMPLE_TERMS, R"(, "calculation": {"count": 38}, "reworks": [
 {"option": "R", "amount": "150", "start": "40", "length": 38}])"),
      loan_text(SAMPLE_TERMS, R"(, "calculation": {"count": 38}, "reworks": [
 {"option": "B", "installment": 12, "amount": "0", "entry": "add", "length": 38}])"),
  };
  ScratchDirectory dir;
  const std::filesystem::path file = dir / "bad.json";
  for (const std::string& text : refused) {
    std::ofstream(file, std::ios::trunc) << text;
    const kestram8::Result<kestram8::Loan> read = kestram8::read_loan(text);
    ASSERT_FALSE(read) << text;
    EXPECT_EQ(read.outcome.refused, kestram8::Refused::loan_file);
    std::string err;
    program(dir, "--schedule " + file.string(), &err);
    EXPECT_EQ("kestram8: " + file.string() + ": " + read.outcome.message() + "\n", err) << text;
  }
}
}  // namespace
