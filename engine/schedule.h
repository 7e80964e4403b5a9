// The amortization schedule: rows 0 to 601 (row 0 the opening balance,
// installments 1 to 600, one spare row), and the flags kept with it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "terms/loan_terms.h"

inline constexpr int MAX_INSTALLMENTS = 600;
inline constexpr int SCHEDULE_ROWS = MAX_INSTALLMENTS + 2;

struct Installment {
  double amount = 0;
  double cost = 0;
  double cost_to_date = 0;
  double principal_paid = 0;
  double principal_to_date = 0;
  double balance = 0;
  std::int16_t due_month = 0;
  std::int16_t due_day = 0;
  std::int16_t due_year = 0;

  // Field by field; a NaN makes two rows differ.
  bool operator==(const Installment&) const = default;
};

// Bit for bit: -0 and 0 differ, as they may print differently.
bool same_bits(const Installment& a, const Installment& b);

// A rate change as the schedule holds it once made: from |start| on the
// rows run at its rate, until a later change.
struct RateInForce {
  int start = 0;
  // The nominal annual rate in per cent, as typed.
  std::string rate;
  // The rate per payment period worked out from it.
  double periodic_rate = 0;
  bool recast = true;
  // The regular payment from |start|: the recast's level payment, or the
  // one kept.
  double payment = 0;
  // A kept payment: the first installment whose interest reaches it, and
  // whether the interest there is more than the payment (the balance
  // grows) or equal to it (the balance stays); 0 when it covers the
  // interest throughout.
  int uncovered_from = 0;
  bool balance_grows = false;

  bool operator==(const RateInForce&) const = default;
};

enum class InstallmentKind { balloon, regular, zero_paid, low_payment };

struct Schedule {
  std::array<Installment, SCHEDULE_ROWS> rows{};
  bool schedule_ready = false;
  bool recalculated_since_menu = false;
  bool quick_scan_suppressed = false;
  // Installments 1 to dated_rows hold due dates of this schedule. A run that
  // stops before the terms' count (at a payoff, or at the count typed)
  // leaves the rows after it without any, or with an older schedule's.
  int dated_rows = 0;
  // The length a run gave the schedule, with the derivation of the terms it
  // was given under (see schedule_length); none until a run gives one.
  struct Length {
    long count = 0;
    std::uint64_t derivation = 0;
    // Past the terms' count when it was given: only a kept payment runs a
    // schedule there, to where it repays the loan, and that stays its
    // length when the terms are derived again, as long as they are the
    // terms its rows were made from.
    bool past_terms = false;
  };
  std::optional<Length> given_length;
  // The installments the terms called for when the schedule was calculated:
  // above MAX_INSTALLMENTS when the table cut them, and its last installment
  // then pays the rest of the loan.
  long terms_count = 0;
  // The terms' texts (fields 1 to 9) the rows were made from: set by every
  // run that writes them (a calculation, R, B) and kept by a refused one.
  // Terms changed since leave the rows as they are until the next run.
  std::optional<TermsTexts> made_from;
  // The rates the rows from each change's start run at, in the order of
  // their installments; empty when every row runs at the terms' rate.
  std::vector<RateInForce> rate_changes;

  // Row k, 0 to 601; any other k is a failure, never a read outside the table.
  Installment& row(int k) {
    if (k < 0 || k >= SCHEDULE_ROWS) [[unlikely]]
      outside_schedule(k);
    return rows[static_cast<std::size_t>(k)];
  }
  const Installment& row(int k) const { return const_cast<Schedule*>(this)->row(k); }
  // The failure of a k outside the table, kept out of the line of row().
  [[noreturn]] static void outside_schedule(long k);
  // The one search for the installment that repays the loan: the first of
  // installments 1 to count with a balance of exactly 0. Terms changed since
  // the last calculation may leave none; each caller says what stands in.
  std::optional<int> repaid_at(int count) const;
  // repaid_at(count), or count itself when there is none.
  int final_installment(int count) const;
};

// The schedule of the loan the program holds (program_loan), for the screens.
extern Schedule& schedule;

struct Loan;

// The 80-column picture of row k, for format_picture with k and the six amounts.
std::string format_installment_row(const Schedule& schedule, int k);
// Row k laid into that picture: 80 columns, more when a figure is wider
// than its field.
std::string installment_row_text(const Schedule& schedule, int k);
InstallmentKind classify(const Loan& loan, int k);

// How many installments the schedule runs to: what the runs, the quick-scan
// and the reports work to. It is the terms' count (payment_count), until a
// run gives the schedule a length of its own, and that holds until the terms
// are derived again. So a count typed at the calculation, or one cut at an
// early payoff, is what R, B, the quick-scan and the printouts go on working
// to, while the terms screen shows the count the terms call for; entering
// the terms again gives the schedule their count back, even unchanged,
// unless a kept payment ran the schedule past the terms' count and the terms
// are still those the rows were made from. Any whole number: a count derived
// from new terms may lie beyond the table or below its first installment.
long schedule_length(const Loan& loan);
// The one writer of the schedule's length.
void set_schedule_length(Loan& loan, long count);
// A schedule never runs past its table: a length above 600 becomes 600.
void cap_schedule_length(Loan& loan);
// A calculation starts again from the terms: their count, held to the table
// (cap_schedule_length), even where a kept payment ran the schedule past it.
void start_from_terms_count(Loan& loan);
// The schedule's length, held to its 600 rows: a count re-derived from new
// terms may lie past the last of them.
int payment_rows(const Loan& loan);
// The final installment, as far as each reader of the schedule looks for it.
// D shows the schedule to the one that repays the loan within the whole
// table, whatever its length.
int displayed_final_installment(const Loan& loan);
// The printouts and the year-end summaries run to the one that repays the
// loan within payment_rows, or the last of them.
int reported_final_installment(const Loan& loan);
// The exports run to the same, unless terms changed after the calculation
// ask for no installment at all (End refuses them): the schedule calculated
// then runs to the installment D shows last.
int exported_final_installment(const Loan& loan);
// Every money field of the row can be held to the cent (MONEY_LIMIT).
bool installment_within_limit(const Installment& r);
// Nothing more is owed after an installment that leaves this balance: 0 or
// below, or a rest below half a cent, which every report shows as 0.00.
// That installment is the final one; the settle step takes the rest into
// its payment, so a final installment never pays 0.00 after the balance
// showed the loan repaid.
bool nothing_owed(double balance);
// Close the schedule after a recalculation that stopped at row k: the
// first row with nothing owed, or the row after the schedule's length.
void settle_schedule(Loan& loan, int k);
// Close the schedule at row schedule_length(). A length outside 1 to 600
// has no row to close: std::out_of_range, with the schedule untouched. Shows
// nothing: the run that settled the schedule decides what follows.
void settle_final_payment(Loan& loan);
