// libkestram8: mortgage amortization schedules to the cent, with no terminal.
//
// A Loan is built from its terms, as the terms screen takes them, or from a
// loan file's JSON text. Its methods run the calculation and the reworking
// options R and B with the program's own rules and refusals; its readers
// give the schedule's rows, the final installment, the year-end lines and
// the summary, each amount both as the program's figure and as the exports
// write it.
//
// Each Loan holds everything about itself: different loans may be used from
// different threads at once; one loan from several threads needs a lock.
// Refusals are returned, never thrown; only a failure such as running out
// of memory throws.
//
//   kestram8::Terms terms;
//   terms.borrower = "Ann Example";
//   terms.lender = "Example Bank";
//   terms.amount = "85000";
//   terms.term = "25";
//   terms.rate = "11";
//   terms.loan_date = {2027, 1, 23};
//   terms.first_payment_date = {2027, 2, 23};
//   auto made = kestram8::make_loan(terms);
//   if (!made) return fail(made.outcome.message());
//   kestram8::Loan& loan = *made;
//   loan.calculate();
//   loan.balloon(12, 1000, kestram8::BalloonEntry::add);
//   loan.rate_change(61, "6.25", kestram8::RatePayment::recast);
//   for (const kestram8::YearLine& y : loan.year_end_lines()) use(y.year, y.interest.shown);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the library shows: this header's names, and nothing of the program
// it is built from, whose names are hidden.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace kestram8 {

// The library's version, as "1.0.0": the program's own.
std::string version();

// How often interest compounds, or payments fall due, in a year: the terms
// screen's lists. Payments are never daily.
enum class Frequency {
  semi_annually,  // 2 a year
  annually,       // 1
  quarterly,      // 4
  bi_monthly,     // 6
  monthly,        // 12
  bi_weekly,      // 26
  weekly,         // 52
  daily,          // 365, compounding only
};

// A date of the program's calendar, in which every year divisible by 4 is a
// leap year.
struct Date {
  int year = 0;
  int month = 0;
  int day = 0;

  friend bool operator==(const Date& a, const Date& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
  }
  friend bool operator!=(const Date& a, const Date& b) { return !(a == b); }
};

// YYYY-MM-DD, as the exports write a date.
std::string iso_date(const Date& date);

// The terms of one loan as the terms screen takes them typed: the amount,
// the term and the rate are the texts typed at their prompts, with the same
// notations and limits.
struct Terms {
  // At most 45 characters, from the blank to "z"; the names are never empty,
  // as the terms screen keeps a name when nothing is typed.
  std::string borrower;
  // At most 9999999.99, without separators ("85000", not "85,000"); kept
  // with two decimals ("85000.00").
  std::string amount;
  // Years ("25", "4.5"), years and months ("3,2") or months ("180*"); at
  // most 50 years.
  std::string term;
  // The nominal annual rate in per cent ("11.875").
  std::string rate;
  Frequency compounding = Frequency::semi_annually;
  Frequency payments = Frequency::monthly;
  Date loan_date;
  Date first_payment_date;
  // At most 30 characters, from the blank to "z".
  std::string lender;
};

// Why something was refused, or nothing: done.
enum class Refused {
  none,
  // A field of the terms the terms screen refuses.
  terms,
  // A loan file's text the program refuses (not JSON, an unknown key, a
  // field the terms screen or a run its option would refuse).
  loan_file,
  // The terms' figures cannot drive a schedule (an amount of 0, no payment).
  figures,
  // R or B before a calculation: there is no schedule to rework.
  no_schedule,
  // A figure its prompt cannot have taken typed (too many characters, R's
  // amount of 0.5), or a first cost for R that does not start at 1.
  entry,
  // A count to calculate outside 1 to the schedule's length.
  count,
  // A first cost so low that installment 1 repays the whole loan.
  first_cost,
  // An installment for R to start at, or for B to change, outside the
  // schedule.
  installment,
  // R: a start after the installment that repaid the loan.
  start_after_repaid,
  // A figure would grow beyond what can be held to the cent.
  money_limit,
  // A rate change's rate: not what the terms' rate field takes, below 0%,
  // or one that gives figures too large to hold.
  rate,
  // A recast from beyond the terms' count, which leaves no installments to
  // spread the balance over.
  recast_beyond_terms,
};

// What a build or a run gave: done, or what was refused and why. A refused
// run leaves the loan as it was.
struct Outcome {
  Refused refused = Refused::none;
  // The field or figure refused, named as the loan file names it
  // ("amount", "term", "first_cost", "reworks[2].amount"); empty where a
  // reason concerns no one field.
  std::string field;
  // Why, in the program's words; empty when done.
  std::string reason;
  // A run: the installment that closes the schedule now; 0 when refused.
  int final_installment = 0;
  // A fact about a run done worth a line of its own, in the program's
  // words: a kept payment that no longer covers the interest from an
  // installment on. Empty otherwise.
  std::string note;

  bool done() const { return refused == Refused::none; }
  explicit operator bool() const { return done(); }
  // "field: reason" (or the reason alone), as the program's messages give it.
  std::string message() const;
};

// A value, or the outcome that says why there is none.
template <class T>
struct Result {
  std::optional<T> value;
  Outcome outcome;

