// The README's worked example, read from the README itself: its terms, the
// spreadsheet it gives and the figures it prints. The sheet's formulas are
// worked out in double arithmetic, as a spreadsheet does, and the example is
// calculated by the engine; both must give every printed figure, so the text
// cannot drift away from the program. The manual page prints the same.
#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "shell/money.h"
#include "terms/frequencies.h"
#include "tests/engine/engine_support.h"
#include "tests/support/scratch.h"

namespace {

const std::string SOURCE_DIR = KESTRAM8_SOURCE_DIR;

// The text from |from| up to the next line that starts with |until|.
std::string section(const std::string& text, const std::string& from, const std::string& until) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "";
  const std::size_t end = text.find("\n" + until, start + from.size());
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The first match of |pattern| in |text|, its groups from 1; empty when none.
std::vector<std::string> found(const std::string& text, const std::string& pattern) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern))) return {};
  return {m.begin() + 1, m.end()};
}

// "84,943.74" as 84943.74.
double figure(std::string text) {
  std::erase(text, ',');
  return std::stod(text);
}

// Every number in a cell: "761.89, 56.26, 84,943.74", "installments 65, 130".
std::vector<double> figures(const std::string& cell) {
  std::vector<double> out;
  static const std::regex number(R"(\d{1,3}(,\d{3})+(\.\d+)?|\d+(\.\d+)?)");
  for (auto it = std::sregex_iterator(cell.begin(), cell.end(), number);
       it != std::sregex_iterator(); ++it) {
    out.push_back(figure(it->str()));
  }
  return out;
}

// The cells after the first of the table row whose first cell is |label|.
std::vector<std::string> table_row(const std::string& text, const std::string& label) {
  const std::size_t at = text.find("\n| " + label + " |");
  if (at == std::string::npos) return {};
  const std::size_t end = text.find('\n', at + 1);
  std::string line = text.substr(at + 1, end - at - 1);
  std::vector<std::string> cells;
  std::size_t from = line.find('|', 1) + 1;
  for (std::size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1) {
    std::string cell = line.substr(from, bar - from);
    cell.erase(0, cell.find_first_not_of(' '));
    cell.erase(cell.find_last_not_of(' ') + 1);
    cells.push_back(cell);
  }
  return cells;
}

// The count a year whose payment word (the adverb: "monthly",
// "semi-annually") is |word|; 0 for none.
int count_a_year(const std::string& word) {
  for (const FrequencyEntry& f : FREQUENCIES) {
    if (f.payment_word == word) return f.count;
  }
  return 0;
}

// A spreadsheet's ROUND(x, 2): the hundredfold as a double, halves away
// from zero.
double sheet_round(double x) {
  return std::round(x * 100) / 100;
}

// The README's sheet, as the README lays it out: row 4 holds the amount,
// rows 5 on the installments, the interest from one of two formulas.
struct Sheet {
  double rate = 0;     // B1
  double payment = 0;  // B2
  // Index k is row 4 + k: installment k.
  std::vector<double> pays, interest, principal, balance;
  double total_interest = 0;
};

// The formulas the sheet below evaluates, each as the README must print it.
const std::map<std::string, std::string> FORMULAS = {
    {"B1", "=(1+0.11/2)^(1/6)-1"},
    {"B2", "=ROUND(85000*B1/(1-(1+B1)^(-300)),2)"},
    {"A5", "=A4+1"},
    {"C5", "=ROUND(2.7182819^(LN($B$1)+LN(E4)),2)"},
    {"B5", "=IF(A5=300,E4+C5,$B$2)"},
    {"D5", "=B5-C5"},
    {"E5", "=E4-D5"},
};
const std::string PLAIN_C5 = "=ROUND(E4*$B$1,2)";

