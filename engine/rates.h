// The interest arithmetic of one installment.
#pragma once

// The interest cost of one installment after the given balance, in dollars
// rounded to the cent; 0 for an interest-free loan and for a balance of 0 or
// below.
double period_cost(double balance);
