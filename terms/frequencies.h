// Everything the program knows of a frequency, one row each: its letters in
// the terms entry lists, its count a year, its period and words in the
// derived figures, how its due dates step and where the reports close a
// year. Adding a frequency is adding a row.
#pragma once

#include <array>
#include <string_view>

// Which installments due in December close their year in a report.
enum class YearClose {
  none,                   // the report closes no years
  december,               // each one: at most one installment falls in a month
  december_then_january,  // only one whose next installment is due in January
};

// One payment period on: whole months, or days (the other one is 0).
struct DueDateStep {
  int months = 0;
  int days = 0;
};

struct FrequencyEntry {
  char letter = 0;          // in the compounding list, which is the stored order
  char payment_letter = 0;  // in the payments list: A and E exchanged
  bool payable = false;     // offered in the payments list
  std::string_view name;
  double count = 0;  // a year
  // One period in months, single precision: a day period is its days over a
  // 30.1-day month.
  float months = 0;
  std::string_view compounding_word;
  std::string_view payment_word;  // also the printed heading's compounding text
  DueDateStep step;
  YearClose december_summary = YearClose::none;  // the screen's December summaries
  YearClose year_line = YearClose::none;         // the printed schedule's year lines
  int year_lines_per_page = 0;  // a printed page ends after these; 0: after its lines
};

// The stored order, letters A to H.
inline constexpr auto FREQUENCIES = [] {
  using enum YearClose;
  // clang-format off
  return std::to_array<FrequencyEntry>({
      // letter, payment letter, payable, name, count a year, months a period,
      //   compounding word, payment word, due-date step {months, days},
      //   December summary, printed year line, printed year lines a page
      {'A', 'E', true,  "Semi-annually (2 a year)", 2,    6.0f,
         "semi-annual", "semi-annually", {6, 0},  december,              none,                  0},
      {'B', 'B', true,  "Annual (1 a year)",        1,    12.0f,
         "annual",      "annually",      {12, 0}, december,              none,                  0},
      {'C', 'C', true,  "Quarterly (4 a year)",     4,    3.0f,
         "quarterly",   "quarterly",     {3, 0},  december,              december,              10},
      {'D', 'D', true,  "Bi-monthly (6 a year)",    6,    2.0f,
         "bi-monthly",  "bi-monthly",    {2, 0},  december,              december,              8},
      {'E', 'A', true,  "Monthly (12 a year)",      12,   1.0f,
         "monthly",     "monthly",       {1, 0},  december,              december_then_january, 0},
      {'F', 'F', true,  "Bi-weekly (26 a year)",    26,   0.4651162624359131f,
         "bi-weekly",   "bi-weekly",     {0, 14}, december_then_january, december_then_january, 0},
      {'G', 'G', true,  "Weekly (52 a year)",       52,   0.23255813121795654f,
         "weekly",      "weekly",        {0, 7},  december_then_january, december_then_january, 0},
      {'H', 'H', false, "Daily (365 a year)",       365,  0.033222589641809464f,
         "daily",       "daily",         {0, 1},  december_then_january, december_then_january, 0},
  });
  // clang-format on
}();

inline constexpr int FREQUENCY_COUNT = static_cast<int>(FREQUENCIES.size());

// Letters offered in the payments list: the payable rows, from A.
inline constexpr int PAYABLE_COUNT = [] {
  int n = 0;
  for (const FrequencyEntry& f : FREQUENCIES) n += f.payable ? 1 : 0;
  return n;
}();

// The row of |count| a year, or nullptr: the derived figures refuse a count
// outside the table.
constexpr const FrequencyEntry* frequency_of(double count) {
  for (const FrequencyEntry& f : FREQUENCIES) {
    if (f.count == count) return &f;
  }
  return nullptr;
}

// The row of the payments' frequency, for the runs and the reports. They
// never meet a count outside the table (the figures refuse one); such a
// count is taken as monthly.
const FrequencyEntry& payment_frequency(double count);

// True when an installment due in |month|, whose next installment is due in
// |next_month|, closes its year under |rule|.
bool closes_year_under(YearClose rule, int month, int next_month);
