#include "terms/frequencies.h"

namespace {
// Each row's checks: what the table says twice must agree, so that a new
// row cannot contradict itself.
constexpr bool row_is_consistent(const FrequencyEntry& f) {
  // The due date cursor carries over one month end or one year end at most.
  const bool one_step =
      (f.step.months > 0) != (f.step.days > 0) && f.step.months <= 12 && f.step.days <= 28;
  // A month period is its step; a day period is its days over a 30.1-day
  // month, worked in single precision.
  const float period = f.step.months > 0 ? static_cast<float>(f.step.months)
                                         : static_cast<float>(f.step.days) / 30.1f;
  // Every installment due in December is the last of its year only when at
  // most one installment falls in a month.
  const bool one_a_month = f.months >= 1.0f;
  const bool summary_fits = f.december_summary != YearClose::none &&
                            (f.december_summary == YearClose::december) == one_a_month &&
                            (f.year_line != YearClose::december || one_a_month);
  return one_step && period == f.months && f.count > 0 && summary_fits &&
         !f.compounding_word.empty() && !f.payment_word.empty() && !f.name.empty() &&
         f.year_lines_per_page >= 0 &&
         (f.year_lines_per_page == 0 || f.year_line != YearClose::none);
}

constexpr bool rows_are_consistent() {
  for (const FrequencyEntry& f : FREQUENCIES) {
    if (!row_is_consistent(f)) return false;
  }
  return true;
}

// Letters run from A in the stored order; each payment letter is given
// once, the payable rows taking the first ones; no count is given twice.
constexpr bool letters_and_counts_distinct() {
  for (int k = 0; k < FREQUENCY_COUNT; ++k) {
    const FrequencyEntry& f = FREQUENCIES[static_cast<std::size_t>(k)];
    if (f.letter != 'A' + k) return false;
    if (f.payable != (f.payment_letter - 'A' < PAYABLE_COUNT)) return false;
    for (int j = 0; j < k; ++j) {
      const FrequencyEntry& g = FREQUENCIES[static_cast<std::size_t>(j)];
      if (g.payment_letter == f.payment_letter || g.count == f.count) return false;
    }
    if (f.payment_letter < 'A' || f.payment_letter >= 'A' + FREQUENCY_COUNT) return false;
  }
  return true;
}
}  // namespace

static_assert(rows_are_consistent());
static_assert(letters_and_counts_distinct());
// The day periods are these single-precision numbers exactly, not 14/30.1,
// 7/30.1 and 1/30.1 in double precision.
static_assert(static_cast<double>(frequency_of(26)->months) == 0.4651162624359131);
static_assert(static_cast<double>(frequency_of(52)->months) == 0.23255813121795654);
static_assert(static_cast<double>(frequency_of(365)->months) == 0.033222589641809464);

// What a count outside the table is taken as (a constant expression only
// while the table has the row).
constexpr const FrequencyEntry& MONTHLY = *frequency_of(12);

const FrequencyEntry& payment_frequency(double count) {
  const FrequencyEntry* f = frequency_of(count);
  return f ? *f : MONTHLY;
}

bool closes_year_under(YearClose rule, int month, int next_month) {
  if (rule == YearClose::none || month != 12) return false;
  return rule == YearClose::december || next_month == 1;
}
