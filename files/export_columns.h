// The six amounts of a schedule row and of a year line, in their columns'
// order: the CSV header and the JSON rows name them alike.
#pragma once

#include <array>

#include "engine/schedule.h"
#include "reports/year_end.h"

inline constexpr std::array<const char*, 6> SCHEDULE_AMOUNTS = {
    "payment", "interest", "principal", "interest_to_date", "principal_to_date", "balance"};
inline constexpr std::array<const char*, 6> YEAR_END_AMOUNTS = {
    "payments", "interest", "principal", "interest_to_date", "principal_to_date", "balance"};

inline std::array<double, 6> schedule_amounts(const Installment& r) {
  return {r.amount, r.cost, r.principal_paid, r.cost_to_date, r.principal_to_date, r.balance};
}

inline std::array<double, 6> year_end_amounts(const YearEndLine& y) {
  return {y.sums.amount,  y.sums.cost,         y.sums.principal,
          y.cost_to_date, y.principal_to_date, y.balance};
}
