// Several threads work different loans at once, each from its terms or its
// loan file through the calculation, R and B to every reader: each gives
// what the same work gives on one thread. Run under ThreadSanitizer too
// (make tsan).
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kestram8/kestram8.h"
#include "tests/library/library_support.h"

namespace {
using kestram8::BalloonEntry;
using kestram8::Frequency;

// One loan's whole life: built, calculated and reworked.
using Make = std::function<kestram8::Loan()>;
// What every reader gives of it.
using Work = std::function<std::string()>;

Make from_terms(std::string amount, std::string term, std::string rate, Frequency compounding,
                Frequency payments, std::function<void(kestram8::Loan&)> rework) {
  return [=] {
    kestram8::Terms terms = sample_terms();
    terms.amount = amount;
    terms.term = term;
    terms.rate = rate;
    terms.compounding = compounding;
    terms.payments = payments;
    kestram8::Loan loan = made_loan(terms);
    if (!loan.calculate()) throw std::runtime_error("not calculated: " + amount);
    rework(loan);
    return loan;
  };
}

Work read_all(Make make) {
  return [make] { return everything(make()); };
}

// The same loan read from its loan file's text.
Work read_again(Make make) {
  return [make] {
    const kestram8::Result<kestram8::Loan> read = kestram8::read_loan(make().json());
    return read ? everything(*read) : read.outcome.message();
  };
}

std::vector<Work> book() {
  const auto none = [](kestram8::Loan&) {};
  const auto b_and_r = [](kestram8::Loan& l) {
    l.balloon(12, 1000, BalloonEntry::add);
    l.alternate_amount(150, 6);
  };
  const auto zero_then_total = [](kestram8::Loan& l) {
    l.balloon(5, 0, BalloonEntry::total);
    l.balloon(40, 20000, BalloonEntry::total);
  };
  const auto refused_then_r = [](kestram8::Loan& l) {
    l.alternate_amount(0.5);
    l.alternate_amount(2000, 1, 700);
  };
  const std::vector<Make> made = {
      from_terms("4000", "3.0", "11.50", Frequency::semi_annually, Frequency::monthly, none),
      from_terms("4000", "3,2", "11.50", Frequency::semi_annually, Frequency::monthly, b_and_r),
      from_terms("85000", "25", "11", Frequency::semi_annually, Frequency::monthly, b_and_r),
      from_terms("250000", "50", "7.5", Frequency::monthly, Frequency::weekly, zero_then_total),
      from_terms("120000", "180*", "6.25", Frequency::daily, Frequency::bi_weekly, refused_then_r),
      from_terms("9999999.99", "30", "0", Frequency::annually, Frequency::quarterly, b_and_r),
      from_terms("500", "1", "18", Frequency::quarterly, Frequency::bi_monthly, zero_then_total),
      from_terms("60000", "10", "9.75", Frequency::weekly, Frequency::annually, refused_then_r),
  };
  std::vector<Work> loans;
  for (const Make& m : made) loans.push_back(read_all(m));
  for (const Make& m : made) loans.push_back(read_again(m));
  return loans;
}

TEST(LibraryThreads, EachLoanAsOnOneThread) {
  const std::vector<Work> loans = book();
  std::vector<std::string> expected;
  for (const Work& work : loans) expected.push_back(work());
  for (const std::string& e : expected)
    ASSERT_NE(e.find("installment,due_date"), std::string::npos);

  constexpr int THREADS = 8;
  constexpr int ROUNDS = 3;
  // results[t][i]: what thread t last gave for loan i.
  std::vector<std::vector<std::string>> results(THREADS, std::vector<std::string>(loans.size()));
  // All of them start together, so that their loans overlap in time.
  std::latch start(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int round = 0; round < ROUNDS; ++round) {
        // Each thread walks the book from a loan of its own.
        for (std::size_t n = 0; n < loans.size(); ++n) {
          const std::size_t i = (n + static_cast<std::size_t>(t) * 3) % loans.size();
          results[static_cast<std::size_t>(t)][i] = loans[i]();
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < THREADS; ++t) {
    for (std::size_t i = 0; i < loans.size(); ++i) {
      EXPECT_EQ(results[static_cast<std::size_t>(t)][i], expected[i])
          << "thread " << t << ", loan " << i;
    }
  }
}
}  // namespace
