// What the library's tests share: the sample loan's terms, and a loan's
// rows and year lines as the program's CSV exports write them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kestram8/kestram8.h"

inline kestram8::Terms sample_terms() {
  kestram8::Terms t;
  t.borrower = "Oskar Brendelmeyer";
  t.amount = "4000";
  t.term = "3.0";
  t.rate = "11.50";
  t.compounding = kestram8::Frequency::semi_annually;
  t.payments = kestram8::Frequency::monthly;
  t.loan_date = {2027, 1, 23};
  t.first_payment_date = {2027, 2, 23};
  t.lender = "Bramblewick Loans Inc.";
  return t;
}

// The loan of |terms|, which must be taken.
inline kestram8::Loan made_loan(const kestram8::Terms& terms) {
  kestram8::Result<kestram8::Loan> made = kestram8::make_loan(terms);
  if (!made) throw std::runtime_error("refused: " + made.outcome.message());
  return std::move(*made);
}

inline std::string csv_amounts(std::initializer_list<const kestram8::Amount*> amounts) {
  std::string line;
  for (const kestram8::Amount* a : amounts) line += "," + a->shown;
  return line + "\r\n";
}

inline std::string csv_row(const kestram8::Row& r) {
  return std::to_string(r.installment) + "," + kestram8::iso_date(r.due_date) +
         csv_amounts({&r.payment, &r.interest, &r.principal, &r.interest_to_date,
                      &r.principal_to_date, &r.balance});
}

// The rows of |loan| as kestram8 --schedule writes them, header first.
inline std::string schedule_csv(const kestram8::Loan& loan) {
  std::string csv =
      "installment,due_date,payment,interest,principal,interest_to_date,principal_to_date,"
      "balance\r\n";
  for (const kestram8::Row& r : loan.rows()) csv += csv_row(r);
  return csv;
}

// The year lines as kestram8 --year-end writes them.
inline std::string year_end_csv(const kestram8::Loan& loan) {
  std::string csv =
      "year,payments,interest,principal,interest_to_date,principal_to_date,balance\r\n";
  for (const kestram8::YearLine& y : loan.year_end_lines()) {
    csv += std::to_string(y.year) +
           csv_amounts({&y.payments, &y.interest, &y.principal, &y.interest_to_date,
                        &y.principal_to_date, &y.balance});
  }
  return csv;
}

// Everything the readers give of |loan|, in one text: two loans that give
// the same are the same to the cent, row by row.
inline std::string everything(const kestram8::Loan& loan) {
  std::string all = schedule_csv(loan) + year_end_csv(loan) + loan.json();
  for (const kestram8::Row& r : loan.rows()) all += r.rate + " ";
  for (const kestram8::RateChange& c : loan.rate_changes()) {
    all += "\n" + std::to_string(c.start) + " " + c.rate +
           (c.payment == kestram8::RatePayment::recast ? " recast " : " kept ") +
           c.regular_payment.shown + " " + std::to_string(c.interest_uncovered_from);
  }
  if (const kestram8::Result<kestram8::Summary> s = loan.summary()) {
    const auto figures = [&](const kestram8::ScheduleFigures& f) {
      all += f.regular_payment.shown + " " + std::to_string(f.installments) + " " +
             kestram8::iso_date(f.final_due_date) + " " + f.final_payment.shown + " " +
             f.total_paid.shown + " " + f.total_interest.shown + "\n";
    };
    figures(s->schedule);
    if (s->plain) figures(*s->plain);
    all += s->interest_saved.shown + " " + std::to_string(s->installments_saved) + " " +
           std::to_string(s->payoff_days_earlier) + "\n";
  }
  return all;
}
