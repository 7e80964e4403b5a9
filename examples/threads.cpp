// Loans of several amounts, each worked on a thread of its own at once:
// different loans share nothing. Prints each loan's key figures, in the
// order of the amounts, as kestram8 --summary --format csv gives them.
#include <kestram8/kestram8.h>

#include <cstddef>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

int main() {
  const std::vector<std::string> amounts = {"100000", "150000", "200000", "250000",
                                            "300000", "350000", "400000", "450000"};
  // Sized before any thread starts: each thread writes only its own element and the vector never
  // reallocates, so no lock is needed.
  std::vector<std::string> lines(amounts.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    // The index is copied because the loop goes on changing it; amounts and lines are taken by
    // reference and outlive the threads, which main joins.
    threads.emplace_back([&, i] {
      kestram8::Terms terms;
      terms.borrower = "Loan " + std::to_string(i + 1);
      terms.amount = amounts[i];
      terms.term = "25";
      terms.rate = "6.5";
      terms.compounding = kestram8::Frequency::monthly;
      terms.payments = kestram8::Frequency::monthly;
      terms.loan_date = {2027, 1, 1};
      terms.first_payment_date = {2027, 2, 1};
      terms.lender = "Bramblewick Loans Inc.";
      kestram8::Result<kestram8::Loan> made = kestram8::make_loan(terms);
      if (!made) {
        // A failure's message takes the place of the loan's figures, so the other loans still
        // print.
        lines[i] = made.outcome.message();
        return;
      }
      if (kestram8::Outcome run = made->calculate(); !run) {
        lines[i] = run.message();
        return;
      }
      const kestram8::Result<kestram8::Summary> s = made->summary();
      if (!s) {
        lines[i] = s.outcome.message();
        return;
      }
      const kestram8::ScheduleFigures& f = s->schedule;
      // Six fields, in the order of the headings printed below.
      lines[i] = f.regular_payment.shown + "," + std::to_string(f.installments) + "," +
                 kestram8::iso_date(f.final_due_date) + "," + f.final_payment.shown + "," +
                 f.total_paid.shown + "," + f.total_interest.shown;
    });
  }
  // Joining makes every line complete before it is read, and a thread destroyed while still
  // joinable would end the program.
  for (std::thread& t : threads) t.join();
  std::cout << "regular_payment,installments,final_due_date,final_payment,total_paid,"
               "total_interest\n";
  // Index order, whichever thread finished first: 150000, at index 1, prints second.
  for (const std::string& line : lines) std::cout << line << "\n";
}
