// A loan book for the batch figures: N loans as JSON Lines in the loan
// file's format, each with an "id". Most are 30 years of monthly payments
// (360 installments); the rest run from annual to weekly payments, a few cut
// at 600 installments; amounts, rates and dates differ from line to line, and
// one loan in ten holds its calculation and a B entry or an R.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/bench.h"

namespace {
// A small generator of its own, so that the book is the same everywhere.
struct Draws {
  std::uint64_t state;
  // 0 to n - 1.
  int below(int n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
  }
};

struct Kind {
  int share;  // in a hundred
  const char* payments;
  int years;
  int count;  // installments, as the schedule is cut at 600
};
constexpr Kind KINDS[] = {
    {70, "monthly", 30, 360},     {8, "monthly", 15, 180},  {6, "bi-weekly", 25, 600},
    {4, "weekly", 10, 520},       {4, "quarterly", 20, 80}, {4, "bi-monthly", 25, 150},
    {2, "semi-annually", 20, 40}, {2, "annually", 25, 25},
};
constexpr const char* COMPOUNDING[] = {"monthly",       "semi-annually", "monthly",
                                       "semi-annually", "quarterly",     "annually"};

const Kind& kind_for(int percent) {
  for (const Kind& k : KINDS) {
    if (percent < k.share) return k;
    percent -= k.share;
  }
  return KINDS[0];
}

std::string two(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

std::string money(long cents) {
  return std::to_string(cents / 100) + "." + two(static_cast<int>(cents % 100));
}
}  // namespace

std::string loan_book_line(int i, bool only_360) {
  Draws d{static_cast<std::uint64_t>(i) * 2654435761ULL + 12345};
  const Kind& k = only_360 ? KINDS[0] : kind_for(d.below(100));
  const long amount = 50'000 + 100L * d.below(7'500);  // 50,000 to 800,000
  const int rate = 200 + d.below(800);                 // 2.00 to 9.99
  const int year = 2020 + d.below(16);
  const int month = 1 + d.below(12);
  const int day = 1 + d.below(28);
  const int next_month = month % 12 + 1;
  const int next_year = month == 12 ? year + 1 : year;
  std::string line = "{\"id\":\"L" + std::to_string(i + 1) +
                     "\",\"format\":\"kestram8 loan\",\"version\":1,\"borrower\":\"Borrower " +
                     std::to_string(i + 1) + "\",\"amount\":\"" + money(amount * 100) +
                     "\",\"term\":\"" + std::to_string(k.years) + "\",\"rate\":\"" + money(rate) +
                     "\",\"compounding\":\"" + COMPOUNDING[d.below(6)] + "\",\"payments\":\"" +
                     k.payments + "\",\"loan_date\":\"" + std::to_string(year) + "-" + two(month) +
                     "-" + two(day) + "\",\"first_payment_date\":\"" + std::to_string(next_year) +
                     "-" + two(next_month) + "-" + two(day) +
                     "\",\"lender\":\"Bramblewick Loans Inc.\"";
  // One in ten of the 30-year monthly loans is reworked: a lump sum added at
  // an installment of the first ten years, or a larger payment from there on.
  if (&k == &KINDS[0] && d.below(10) == 0) {
    const std::string count = std::to_string(k.count);
    const int at = 2 + d.below(119);
    line += ",\"calculation\":{\"count\":" + count + "},\"reworks\":[";
    if (d.below(2) == 0) {
      line += "{\"option\":\"B\",\"installment\":" + std::to_string(at) + ",\"amount\":\"" +
              money(100'000 + 100'000L * d.below(20)) + "\",\"entry\":\"add\"";
    } else {
      line += "{\"option\":\"R\",\"amount\":\"" + money(amount) + "\",\"start\":\"" +
              std::to_string(at) + "\"";
    }
    line += ",\"length\":" + count + "}]";
  }
  return line + "}\n";
}

bool write_loan_book(const std::string& path, int loans, bool only_360) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < loans && out; ++i) out << loan_book_line(i, only_360);
  return static_cast<bool>(out.flush());
}
