#include "engine/operations.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/installment.h"
#include "engine/rate_change.h"
#include "engine/schedule.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"

const TermsTexts* recorded_terms(const Loan& loan) {
  const std::vector<RecordedRun>& runs = loan.recorded_runs;
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    if (it->terms) return &*it->terms;
  }
  return nullptr;
}

namespace {
// Rows after |last| hold nothing: no earlier run left figures or dates there.
bool nothing_after(const Schedule& rows, int last) {
  for (int k = last + 1; k < SCHEDULE_ROWS; ++k) {
    if (!(rows.row(k) == Installment{})) return false;
  }
  return true;
}

RunResult record(Loan& loan, RecordedRun run, RunResult result) {
  // Every run that wrote the rows made them from the terms as they stand.
  loan.schedule.made_from = loan.terms.texts();
  if (loan.keep_run_record) {
    run.first_cost = loan.first_cost_in_run;
    // A calculation makes every row up to its last one afresh; the rows after
    // it keep what the runs before it made (a shorter count after a longer
    // one), and the reports still read them, so those runs stay recorded.
    if (run.kind == RecordedRun::Kind::calculation &&
        nothing_after(loan.schedule, result.final_installment)) {
      // Given back, so that a long record before it holds no memory after.
      std::vector<RecordedRun>().swap(loan.recorded_runs);
    }
    TermsTexts texts = loan.terms.texts();
    const TermsTexts* before = recorded_terms(loan);
    if (before == nullptr || *before != texts) run.terms = std::move(texts);
    loan.recorded_runs.push_back(std::move(run));
  }
  return result;
}

RunResult refused(Refusal refusal, std::string reason) {
  return {refusal, std::move(reason), 0, {}};
}

RunResult done(int final_installment) {
  return {Refusal::none, {}, final_installment, {}};
}

// A money figure as the prompts show it: two decimals, no leading blank.
std::string two_decimals(double x) {
  std::string text = money_text_two_decimals(number_text(x));
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// Every run works from the terms' figures, and never past the schedule's
// table: the cap stays even when the run then refuses, as it does when ESC
// leaves the first prompt. The length a run starts from is given under the
// terms as they stand, as a loan file's replay gives it.
RunResult start_run(Loan& loan) {
  loan.first_cost_in_run.reset();
  if (!loan_figures_valid(loan.terms)) {
    return refused(Refusal::figures, std::string(loan_figures_refusal(loan.terms)));
  }
  cap_schedule_length(loan);
  set_schedule_length(loan, schedule_length(loan));
  return {};
}

RunResult check_first_cost(const FirstCost& first, int count, double opening, double payment) {
  if (!first.cost) return {};
  std::string why = first_cost_refusal(count, opening, payment, *first.cost);
  if (why.empty()) return {};
  return refused(Refusal::first_cost, std::move(why));
}

std::function<void()> after_first_cost(Loan& loan, const FirstCost& first) {
  if (first.cost) {
    return [&loan, cost = *first.cost] {
      loan.schedule.row(1).cost = cost;
      loan.first_cost_in_run = cost;
    };
  }
  if (first.confirm) return [&loan, confirm = first.confirm] { confirm(loan); };
  return {};
}

// What a run changes as it goes: the schedule (its rows, flags, length and
// dated rows), the due-date cursor and the count calculated. Unless the run
// is done, all of it is put back as it was when the run is left: a run
// refused at the money limit, and one left part-way, by ESC at the
// first-cost confirmation or a failure, whose unwinding passes through it.
// The screen and the loan file then never show a schedule no run made.
class RunInProgress {
 public:
  explicit RunInProgress(Loan& loan)
      : loan_(loan),
        schedule_(loan.schedule),
        cursor_(loan.due_date_cursor),
        count_(loan.count_to_calculate) {}
  RunInProgress(const RunInProgress&) = delete;
  RunInProgress& operator=(const RunInProgress&) = delete;
  ~RunInProgress() {
    if (done_) return;
    loan_.schedule = schedule_;
    loan_.due_date_cursor = cursor_;
    loan_.count_to_calculate = count_;
  }
  // The run is done: what it made stands.
  void keep() { done_ = true; }

 private:
  Loan& loan_;
  const Schedule schedule_;
  const DueDateCursor cursor_;
  const std::int16_t count_;
  bool done_ = false;
};

// The run is refused; the schedule goes back as it was before it.
RunResult beyond_money_limit() {
  return refused(Refusal::money_limit, "The balance would grow too large to be held to the cent.");
}

int first_installment_of(double start) {
  return start > 1 ? static_cast<int>(whole_number(start)) : 1;
}

// Installment n pays its new amount; its cost stays as charged and its
// balance is rounded to the cent.
void change_installment(Schedule& rows, const BalloonEntry& entry) {
  const int n = entry.installment;
  const Installment& previous = rows.row(n - 1);
  Installment& r = rows.row(n);
  if (entry.make_total) r.amount = 0;
  r.amount += entry.amount;
  r.principal_paid = r.amount - r.cost;
  r.principal_to_date = previous.principal_to_date + r.principal_paid;
  r.balance = round_cents(previous.balance - r.principal_paid);
}
}  // namespace

RunResult check_count(const Loan& loan, long count) {
  const long all = schedule_length(loan);
  if (count >= 1 && count <= all) return {};
  if (all == 1) {
    return refused(Refusal::count, "Type 1, or press [ENTER]: the mortgage calls for 1 payment.");
  }
  return refused(Refusal::count,
                 "Type a number of payments from 1 to " + std::to_string(all) + ".");
}

RunResult check_range_start(const Loan& loan, double start) {
  const int last = static_cast<int>(schedule_length(loan));
  const int final = loan.schedule.final_installment(last);
  std::string why = "Type a payment number from 1 to " + std::to_string(final);
  why += final == last ? "." : ": the loan is repaid at payment " + std::to_string(final) + ".";
  if (start > last || start < 1) return refused(Refusal::installment, std::move(why));
  const int f = first_installment_of(start);
  if (f > final || (f > 1 && !(loan.schedule.row(f - 1).balance > 0))) {
    return refused(Refusal::start_after_repaid, std::move(why));
  }
  return {};
}

RunResult check_balloon_installment(const Loan& loan, long installment) {
  const long last = schedule_length(loan);
  if (installment >= 1 && installment <= last) return {};
  return refused(Refusal::installment,
                 "Type an installment from 1 to " + std::to_string(last) + ".");
}

bool alternate_accepted(const std::string& entry) {
  if (entry == "N" || entry == "0") return true;
  if (!entry.empty() && entry[0] >= '1' && entry[0] <= '9') return true;
  return text_value(entry) < 0;
}

std::string first_cost_refusal(int count, double opening, double payment, double cost) {
  if (count > 1 && opening - (payment - cost) <= 0) {
    return "Type an interest cost above " + two_decimals(payment - opening) +
           ": a lower one repays the loan at once.";
  }
  return {};
}

RunResult correct_first_cost(Loan& loan, double cost) {
  Schedule& rows = loan.schedule;
  std::string why =
      first_cost_refusal(loan.count_to_calculate, rows.row(0).balance, rows.row(1).amount, cost);
  if (!why.empty()) return refused(Refusal::first_cost, std::move(why));
  rows.row(1).cost = cost;
  loan.first_cost_in_run = cost;
  return {};
}

RunResult calculate_installments(Loan& loan, const CalculationRequest& request) {
  if (RunResult r = start_run(loan); !r.done()) return r;
  start_from_terms_count(loan);
  if (RunResult r = check_count(loan, request.count); !r.done()) return r;
  const double opening = text_value(loan.terms.loan_amount());
  const double payment = loan.terms.regular_payment;
  if (RunResult r = check_first_cost(request.first_cost, request.count, opening, payment);
      !r.done()) {
    return r;
  }
  RunInProgress run_in_progress(loan);
  Schedule& rows = loan.schedule;
  loan.count_to_calculate = static_cast<std::int16_t>(request.count);
  rows.terms_count = whole_number(loan.terms.payment_count);
  // A new calculation runs at the terms' rate throughout.
  rows.rate_changes.clear();
  rows.row(0).balance = opening;
  read_date_cursor(loan);
  // The installment that repays the loan is the last; nothing after it is
  // charged.
  const int repaid = compute_until_repaid(loan, 1, request.count, payment,
                                          after_first_cost(loan, request.first_cost));
  if (repaid == 0) return beyond_money_limit();
  const int count = std::min(repaid, request.count);
  loan.count_to_calculate = static_cast<std::int16_t>(count);
  // The rows after the last one calculated hold no date of this schedule.
  rows.dated_rows = count;
  set_schedule_length(loan, count);
  settle_final_payment(loan);
  rows.schedule_ready = true;
  run_in_progress.keep();
  RecordedRun run;
  run.count = request.count;
  return record(loan, run, done(count));
}

RunResult apply_alternate_amount(Loan& loan, const RangeRequest& request) {
  if (RunResult r = start_run(loan); !r.done()) return r;
  const double start = request.start_installment;
  if (RunResult r = check_range_start(loan, start); !r.done()) return r;
  Schedule& rows = loan.schedule;
  const int last = static_cast<int>(schedule_length(loan));
  const int f = first_installment_of(start);
  // The opening row is reset only when the start typed is not above 1.
  const bool reset_opening = !(start > 1);
  const double opening = reset_opening ? text_value(loan.terms.loan_amount()) : rows.row(0).balance;
  if (f == 1) {
    if (RunResult r = check_first_cost(request.first_cost, loan.count_to_calculate, opening,
                                       request.alternate_amount);
        !r.done()) {
      return r;
    }
  }
  RunInProgress run_in_progress(loan);
  if (reset_opening) rows.row(0).balance = opening;
  cursor_from_row(loan, f);
  const int k = compute_until_repaid(loan, f, last, request.alternate_amount,
                                     after_first_cost(loan, request.first_cost));
  if (k == 0) return beyond_money_limit();
  settle_schedule(loan, k);
  run_in_progress.keep();
  RecordedRun run;
  run.kind = RecordedRun::Kind::alternate_amount;
  run.alternate_amount = request.alternate_amount;
  run.start_installment = request.start_installment;
  run.length = last;
  return record(loan, run, done(rows.final_installment(last)));
}

RunResult apply_balloon_entry(Loan& loan, const BalloonEntry& entry) {
  if (RunResult r = start_run(loan); !r.done()) return r;
  if (RunResult r = check_balloon_installment(loan, entry.installment); !r.done()) return r;
  Schedule& rows = loan.schedule;
  const int n = entry.installment;
  const int last = static_cast<int>(schedule_length(loan));
  RunInProgress run_in_progress(loan);
  change_installment(rows, entry);
  if (!installment_within_limit(rows.row(n))) return beyond_money_limit();
  if (rows.row(n).balance <= 0) {
    // Paid off here: the overshoot comes off, the later rows are emptied.
    settle_schedule(loan, n);
  } else {
    // The installments after it, with the amounts they already hold.
    rows.row(0).balance = text_value(loan.terms.loan_amount());
    cursor_from_row(loan, n + 1);
    const int k = compute_until_repaid(loan, n + 1, last, std::nullopt);
    if (k == 0) return beyond_money_limit();
    settle_schedule(loan, k);
  }
  run_in_progress.keep();
  RecordedRun run;
  run.kind = RecordedRun::Kind::balloon_entry;
  run.balloon = entry;
  run.length = last;
  return record(loan, run, done(rows.final_installment(last)));
}

namespace {
// Kept: the first installment from the change's start whose interest
// reaches the payment, before the final one, which settles the rest.
void find_uncovered_interest(const Schedule& rows, int final, RateInForce& change) {
  for (int i = change.start; i < final; ++i) {
    const Installment& r = rows.row(i);
    if (r.cost >= change.payment) {
      change.uncovered_from = i;
      change.balance_grows = r.cost > change.payment;
      return;
    }
  }
}
}  // namespace

RunResult apply_rate_change(Loan& loan, const RateChange& change) {
  if (RunResult r = start_run(loan); !r.done()) return r;
  RateInForce made;
  if (RunResult r = make_rate_change(loan, change, made); !r.done()) return r;
  Schedule& rows = loan.schedule;
  const long length_before = schedule_length(loan);
  RunInProgress run_in_progress(loan);
  // A change from k replaces every rate from k on.
  std::erase_if(rows.rate_changes, [&](const RateInForce& c) { return c.start >= change.start; });
  rows.rate_changes.push_back(made);
  // A recast runs to the end of the terms. A kept payment runs until the
  // loan is repaid, within the table: the schedule runs past the terms'
  // count to there, or to the terms' count with the installments after the
  // payoff emptied, as after an early payoff by R or B.
  const int terms_end =
      static_cast<int>(std::min<long>(whole_number(loan.terms.payment_count), MAX_INSTALLMENTS));
  const int last = change.recast ? terms_end : MAX_INSTALLMENTS;
  cursor_from_row(loan, change.start);
  const int k = compute_until_repaid(loan, change.start, last, made.payment);
  if (k == 0) return beyond_money_limit();
  set_schedule_length(loan, change.recast ? last : std::clamp(k, terms_end, MAX_INSTALLMENTS));
  settle_schedule(loan, k);
  const int final = rows.final_installment(payment_rows(loan));
  if (!change.recast) {
    find_uncovered_interest(rows, final, made);
    rows.rate_changes.back() = made;
  }
  run_in_progress.keep();
  RecordedRun run;
  run.kind = RecordedRun::Kind::rate_change;
  run.rate_change = change;
  run.length = length_before;
  RunResult result = record(loan, run, done(final));
  result.note = uncovered_interest_line(made);
  return result;
}