Sheet filled_sheet(double amount, int payments, bool plain) {
  Sheet s;
  s.rate = std::pow(1 + 0.11 / 2, 1.0 / 6) - 1;
  s.payment = sheet_round(amount * s.rate / (1 - std::pow(1 + s.rate, -payments)));
  s.pays = s.interest = s.principal = s.balance = std::vector<double>(payments + 1, 0);
  s.balance[0] = amount;
  for (int k = 1; k <= payments; ++k) {
    const double owed = s.balance[k - 1];
    s.interest[k] = plain ? sheet_round(owed * s.rate)
                          : sheet_round(std::pow(2.7182819, std::log(s.rate) + std::log(owed)));
    s.pays[k] = k == payments ? owed + s.interest[k] : s.payment;
    s.principal[k] = s.pays[k] - s.interest[k];
    s.balance[k] = owed - s.principal[k];
    s.total_interest += s.interest[k];
  }
  return s;
}

class WorkedExample : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    readme = file_bytes(SOURCE_DIR + "/README.md");
    example = section(readme, "### Worked example", "## ");
    ASSERT_FALSE(example.empty()) << "the README has no worked example";
  }

  std::string readme;
  std::string example;
};

TEST_F(WorkedExample, TheReadmesFormulasAndTheEngineGiveItsFigures) {
  // The terms, as the README states them.
  const std::vector<std::string> terms = found(
      example, R"(([\d,]+) at ([\d.]+)% compounded ([a-z-]+) over (\d+) years, paid ([a-z-]+))");
  ASSERT_EQ(terms.size(), 5u) << example;
  const double amount = figure(terms[0]);
  const int compounds = count_a_year(terms[2]);
  const int per_year = count_a_year(terms[4]);
  ASSERT_GT(compounds, 0) << terms[2];
  ASSERT_GT(per_year, 0) << terms[4];
  // The spreadsheet's cells are written for these terms.
  ASSERT_EQ(terms[1], "11");
  ASSERT_EQ(compounds, 2);

  // The sheet's formulas are the ones evaluated here.
  for (const auto& [cell, formula] : FORMULAS) {
    const std::vector<std::string> row = table_row(example, cell + (cell == "B1"   ? " (r)"
                                                                    : cell == "B2" ? " (payment)"
                                                                    : cell == "C5" ? " (interest)"
                                                                                   : ""));
    ASSERT_EQ(row.size(), 1u) << cell;
    EXPECT_EQ(row[0], "`" + formula + "`") << cell;
  }
  EXPECT_NE(example.find("`" + PLAIN_C5 + "` in C5"), std::string::npos);

  // The program.
  // The amount as the terms screen stores it: 85000 as 85000.00.
  std::string amount_text = terms[0];
  std::erase(amount_text, ',');
  calculate_all({normalise_amount_text(amount_text), terms[3], terms[1], std::to_string(compounds),
                 std::to_string(per_year)});
  const int n = static_cast<int>(loan_terms.payment_count);
  const std::vector<std::string> count = found(example, R"(N = (\d+) x (\d+) = (\d+) payments)");
  ASSERT_EQ(count.size(), 3u);
  EXPECT_EQ(count[0], terms[3]);
  EXPECT_EQ(std::stoi(count[1]), per_year);
  ASSERT_EQ(std::stoi(count[2]), n);

  const Sheet sheet = filled_sheet(amount, n, false);
  const Sheet plain = filled_sheet(amount, n, true);

  const std::vector<std::string> rate = found(example, R"(r = [^=]+= (0\.\d+))");
  ASSERT_EQ(rate.size(), 1u);
  EXPECT_NEAR(loan_terms.periodic_rate, figure(rate[0]), 5e-9);
  EXPECT_EQ(sheet.rate, loan_terms.periodic_rate);
  const std::vector<std::string> payment =
      found(example, R"(= ([\d.]+) before rounding, so ([\d.]+))");
  ASSERT_EQ(payment.size(), 2u);
  const double unrounded = amount * sheet.rate / (1 - std::pow(1 + sheet.rate, -n));
  EXPECT_EQ(std::round(unrounded * 10000) / 10000, figure(payment[0]));
  EXPECT_EQ(loan_terms.regular_payment, figure(payment[1]));
  EXPECT_EQ(sheet.payment, figure(payment[1]));

  // Row by row, the sheet is the program's schedule to the cent.
  for (int k = 1; k <= n; ++k) {
    const Installment& r = schedule.row(k);
    SCOPED_TRACE(k);
    EXPECT_EQ(round_cents(r.amount), sheet_round(sheet.pays[k]));
    EXPECT_EQ(r.cost, sheet.interest[k]);
    EXPECT_EQ(round_cents(r.principal_paid), sheet_round(sheet.principal[k]));
    EXPECT_EQ(round_cents(r.balance), sheet_round(sheet.balance[k]));
  }

  // The figures printed, for the program and for plain rounding.
  struct Printed {
    std::string label;
    std::vector<double> program, plain;
  };
  const std::vector<Printed> table = {
      {"Installment 1: interest, principal, balance",
       {schedule.row(1).cost, round_cents(schedule.row(1).principal_paid),
        round_cents(schedule.row(1).balance)},
       {plain.interest[1], sheet_round(plain.principal[1]), sheet_round(plain.balance[1])}},
      {"Installments 1 to 299 pay", {schedule.row(1).amount}, {plain.pays[1]}},
      {"Installment 300 pays", {round_cents(schedule.row(n).amount)}, {sheet_round(plain.pays[n])}},
      {"Total interest",
       {round_cents(schedule.row(n).cost_to_date)},
       {sheet_round(plain.total_interest)}},
  };
  for (const Printed& p : table) {
    const std::vector<std::string> cells = table_row(example, p.label);
    ASSERT_EQ(cells.size(), 2u) << p.label;
    EXPECT_EQ(figures(cells[0]), p.program) << p.label;
    EXPECT_EQ(figures(cells[1]), p.plain) << p.label;
  }
  EXPECT_EQ(sheet_round(sheet.total_interest), round_cents(schedule.row(n).cost_to_date));
  for (int k = 1; k < n; ++k) {
    EXPECT_EQ(schedule.row(k).amount, plain.pays[k]) << k;
    EXPECT_EQ(schedule.row(k).amount, sheet.pays[k]) << k;
  }

  // The rows on which the program's interest is not the balance times r
  // rounded: a cent more on each.
  std::vector<double> above;
  for (int k = 1; k <= n; ++k) {
    const double owed = schedule.row(k - 1).balance;
    const double rounded = sheet_round(owed * loan_terms.periodic_rate);
    if (schedule.row(k).cost == rounded) continue;
    EXPECT_EQ(round_cents(schedule.row(k).cost - rounded), 0.01) << k;
    above.push_back(k);
  }
  const std::vector<std::string> cells = table_row(example, "Interests a cent above B x r rounded");
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(figures(cells[0]), above);
  EXPECT_EQ(cells[1], "none");
}