  explicit operator bool() const { return value.has_value(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
};

// An amount: the program's figure, and the same as shown, with two
// decimals, a point, no separators and a leading minus when negative,
// rounded to the cent as the screen and the exports show it ("-0.00" for a
// negative rest below half a cent).
struct Amount {
  double value = 0;
  std::string shown;
};

// The figures the terms give: the terms the schedule was made from, where
// they were changed after the calculation (a loan file can hold such terms).
struct Figures {
  Amount principal;
  // The payments the terms call for (a schedule holds at most 600).
  int payment_count = 0;
  // The rate per payment period, equivalent to the nominal rate at its own
  // compounding.
  double periodic_rate = 0;
  Amount regular_payment;
  // "monthly", "semi-annual", as the screens word them.
  std::string payment_word;
  std::string compounding_word;
};

// One installment of the schedule.
struct Row {
  int installment = 0;
  Date due_date;
  // The nominal annual rate in per cent in force at it, as typed: the
  // terms' rate, or a rate change's.
  std::string rate;
  Amount payment;
  Amount interest;
  Amount principal;
  Amount interest_to_date;
  Amount principal_to_date;
  Amount balance;
};

// One calendar year of the schedule, as option S sums it.
struct YearLine {
  int year = 0;
  // The year's last installment.
  int last_installment = 0;
  Amount payments;
  Amount interest;
  Amount principal;
  Amount interest_to_date;
  Amount principal_to_date;
  Amount balance;
};

// The key figures of one schedule, to the cent as shown.
struct ScheduleFigures {
  Amount regular_payment;
  int installments = 0;
  Date final_due_date;
  Amount final_payment;
  Amount total_paid;
  Amount total_interest;
};

// The loan's key figures; with reworks, those of its plain schedule (the
// calculation alone, on its own terms) beside them and the differences,
// plain less reworked.
struct Summary {
  ScheduleFigures schedule;
  std::optional<ScheduleFigures> plain;
  // Negative when the reworks add interest.
  Amount interest_saved;
  int installments_saved = 0;
  // Negative when the payoff comes later.
  long payoff_days_earlier = 0;
};

// Option B's entry: its amount is added to the installment's payment, or is
// its whole payment.
enum class BalloonEntry { add, total };

// A new rate's payment: worked out afresh over the installments the terms
// have left, or the regular payment in force kept until the loan is repaid.
enum class RatePayment { recast, kept };

// A rate change in force.
struct RateChange {
  // The first installment at the new rate.
  int start = 0;
  // The nominal annual rate in per cent, as typed ("6.250").
  std::string rate;
  RatePayment payment = RatePayment::recast;
  // The regular payment from |start| on.
  Amount regular_payment;
  // A kept payment: the first installment whose interest reaches it; 0 when
  // it covers the interest throughout.
  int interest_uncovered_from = 0;
};

class Loan {
 public:
  Loan(const Loan& other);
  Loan(Loan&& other) noexcept;
  Loan& operator=(const Loan& other);
  Loan& operator=(Loan&& other) noexcept;
  ~Loan();

  // The calculation, as End on the terms screen starts it: every
  // installment the terms call for (at most 600), or the first |count| of
  // them; installment 1's interest as charged, or |first_cost| instead, as
  // the confirmation corrects it. A calculation starts the schedule afresh.
  Outcome calculate();
  Outcome calculate(int count, std::optional<double> first_cost = std::nullopt);
  // Option R: |amount| paid from installment |start| to the end of the
  // schedule (0 for none, a negative amount as well), every installment
  // from the start on recalculated; from installment 1, its interest as
  // charged or |first_cost|.
  Outcome alternate_amount(double amount, int start = 1,
                           std::optional<double> first_cost = std::nullopt);
  // Option B, one entry: installment |installment| pays |amount| (rounded to
  // the cent) added to its payment or as its whole payment, 0 as the total
  // for a zero payment; the installments after it are recalculated.
  Outcome balloon(int installment, double amount, BalloonEntry entry);
  // A new nominal annual rate |rate| in per cent, typed as the terms' rate
  // is ("6.25"), from installment |start| on, with the terms' frequencies.
  // Recast: from |start| the figures of a loan of the balance before it over
  // the installments the terms have left. Kept: the regular payment in force
  // until the loan is repaid, sooner or later, within 600 installments. The
  // rows from |start| are made afresh; the rows before it stay as they are;
  // a change from |start| replaces every rate change from there on, and a
  // calculation clears them all.
  Outcome rate_change(int start, std::string_view rate, RatePayment payment = RatePayment::recast);
  // The rate changes in force, in the order of their installments.
  std::vector<RateChange> rate_changes() const;

  // Whether a calculation has made a schedule.
  bool calculated() const;
  Figures figures() const;
  // Installments 1 to the final one, as the exports write them; none before
  // a calculation.
  std::vector<Row> rows() const;
  // The installment that repays the loan; none before a calculation.
  std::optional<Row> final_installment() const;
  // One line per calendar year to the final installment; none before a
  // calculation.
  std::vector<YearLine> year_end_lines() const;
  // Refused before a calculation.
  Result<Summary> summary() const;
  // The loan file's text of the terms and every run since the calculation:
  // read_loan of it gives the same schedule to the cent.
  std::string json() const;

 private:
  struct State;
  explicit Loan(std::unique_ptr<State> state);
  friend struct LoanMaker;
  // Empty only in a loan moved from, which may be assigned or destroyed.
  std::unique_ptr<State> state_;
};

// A loan of |terms|, each field checked as the terms screen checks it; the
// refusal names the field and gives the screen's reason.
Result<Loan> make_loan(const Terms& terms);
// The loan a loan file's JSON text holds, its runs done again as the program
// opens it; refused, with the field and the reason, as the program refuses
// the file.
Result<Loan> read_loan(std::string_view json_text);

}  // namespace kestram8

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif
