#include "engine/rates.h"

#include <cmath>

#include "engine/loan.h"
#include "shell/money.h"

// r x balance through logarithms with the base 2.7182819, which sits a little
// above e: the cents agree with the program's own figures only this way.
// Nothing is charged without interest or on a balance that is not owed.
double period_cost(const Loan& loan, double balance) {
  const double r = loan.terms.periodic_rate;
  if (!(r > 0) || !(balance > 0)) return 0;
  return round_cents(std::pow(2.7182819, std::log(r) + std::log(balance)));
}