// The manual's worked example prints the README's figures and formulas.
TEST_F(WorkedExample, TheManualPrintsTheSameFigures) {
  std::string manual = section(file_bytes(SOURCE_DIR + "/kestram8.1"), ".SH ARITHMETIC", ".SH ");
  ASSERT_FALSE(manual.empty());
  for (const auto& [escape, character] :
       std::map<std::string, std::string>{{"\\(ha", "^"}, {"\\-", "-"}}) {
    for (std::size_t at; (at = manual.find(escape)) != std::string::npos;) {
      manual.replace(at, escape.size(), character);
    }
  }
  std::vector<std::string> wanted;
  for (const char* label :
       {"Installment 1: interest, principal, balance", "Installment 300 pays", "Total interest"}) {
    for (const std::string& cell : table_row(example, label)) {
      static const std::regex number(R"([\d,]+\.\d\d)");
      for (auto it = std::sregex_iterator(cell.begin(), cell.end(), number);
           it != std::sregex_iterator(); ++it) {
        wanted.push_back(it->str());
      }
    }
  }
  ASSERT_EQ(wanted.size(), 10u);
  for (const auto& [cell, formula] : FORMULAS) wanted.push_back(cell + "  " + formula);
  wanted.push_back(PLAIN_C5);
  wanted.push_back("65, 130, 143, 146, 173 and 196");
  for (const std::string& w : wanted) EXPECT_NE(manual.find(w), std::string::npos) << w;
}

}  // namespace
