// The interest arithmetic of one installment.
#pragma once

struct Loan;

// The interest cost of one installment of |loan| after the given balance, in
// dollars rounded to the cent; 0 for an interest-free loan and for a balance
// of 0 or below.
double period_cost(const Loan& loan, double balance);
// The same at the periodic rate |rate| (period_cost's is the loan's).
double period_cost_at(double rate, double balance);

// ln 2.7182819 - 1 for the double nearest 2.7182819, the base the cost is
// worked out in: the power exceeds r x balance by about this fraction of
// ln(r x balance).
inline constexpr double BASE_LOG_EXCESS = 2.6318446123908742e-08;
