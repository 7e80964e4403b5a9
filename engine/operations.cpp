#include "engine/operations.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/installment.h"
#include "engine/schedule.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"

std::int16_t count_to_calculate = 0;
std::vector<RecordedRun> recorded_runs;
bool keep_run_record = false;
void (*after_recorded_run)() = nullptr;

const TermsTexts* recorded_terms() {
  for (auto it = recorded_runs.rbegin(); it != recorded_runs.rend(); ++it) {
    if (it->terms) return &*it->terms;
  }
  return nullptr;
}

namespace {
// Installment 1's cost as given or corrected during the run under way.
std::optional<double> first_cost_in_run;

// Rows after |last| hold nothing: no earlier run left figures or dates there.
bool nothing_after(int last) {
  for (int k = last + 1; k < SCHEDULE_ROWS; ++k) {
    if (!(schedule.row(k) == Installment{})) return false;
  }
  return true;
}

RunResult record(RecordedRun run, RunResult result) {
  // Every run that wrote the rows made them from the terms as they stand.
  schedule.made_from = loan_terms.texts();
  if (keep_run_record) {
    run.first_cost = first_cost_in_run;
    // A calculation makes every row up to its last one afresh; the rows after
    // it keep what the runs before it made (a shorter count after a longer
    // one), and the reports still read them, so those runs stay recorded.
    if (run.kind == RecordedRun::Kind::calculation && nothing_after(result.final_installment)) {
      recorded_runs.clear();
    }
    TermsTexts texts = loan_terms.texts();
    const TermsTexts* before = recorded_terms();
    if (before == nullptr || *before != texts) run.terms = std::move(texts);
    recorded_runs.push_back(std::move(run));
  }
  if (after_recorded_run != nullptr) after_recorded_run();
  return result;
}

RunResult refused(Refusal refusal, std::string reason) {
  return {refusal, std::move(reason), 0};
}

RunResult done(int final_installment) {
  return {Refusal::none, {}, final_installment};
}

// A money figure as the prompts show it: two decimals, no leading blank.
std::string two_decimals(double x) {
  std::string text = money_text_two_decimals(number_text(x));
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// Every run works from the terms' figures, and never past the schedule's
// table: the cap stays even when the run then refuses, as it does when ESC
// leaves the first prompt.
RunResult start_run() {
  first_cost_in_run.reset();
  if (!loan_figures_valid()) return refused(Refusal::figures, std::string(loan_figures_refusal()));
  cap_schedule_length();
  return {};
}

RunResult check_first_cost(const FirstCost& first, int count, double opening, double payment) {
  if (!first.cost) return {};
  std::string why = first_cost_refusal(count, opening, payment, *first.cost);
  if (why.empty()) return {};
  return refused(Refusal::first_cost, std::move(why));
}

std::function<void()> after_first_cost(const FirstCost& first) {
  if (first.cost) {
    return [cost = *first.cost] {
      schedule.row(1).cost = cost;
      first_cost_in_run = cost;
    };
  }
  if (first.confirm) return first.confirm;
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
  RunInProgress() = default;
  RunInProgress(const RunInProgress&) = delete;
  RunInProgress& operator=(const RunInProgress&) = delete;
  ~RunInProgress() {
    if (done_) return;
    schedule = schedule_;
    due_date_cursor = cursor_;
    count_to_calculate = count_;
  }
  // The run is done: what it made stands.
  void keep() { done_ = true; }

 private:
  const Schedule schedule_ = schedule;
  const DueDateCursor cursor_ = due_date_cursor;
  const std::int16_t count_ = count_to_calculate;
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
void change_installment(const BalloonEntry& entry) {
  const int n = entry.installment;
  const Installment& previous = schedule.row(n - 1);
  Installment& r = schedule.row(n);
  if (entry.make_total) r.amount = 0;
  r.amount += entry.amount;
  r.principal_paid = r.amount - r.cost;
  r.principal_to_date = previous.principal_to_date + r.principal_paid;
  r.balance = round_cents(previous.balance - r.principal_paid);
}
}  // namespace

RunResult check_count(long count) {
  const long all = schedule_length();
  if (count >= 1 && count <= all) return {};
  if (all == 1) {
    return refused(Refusal::count, "Type 1, or press [ENTER]: the mortgage calls for 1 payment.");
  }
  return refused(Refusal::count,
                 "Type a number of payments from 1 to " + std::to_string(all) + ".");
}

RunResult check_range_start(double start) {
  const int last = static_cast<int>(schedule_length());
  const int final = schedule.final_installment(last);
  std::string why = "Type a payment number from 1 to " + std::to_string(final);
  why += final == last ? "." : ": the loan is repaid at payment " + std::to_string(final) + ".";
  if (start > last || start < 1) return refused(Refusal::installment, std::move(why));
  const int f = first_installment_of(start);
  if (f > final || (f > 1 && !(schedule.row(f - 1).balance > 0))) {
    return refused(Refusal::start_after_repaid, std::move(why));
  }
  return {};
}

RunResult check_balloon_installment(long installment) {
  const long last = schedule_length();
  if (installment >= 1 && installment <= last) return {};
  return refused(Refusal::installment,
                 "Type an installment from 1 to " + std::to_string(last) + ".");
}

std::string first_cost_refusal(int count, double opening, double payment, double cost) {
  if (count > 1 && opening - (payment - cost) <= 0) {
    return "Type an interest cost above " + two_decimals(payment - opening) +
           ": a lower one repays the loan at once.";
  }
  return {};
}

RunResult correct_first_cost(double cost) {
  std::string why =
      first_cost_refusal(count_to_calculate, schedule.row(0).balance, schedule.row(1).amount, cost);
  if (!why.empty()) return refused(Refusal::first_cost, std::move(why));
  schedule.row(1).cost = cost;
  first_cost_in_run = cost;
  return {};
}

RunResult calculate_installments(const CalculationRequest& request) {
  if (RunResult r = start_run(); !r.done()) return r;
  if (RunResult r = check_count(request.count); !r.done()) return r;
  const double opening = text_value(loan_terms.loan_amount());
  const double payment = loan_terms.regular_payment;
  if (RunResult r = check_first_cost(request.first_cost, request.count, opening, payment);
      !r.done()) {
    return r;
  }
  RunInProgress run_in_progress;
  count_to_calculate = static_cast<std::int16_t>(request.count);
  schedule.terms_count = whole_number(loan_terms.payment_count);
  schedule.row(0).balance = opening;
  read_date_cursor();
  // The installment that repays the loan is the last; nothing after it is
  // charged.
  const int repaid =
      compute_until_repaid(1, request.count, payment, after_first_cost(request.first_cost));
  if (repaid == 0) return beyond_money_limit();
  const int count = std::min(repaid, request.count);
  count_to_calculate = static_cast<std::int16_t>(count);
  // The rows after the last one calculated hold no date of this schedule.
  schedule.dated_rows = count;
  set_schedule_length(count);
  settle_final_payment();
  schedule.schedule_ready = true;
  run_in_progress.keep();
  RecordedRun run;
  run.count = request.count;
  return record(run, done(count));
}

RunResult apply_alternate_amount(const RangeRequest& request) {
  if (RunResult r = start_run(); !r.done()) return r;
  const double start = request.start_installment;
  if (RunResult r = check_range_start(start); !r.done()) return r;
  const int last = static_cast<int>(schedule_length());
  const int f = first_installment_of(start);
  // The opening row is reset only when the start typed is not above 1.
  const bool reset_opening = !(start > 1);
  const double opening =
      reset_opening ? text_value(loan_terms.loan_amount()) : schedule.row(0).balance;
  if (f == 1) {
    if (RunResult r = check_first_cost(request.first_cost, count_to_calculate, opening,
                                       request.alternate_amount);
        !r.done()) {
      return r;
    }
  }
  RunInProgress run_in_progress;
  if (reset_opening) schedule.row(0).balance = opening;
  cursor_from_row(f);
  const int k =
      compute_until_repaid(f, last, request.alternate_amount, after_first_cost(request.first_cost));
  if (k == 0) return beyond_money_limit();
  settle_schedule(k);
  run_in_progress.keep();
  RecordedRun run;
  run.kind = RecordedRun::Kind::alternate_amount;
  run.alternate_amount = request.alternate_amount;
  run.start_installment = request.start_installment;
  run.length = last;
  return record(run, done(schedule.final_installment(last)));
}

RunResult apply_balloon_entry(const BalloonEntry& entry) {
  if (RunResult r = start_run(); !r.done()) return r;
  if (RunResult r = check_balloon_installment(entry.installment); !r.done()) return r;
  const int n = entry.installment;
  const int last = static_cast<int>(schedule_length());
  RunInProgress run_in_progress;
  change_installment(entry);
  if (!installment_within_limit(schedule.row(n))) return beyond_money_limit();
  if (schedule.row(n).balance <= 0) {
    // Paid off here: the overshoot comes off, the later rows are emptied.
    settle_schedule(n);
  } else {
    // The installments after it, with the amounts they already hold.
    schedule.row(0).balance = text_value(loan_terms.loan_amount());
    cursor_from_row(n + 1);
    const int k = compute_until_repaid(n + 1, last, std::nullopt);
    if (k == 0) return beyond_money_limit();
    settle_schedule(k);
  }
  run_in_progress.keep();
  RecordedRun run;
  run.kind = RecordedRun::Kind::balloon_entry;
  run.balloon = entry;
  run.length = last;
  return record(run, done(schedule.final_installment(last)));
}
