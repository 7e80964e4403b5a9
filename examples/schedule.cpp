// The sample loan: calculated, then 1000 paid with installment 12 (option
// B), which repays it sooner. Prints the final installment and the year-end
// lines as kestram8 --schedule and --year-end write them.
#include <kestram8/kestram8.h>

#include <initializer_list>
#include <iostream>
#include <string>

namespace {
// The 1 is returned so that main can hand it straight on as the exit status.
int refused(const kestram8::Outcome& outcome) {
  std::cerr << "schedule: " << outcome.message() << "\n";
  return 1;
}

// A comma goes before each amount, so the caller must already have written the line's first field;
// the line is ended here.
void print_amounts(std::initializer_list<const kestram8::Amount*> amounts) {
  for (const kestram8::Amount* a : amounts) std::cout << "," << a->shown;
  std::cout << "\n";
}
}  // namespace

int main() {
  kestram8::Terms terms;
  terms.borrower = "Oskar Brendelmeyer";
  terms.amount = "4000";
  terms.term = "3.0";
  terms.rate = "11.50";
  terms.compounding = kestram8::Frequency::semi_annually;
  terms.payments = kestram8::Frequency::monthly;
  terms.loan_date = {2027, 1, 23};
  terms.first_payment_date = {2027, 2, 23};
  terms.lender = "Bramblewick Loans Inc.";

  kestram8::Result<kestram8::Loan> made = kestram8::make_loan(terms);
  if (!made) return refused(made.outcome);
  kestram8::Loan& loan = *made;
  if (kestram8::Outcome run = loan.calculate(); !run) return refused(run);
  // The entry reworks a calculated schedule, so it comes after calculate() has succeeded.
  if (kestram8::Outcome run = loan.balloon(12, 1000, kestram8::BalloonEntry::add); !run) {
    return refused(run);
  }

  // Read after both runs, so this is the earlier payoff; the dereference relies on the loan having
  // a final installment.
  const kestram8::Row last = *loan.final_installment();
  std::cout << "installment,due_date,payment,interest,principal,interest_to_date,"
               "principal_to_date,balance\n"
            << last.installment << "," << kestram8::iso_date(last.due_date);
  // These six follow the installment and the date, in the order of the eight headings above.
  print_amounts({&last.payment, &last.interest, &last.principal, &last.interest_to_date,
                 &last.principal_to_date, &last.balance});

  std::cout << "year,payments,interest,principal,interest_to_date,principal_to_date,balance\n";
  // One line per year: the year, then six amounts under the seven headings.
  for (const kestram8::YearLine& y : loan.year_end_lines()) {
    std::cout << y.year;
    print_amounts({&y.payments, &y.interest, &y.principal, &y.interest_to_date,
                   &y.principal_to_date, &y.balance});
  }
}
