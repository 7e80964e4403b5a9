// The library's loan: one engine Loan of its own, worked by the engine's
// operations and read as the exports read it.
#include "engine/loan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/balloon_payments.h"
#include "engine/calculation.h"
#include "engine/operations.h"
#include "engine/rate_change.h"
#include "engine/recalculate_range.h"
#include "engine/schedule.h"
#include "engine/schedule_terms.h"
#include "files/loan_file.h"
#include "files/output.h"
#include "files/summary.h"
#include "kestram8/kestram8.h"
#include "reports/year_end.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/field_rules.h"
#include "terms/frequencies.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"

namespace kestram8 {

// Puts the engine's loan behind the public class. make_loan turns typed terms into stored texts
// and read_loan takes JSON; both load an engine loan and wrap it through LoanMaker. A run checks
// its figures against the prompts, copies the whole loan, lets the engine work on the live one,
// and hands both to outcome_of, which translates the result or puts the copy back. R, B and a rate
// change need a calculation first and are refused without one. The readers turn engine rows, year
// lines and summaries into plain values, so what a caller holds does not follow later runs.
struct Loan::State {
  ::Loan loan;
};

namespace {
// The frequencies in the order of the enumeration, which is the lists'
// stored order, letters A to H.
constexpr std::array<Frequency, FREQUENCY_COUNT> FREQUENCY_ORDER{
    Frequency::semi_annually, Frequency::annually,  Frequency::quarterly, Frequency::bi_monthly,
    Frequency::monthly,       Frequency::bi_weekly, Frequency::weekly,    Frequency::daily,
};
// take_frequency uses the enumerator as an index into FREQUENCIES, so the two orders must agree:
// monthly is 4, and row 4 must count 12 a year. A reordered list would store another frequency
// than the caller chose.
static_assert(FREQUENCIES[0].count == 2 && FREQUENCIES[4].count == 12 &&
              FREQUENCIES[7].count == 365 && !FREQUENCIES[7].payable);

// final_installment and note keep their defaults, so a refusal carries 0 and no note.
Outcome refused(Refused why, std::string field, std::string reason) {
  Outcome o;
  o.refused = why;
  o.field = std::move(field);
  o.reason = std::move(reason);
  return o;
}

// write_amount returns the length it wrote, and the string takes just that many characters.
Amount amount_of(ShownAmount a, double value) {
  char text[32];
  return {value, std::string(text, write_amount(text, a))};
}

// The value keeps its fractions of a cent; only the text is rounded. A figure of 1234.567 stays so
// in value and is shown as "1234.57".
Amount amount_of(double x) {
  return amount_of(shown_amount(x), x);
}

// An amount the exports give only as shown: the figure is that amount.
Amount shown_only(ShownAmount a) {
  // The sign is held apart from the cents: 12345 cents marked negative gives -123.45, and 0 cents
  // marked negative gives a negative zero.
  const double cents = static_cast<double>(a.cents);
  return amount_of(a, (a.negative ? -cents : cents) / 100);
}

// The terms fields' texts are kept as the terms screen stores what is typed.
bool take_field(int n, std::string_view entry, TermsTexts& texts, Outcome& outcome) {
  // A reason that is not empty means refused. The texts are then left alone and outcome is filled;
  // on success outcome is untouched, so one Outcome can serve a chain of fields.
  const FieldEntry e = field_from_entry(n, entry);
  if (!e.reason.empty()) {
    outcome = refused(Refused::terms, std::string(loan_file_key(n)), std::string(e.reason));
    return false;
  }
  texts[static_cast<std::size_t>(n)] = e.text;
  return true;
}

// The range test comes before the table is read, because a caller can cast any integer to the
// enumeration. Daily passes for compounding but is refused for payments, whose rows must be
// payable.
bool take_frequency(int n, Frequency f, TermsTexts& texts, Outcome& outcome) {
  const auto k = static_cast<std::size_t>(f);
  const std::string key(loan_file_key(n));
  if (k >= FREQUENCY_ORDER.size()) {
    outcome = refused(Refused::terms, key, "no such frequency");
    return false;
  }
  const FrequencyEntry& row = FREQUENCIES[k];
  if (n == PAYMENTS_PER_YEAR && !row.payable) {
    outcome = refused(Refused::terms, key, "the payments list does not offer it");
    return false;
  }
  // The count is stored as whole digits, as a typed text would be: monthly gives "12".
  texts[static_cast<std::size_t>(n)] = std::to_string(static_cast<long>(row.count));
  return true;
}

// A date as typed in full, MM-DD-YYYY, refused with the reason the terms
// screen gives under a wrong date.
bool take_date(int n, const Date& d, TermsTexts& texts, Outcome& outcome) {
  // Room for three integers of any size: at most 11 characters each, two dashes and the end.
  char typed[64];
  std::snprintf(typed, sizeof typed, "%02d-%02d-%04d", d.month, d.day, d.year);
  const std::string key(loan_file_key(n));
  const std::string entry = typed;
  // The widths in the format are minimums, so the text is 10 characters only when each part fits
  // its own. Year 27 is padded to "0027" and goes on; year 12027 makes 11 characters and is
  // refused here.
  if (entry.size() != 10) {
    outcome = refused(Refused::terms, key, entry + ": type the date as MMDDYY or MM-DD-YYYY.");
    return false;
  }
  if (const DateEntry date = read_date_entry(entry); !date.date) {
    outcome = refused(Refused::terms, key, date.reason);
    return false;
  }
  return take_field(n, entry, texts, outcome);
}

// The field an engine's refusal is about, as the loan file names it.
std::string refused_field(const ::Loan& loan, Refusal r, const char* installment) {
  // The caller gives the name of its own installment argument: "start" for R and a rate change,
  // "installment" for B. A money limit concerns no one field, so the name stays empty.
  switch (r) {
    case Refusal::figures:
      return std::string(loan_file_key(loan_figures_refused_field(loan.terms)));
    case Refusal::count:
      return "count";
    case Refusal::first_cost:
      return "first_cost";
    case Refusal::installment:
    case Refusal::start_after_repaid:
    case Refusal::recast_beyond_terms:
      return installment;
    case Refusal::rate:
      return "rate";
    case Refusal::none:
    case Refusal::money_limit:
      break;
  }
  return {};
}

// Each engine refusal needs its own case. One that fell through to the last line would come out as
// none, and the Outcome would read as done although the loan had been put back.
Refused refused_kind(Refusal r) {
  switch (r) {
    case Refusal::none:
      return Refused::none;
    case Refusal::figures:
      return Refused::figures;
    case Refusal::count:
      return Refused::count;
    case Refusal::first_cost:
      return Refused::first_cost;
    case Refusal::installment:
      return Refused::installment;
    case Refusal::start_after_repaid:
      return Refused::start_after_repaid;
    case Refusal::money_limit:
      return Refused::money_limit;
    case Refusal::rate:
      return Refused::rate;
    case Refusal::recast_beyond_terms:
      return Refused::recast_beyond_terms;
  }
  return Refused::none;
}

// A run's result; a refused run leaves everything of the loan as it was
// before it, |before|.
Outcome outcome_of(::Loan& loan, ::Loan& before, const RunResult& run, const char* installment) {
  // The caller must have copied |before| ahead of its first change to the loan, derived figures
  // included.
  if (!run.done()) {
    // The field is worked out before the loan is put back: for refused figures it is read from the
    // terms the run was refused on, and the next step replaces them.
    Outcome o = refused(refused_kind(run.refusal), refused_field(loan, run.refusal, installment),
                        run.reason);
    // This uses up |before|; the caller must not read it afterwards.
    loan = std::move(before);
    return o;
  }
  Outcome o;
  o.final_installment = run.final_installment;
  o.note = run.note;
  return o;
}

// A figure typed at |prompt|: one that no entry of the prompt gives is
// refused as the loan file refuses it.
bool typed_at(const LineRequest& prompt, double x, const char* field, Outcome& outcome) {
  // prompt_text gives the text that would be typed for the figure, or nothing when there is none.
  // A true result therefore means that the same call yields a text, which alternate_amount relies
  // on.
  if (prompt_text(x, prompt)) return true;
  outcome = refused(Refused::entry, field, prompt_refusal(prompt));
  return false;
}

Outcome no_schedule() {
  return refused(Refused::no_schedule, "", "there is no calculation to rework");
}

// End on the terms screen derives the figures afresh, giving the schedule
// the terms' count, which the calculation takes in full unless |count|.
Outcome calculation(::Loan& loan, std::optional<int> count, std::optional<double> first_cost) {
  // The first cost is checked before the copy is made, since nothing has changed yet that would
  // need putting back.
  Outcome o;
  if (first_cost && !typed_at(FIRST_COST_ENTRY, *first_cost, "first_cost", o)) return o;
  ::Loan before = loan;
  // This changes the terms, so it has to follow the copy; a refused run then gives back the old
  // figures too.
  derive_loan_figures(loan.terms);
  if (loan_figures_valid(loan.terms)) start_from_terms_count(loan);
  // The length is read after the terms' count has been set, or it would be that of the schedule
  // before. With 300 installments, calculate() asks for 300 and calculate(12) for 12. A count
  // outside the schedule is left to the engine to refuse.
  const int all = static_cast<int>(schedule_length(loan));
  const RunResult run = calculate_installments(loan, {count.value_or(all), {first_cost, nullptr}});
  return outcome_of(loan, before, run, "count");
}

// |k| counts from 1. Where no rate change is in force the row carries the terms' rate: with a
// change from 61, row 60 shows the terms' rate and row 61 the new one.
Row row_of(const ::Loan& loan, const std::string& terms_rate, int k) {
  const Installment& r = loan.schedule.row(k);
  const RateInForce* change = rate_in_force(loan, k);
  return {k,
          {r.due_year, r.due_month, r.due_day},
          change != nullptr ? change->rate : terms_rate,
          amount_of(r.amount),
          amount_of(r.cost),
          amount_of(r.principal_paid),
          amount_of(r.cost_to_date),
          amount_of(r.principal_to_date),
          amount_of(r.balance)};
}

// The summary holds its amounts only as shown, so these values are whole cents, unlike those of a
// Row.
ScheduleFigures figures_of(const ScheduleSummary& s) {
  return {shown_only(s.regular_payment),
          s.installments,
          {s.final_year, s.final_month, s.final_day},
          shown_only(s.final_payment),
          shown_only(s.total_paid),
          shown_only(s.total_interest)};
}
}  // namespace

// Loan's constructor from a State and State itself are private; this friend is the one way for the
// free functions below to build a Loan. The default Outcome beside the value means done.
struct LoanMaker {
  static Result<Loan> made(::Loan&& loan) {
    auto state = std::make_unique<Loan::State>();
    state->loan = std::move(loan);
    return {Loan(std::move(state)), {}};
  }
};

std::string version() {
  return KESTRAM8_VERSION;
}

std::string iso_date(const Date& d) {
  char text[32];
  return std::string(text, Output::write_date(text, d.year, d.month, d.day));
}

std::string Outcome::message() const {
  return field.empty() ? reason : field + ": " + reason;
}

Loan::Loan(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The copy is deep, so the two loans share nothing. |other| must not be a loan moved from, whose
// state is empty.
Loan::Loan(const Loan& other) : state_(std::make_unique<State>(*other.state_)) {}
Loan::Loan(Loan&& other) noexcept = default;
Loan& Loan::operator=(const Loan& other) {
  // The new state is complete before the old one is let go, so a failed allocation leaves this
  // loan as it was. Replacing the pointer, not writing through it, also lets a moved-from loan be
  // assigned to.
  if (this != &other) state_ = std::make_unique<State>(*other.state_);
  return *this;
}
Loan& Loan::operator=(Loan&& other) noexcept = default;
// Defaulted here and not in the header, because unique_ptr can delete a State only where the type
// is complete.
Loan::~Loan() = default;

Outcome Loan::calculate() {
  return calculation(state_->loan, std::nullopt, std::nullopt);
}

Outcome Loan::calculate(int count, std::optional<double> first_cost) {
  return calculation(state_->loan, count, first_cost);
}

Outcome Loan::alternate_amount(double amount, int start, std::optional<double> first_cost) {
  ::Loan& loan = state_->loan;
  // Checks that change nothing come first, and the whole loan is copied only once they have
  // passed.
  if (!loan.schedule.schedule_ready) return no_schedule();
  Outcome o;
  if (!typed_at(ALTERNATE_ENTRY, amount, "amount", o)) return o;
  // What is judged is the text as typed, not the number; typed_at has just shown that there is
  // one.
  if (!alternate_accepted(upper_case(*prompt_text(amount, ALTERNATE_ENTRY)))) {
    return refused(Refused::entry, "amount", std::string(ALTERNATE_AMOUNT_REFUSAL));
  }
  if (first_cost) {
    // A first cost goes only with a start at installment 1: given with a start of 13 it is
    // refused, though the figure itself could be typed.
    if (!typed_at(FIRST_COST_ENTRY, *first_cost, "first_cost", o)) return o;
    // Installment 1's cost is asked only when the range takes it in.
    if (start > 1) {
      return refused(Refused::entry, "first_cost", std::string(FIRST_COST_AFTER_START_REFUSAL));
    }
  }
  ::Loan before = loan;
  const RunResult run =
      apply_alternate_amount(loan, {amount, static_cast<double>(start), {first_cost, nullptr}});
  return outcome_of(loan, before, run, "start");
}

Outcome Loan::balloon(int installment, double amount, BalloonEntry entry) {
  ::Loan& loan = state_->loan;
  if (!loan.schedule.schedule_ready) return no_schedule();
  Outcome o;
  if (!typed_at(BALLOON_AMOUNT_ENTRY, amount, "amount", o)) return o;
  // Rounding comes before the test for zero, so an amount that rounds to 0 counts as 0. Added, it
  // is refused under "entry"; as the total it goes through as a zero payment.
  const double cents = round_cents(amount);
  const bool total = entry == BalloonEntry::total;
  if (cents == 0 && !total)
    return refused(Refused::entry, "entry", std::string(ZERO_ADDED_REFUSAL));
  ::Loan before = loan;
  // The installment's range is not checked here; the engine refuses it, and outcome_of names the
  // field "installment".
  const RunResult run = apply_balloon_entry(loan, {installment, cents, total});
  return outcome_of(loan, before, run, "installment");
}

bool Loan::calculated() const {
  return state_->loan.schedule.schedule_ready;
}

Figures Loan::figures() const {
  // Terms changed since the calculation leave the schedule, and so its
  // figures, as they were made.
  const LoanTerms t = schedule_terms(state_->loan);
  // No calculation is asked for first, unlike in rows().
  return {amount_of(t.principal), static_cast<int>(whole_number(t.payment_count)),
          t.periodic_rate,        amount_of(t.regular_payment),
          t.payment_word,         t.compounding_word};
}

std::vector<Row> Loan::rows() const {
  const ::Loan& loan = state_->loan;
  std::vector<Row> rows;
  // This test has to precede the question for the final installment, which needs a schedule.
  if (!calculated()) return rows;
  const int last = exported_final_installment(loan);
  // Read once for all rows; row_of overrides it where a rate change is in force.
  const std::string terms_rate = schedule_terms(loan).nominal_rate();
  rows.reserve(static_cast<std::size_t>(last));
  for (int k = 1; k <= last; ++k) rows.push_back(row_of(loan, terms_rate, k));
  return rows;
}

std::optional<Row> Loan::final_installment() const {
  if (!calculated()) return std::nullopt;
  const ::Loan& loan = state_->loan;
  // Uses the same last installment and the same row_of as rows(), so it equals the last of them.
  return row_of(loan, schedule_terms(loan).nominal_rate(), exported_final_installment(loan));
}

Outcome Loan::rate_change(int start, std::string_view rate, RatePayment payment) {
  ::Loan& loan = state_->loan;
  if (!loan.schedule.schedule_ready) return no_schedule();
  ::Loan before = loan;
  // The rate goes on as text, without a check against a prompt: the engine judges it, and its
  // refusal comes back under "rate" or, for the installment, "start".
  const RunResult run =
      apply_rate_change(loan, {start, std::string(rate), payment == RatePayment::recast});
  return outcome_of(loan, before, run, "start");
}

std::vector<RateChange> Loan::rate_changes() const {
  std::vector<RateChange> changes;
  // The leading :: is needed: inside the class the bare name would find this method and not the
  // engine's function.
  for (const RateInForce& c : ::rate_changes(state_->loan)) {
    changes.push_back({c.start, c.rate, c.recast ? RatePayment::recast : RatePayment::kept,
                       amount_of(c.payment), c.uncovered_from});
  }
  return changes;
}

std::vector<YearLine> Loan::year_end_lines() const {
  const ::Loan& loan = state_->loan;
  std::vector<YearLine> lines;
  if (!calculated()) return lines;
  // Qualified for the same reason as in rate_changes(). The lines stop at the same final
  // installment as rows().
  for (const YearEndLine& y : ::year_end_lines(loan, exported_final_installment(loan))) {
    lines.push_back({y.year, y.last, amount_of(y.sums.amount), amount_of(y.sums.cost),
                     amount_of(y.sums.principal), amount_of(y.cost_to_date),
                     amount_of(y.principal_to_date), amount_of(y.balance)});
  }
  return lines;
}

Result<Summary> Loan::summary() const {
  const ::Loan& loan = state_->loan;
  if (!calculated()) {
    return {std::nullopt, refused(Refused::no_schedule, "", "there is no calculation")};
  }
  LoanSummary s;
  // The summary is made from the loan in its loan-file form, the one json() writes. A reason that
  // is not empty means it failed, and is passed on as a loan_file refusal with no field.
  if (std::string why = summarise_loan(loan, current_loan(loan), s); !why.empty()) {
    return {std::nullopt, refused(Refused::loan_file, "", std::move(why))};
  }
  Summary summary;
  summary.schedule = figures_of(s.schedule);
  // Without a plain schedule the optional stays empty, which tells the caller there is nothing to
  // compare.
  if (s.plain) summary.plain = figures_of(*s.plain);
  // The difference is taken in whole cents, so it agrees with the amounts shown: 90000.50 from
  // 100000.00 gives 9999.50.
  summary.interest_saved = shown_only(from_cents(interest_saved_cents(s)));
  summary.installments_saved = installments_saved(s);
  summary.payoff_days_earlier = payoff_days_earlier(s);
  return {std::move(summary), {}};
}

std::string Loan::json() const {
  return loan_file_text(current_loan(state_->loan));
}

Result<Loan> make_loan(const Terms& t) {
  TermsTexts texts{};
  Outcome o;
  // The chain stops at the first refusal, so with both the amount and the rate wrong, only the
  // amount is reported.
  const bool taken = take_field(BORROWER_NAMES, t.borrower, texts, o) &&
                     take_field(LOAN_AMOUNT, t.amount, texts, o) &&
                     take_field(TERM_YEARS, t.term, texts, o) &&
                     take_field(NOMINAL_RATE, t.rate, texts, o) &&
                     take_frequency(COMPOUNDS_PER_YEAR, t.compounding, texts, o) &&
                     take_frequency(PAYMENTS_PER_YEAR, t.payments, texts, o) &&
                     take_date(LOAN_DATE, t.loan_date, texts, o) &&
                     take_date(FIRST_PAYMENT_DATE, t.first_payment_date, texts, o) &&
                     take_field(LENDER_NAME, t.lender, texts, o);
  if (!taken) return {std::nullopt, std::move(o)};
  ::Loan loan;
  // The terms go in by the same form a loan file is read into, with only its texts filled. No
  // calculation is made here; the caller runs calculate() next.
  LoanFile file;
  file.texts = texts;
  load_loan(loan, file);
  return LoanMaker::made(std::move(loan));
}

Result<Loan> read_loan(std::string_view json_text) {
  ::Loan loan;
  // The reading fills |loan| as it goes; when it is refused, that local loan is dropped and the
  // caller gets only the field and the reason.
  const LoanFileRead read = read_loan_file_text(json_text, loan);
  if (!read.loan) return {std::nullopt, refused(Refused::loan_file, read.field, read.reason)};
  return LoanMaker::made(std::move(loan));
}

}  // namespace kestram8
