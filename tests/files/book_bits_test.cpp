// Every figure of every schedule of the batch's test book, to the bit: the
// exports show amounts to the cent, so a figure one unit in the last place
// away would pass them unseen and could grow in the running totals. Each
// loan of tests/expected/batch/book.jsonl is read as the batch reads it and
// summarised; the bits of its rows and of the plain schedule the summary
// sets beside them, and of their derived rate and payment, make one digest a
// loan,
// kept in tests/expected/batch/bits.txt (KESTRAM8_WRITE_EXPECTED=1 writes
// it instead).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/loan.h"
#include "engine/schedule.h"
#include "files/exports.h"
#include "files/loan_file.h"
#include "files/summary.h"
#include "tests/support/golden.h"
#include "tests/support/session.h"

namespace {
// FNV-1a over 64 bits: enough to tell one set of figures from another.
struct Digest {
  std::uint64_t h = 14695981039346656037ULL;
  void add(std::uint64_t x) {
    for (int i = 0; i < 8; ++i) {
      h = (h ^ ((x >> (8 * i)) & 0xff)) * 1099511628211ULL;
    }
  }
  void add(double x) { add(std::bit_cast<std::uint64_t>(x)); }
};

// The rows 0 to the final one, every field, and the terms' derived figures.
void add_schedule(Digest& d, const Loan& loan) {
  d.add(loan.terms.periodic_rate);
  d.add(loan.terms.regular_payment);
  const int last = loan.schedule.final_installment(payment_rows(loan));
  d.add(static_cast<std::uint64_t>(last));
  for (int k = 0; k <= last; ++k) {
    const Installment& r = loan.schedule.row(k);
    for (double x :
         {r.amount, r.cost, r.cost_to_date, r.principal_paid, r.principal_to_date, r.balance}) {
      d.add(x);
    }
    d.add(static_cast<std::uint64_t>((r.due_year * 100 + r.due_month) * 100 + r.due_day));
  }
}

// One line of the digests for one line of the book.
std::string digest_line(const std::string& line, int number) {
  // Read as the batch reads a line: a loan file's text with its "id".
  nlohmann::ordered_json doc;
  const LoanFileRead parsed = parse_loan_json(line, doc);
  Loan loan;
  const LoanFileRead ready =
      ready_loan(loan, parsed.reason.empty() ? read_loan_json(doc, loan) : parsed);
  std::ostringstream out;
  out << number << ' ';
  if (!ready.loan) {
    out << "refused: " << ready.field << ": " << ready.reason;
    return out.str();
  }
  Digest d;
  add_schedule(d, loan);
  LoanSummary summary;
  const std::string why = summarise_loan(loan, *ready.loan, summary);
  if (!why.empty()) {
    out << "no summary: " << why;
    return out.str();
  }
  Loan plain;
  EXPECT_EQ(plain_schedule(*ready.loan, plain), "");
  add_schedule(d, plain);
  out << std::hex << d.h;
  return out.str();
}

TEST(BookBits, EveryFigureOfEveryLoanAsBefore) {
  Session s;
  s.prepare();
  std::istringstream book(expected_file("batch/book.jsonl"));
  std::string digests;
  int number = 0;
  int read = 0;
  for (std::string line; std::getline(book, line);) {
    const std::string digest = digest_line(line, ++number);
    if (digest.find(':') == std::string::npos) ++read;
    digests += digest + "\n";
  }
  // The book is read, not refused: its loans' figures are what is compared.
  ASSERT_GT(read, 200);

  const std::string path = std::string(KESTRAM8_SOURCE_DIR) + "/tests/expected/batch/bits.txt";
  const char* write = std::getenv("KESTRAM8_WRITE_EXPECTED");
  if (write != nullptr && std::string(write) == "1") {
    std::ofstream(path, std::ios::binary) << digests;
    return;
  }
  const std::string expected = expected_file("batch/bits.txt");
  std::istringstream want(expected);
  std::istringstream got(digests);
  int differing = 0;
  for (std::string a, b; std::getline(want, a) && std::getline(got, b);) {
    if (a != b && ++differing <= 5) ADD_FAILURE() << "expected " << a << "\n  computed " << b;
  }
  EXPECT_EQ(differing, 0) << "book lines whose figures are not as before";
  EXPECT_EQ(std::count(digests.begin(), digests.end(), '\n'),
            std::count(expected.begin(), expected.end(), '\n'));
}
}  // namespace
