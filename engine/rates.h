// The interest arithmetic of one installment.
#pragma once

struct Loan;

// The interest cost of one installment of |loan| after the given balance, in
// dollars rounded to the cent; 0 for an interest-free loan and for a balance
// of 0 or below.
double period_cost(const Loan& loan, double balance);
