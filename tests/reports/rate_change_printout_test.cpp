// The printouts of a schedule with rate changes: a line under the heading
// for each change, counted on the page, so that every page is as long as
// the same schedule's pages without them; the year-end page's footer where
// it always stands.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/rate_change.h"
#include "reports/report_heading.h"
#include "tests/support/report_tests.h"

namespace {
const LoanTexts MONTHLY_30{"100000.00", "30", "10", "12", "12"};
const LoanTexts QUARTERLY_30{"100000.00", "30", "10", "4", "4"};
const LoanTexts BI_MONTHLY_10{"4000.00", "10", "11.50", "6", "6"};

// ENTER at the choice, at the printer check and at the set-up.
const std::vector<std::string> PRINT_ALL = {key::ENTER, key::ENTER, key::ENTER};
// The year-end summaries on the printer: P, then ENTER at the set-up.
const std::vector<std::string> PRINT_YEAR_ENDS = {"p", key::ENTER};

// The printed pages: the lines of each, form feed to form feed.
std::vector<std::vector<std::string>> pages_of(const std::string& printed) {
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (char c : printed) {
    if (c == '\f') {
      if (!line.empty()) pages.back().push_back(line);
      line.clear();
      pages.emplace_back();
    } else if (c == '\n') {
      pages.back().push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) pages.back().push_back(line);
  // The line end after the last form feed leaves no page.
  while (!pages.empty() &&
         (pages.back().empty() || (pages.back().size() == 1 && pages.back()[0].empty()))) {
    pages.pop_back();
  }
  return pages;
}

// The longest of the pages before the last, which a job's end fills
// with empty lines to a count of its own.
std::size_t longest_full_page(const std::vector<std::vector<std::string>>& pages) {
  std::size_t longest = 0;
  for (std::size_t p = 0; p + 1 < pages.size(); ++p) longest = std::max(longest, pages[p].size());
  return longest;
}

std::size_t year_lines(const std::vector<std::string>& page) {
  return static_cast<std::size_t>(std::count_if(page.begin(), page.end(), [](const std::string& l) {
    return l.find(" <----- ") != std::string::npos;
  }));
}

// A line centred as the heading centres it, without the blanks before it.
std::string trimmed(const std::string& line) {
  const std::size_t from = line.find_first_not_of(' ');
  return from == std::string::npos ? "" : line.substr(from);
}

struct Paging {
  const char* name;
  LoanTexts terms;
  const char* first_due;
  // Rate changes, each from its installment, alternately recast and kept.
  int changes;
};
PRINTS_AS_ITS_NAME(Paging)

const Paging PAGINGS[] = {
    {"monthly_one_change", MONTHLY_30, "01-15-1992", 1},
    {"monthly_twelve_changes", MONTHLY_30, "01-15-1992", 12},
    {"monthly_twenty_changes", MONTHLY_30, "01-15-1992", 20},
    {"quarterly_one_change", QUARTERLY_30, "03-15-1992", 1},
    {"quarterly_seven_changes", QUARTERLY_30, "03-15-1992", 7},
    {"quarterly_twelve_changes", QUARTERLY_30, "03-15-1992", 12},
    {"bimonthly_one_change", BI_MONTHLY_10, "12-15-1992", 1},
    {"bimonthly_twelve_changes", BI_MONTHLY_10, "12-15-1992", 12},
};

class RateChangePrintout : public ReportsTest, public testing::WithParamInterface<Paging> {
 protected:
  // The printer's bytes of the option chosen with its keys.
  std::string printed(const std::string& letter, const std::vector<std::string>& keys) {
    const std::size_t before = s.printed().size();
    option(letter, keys);
    return s.printed().substr(before);
  }
  // The changes made at option F, every fourth installment from the 3rd
  // on, at rates that keep every kept payment covering its interest.
  void change_rates(int count) {
    for (int n = 0; n < count; ++n) {
      option("f", {"v", std::to_string(3 + 4 * n), key::ENTER, n % 2 == 0 ? "9" : "8.5", key::ENTER,
                   n % 2 == 0 ? "r" : "k", key::ENTER});
    }
    ASSERT_EQ(rate_changes(program_loan).size(), static_cast<std::size_t>(count)) << s.dump();
  }
};
}  // namespace

// Every page holds as many lines as the pages without the changes at the
// most, its heading the line of each change under its fifth line (at most
// twelve, the last of them naming how many more there are when there are
// more); a page that ends by its years ends that much sooner.
TEST_P(RateChangePrintout, LinesUnderTheHeadingKeepThePagesLength) {
  const Paging& c = GetParam();
  calculate(c.terms, c.first_due);
  const auto plain = pages_of(printed("p", PRINT_ALL));
  change_rates(c.changes);
  const std::vector<std::string> lines = heading_rate_change_lines(program_loan);
  const auto changed = pages_of(printed("p", PRINT_ALL));

  ASSERT_GT(changed.size(), 1u);
  ASSERT_GT(plain.size(), 1u);
  EXPECT_LE(longest_full_page(changed), longest_full_page(plain));
  // The end of a job fills its last page with empty lines, to a count that
  // leaves out its year lines, with the changes as without them.
  EXPECT_LE(changed.back().size() - year_lines(changed.back()), longest_full_page(plain));
  const std::size_t listed = std::min<std::size_t>(c.changes, MOST_RATE_CHANGE_LINES);
  ASSERT_EQ(lines.size(), listed);
  for (const auto& page : changed) {
    ASSERT_GT(page.size(), 6 + listed);
    EXPECT_EQ(trimmed(page[4]).rfind("NOMINAL Annual Rate - ", 0), 0u) << page[4];
    for (std::size_t n = 0; n < listed; ++n) EXPECT_EQ(trimmed(page[5 + n]), lines[n]);
    EXPECT_EQ(page[5 + listed], std::string(80, '='));
  }
  EXPECT_EQ(lines.front(), rate_change_line(rate_changes(program_loan).front()));
  if (c.changes > MOST_RATE_CHANGE_LINES) {
    const std::size_t more = c.changes - MOST_RATE_CHANGE_LINES + 1;
    EXPECT_EQ(lines.back(), "... and " + std::to_string(more) +
                                " more rate changes, the last from installment " +
                                std::to_string(rate_changes(program_loan).back().start) + ".");
  }

  // The year-end page: its footer stands on the line it stands on without
  // the changes, the lines under the heading taking the room of empty ones.
  const auto year_ends = pages_of(printed("s", PRINT_YEAR_ENDS));
  ASSERT_EQ(year_ends.size(), 1u);
  for (std::size_t n = 0; n < listed; ++n) EXPECT_EQ(trimmed(year_ends[0][5 + n]), lines[n]);
  calculate(c.terms, c.first_due);
  const auto plain_year_ends = pages_of(printed("s", PRINT_YEAR_ENDS));
  ASSERT_EQ(plain_year_ends.size(), 1u);
  EXPECT_EQ(year_ends[0].size(), plain_year_ends[0].size());
  EXPECT_EQ(year_ends[0].back(), plain_year_ends[0].back());
}

INSTANTIATE_TEST_SUITE_P(Schedules, RateChangePrintout, testing::ValuesIn(PAGINGS),
                         case_name<Paging>);

namespace {
class RateChangePrintoutFile : public ReportsTest {};
}  // namespace

// The sample loan with a new rate of 9.25% from installment 13, recast,
// made at option F: the whole schedule and the year-end summaries as the
// printer receives them.
TEST_F(RateChangePrintoutFile, SampleWithARecastPrintsAsItsFiles) {
  calculate(SAMPLE_LOAN, "04-07-1992");
  option("f", {"v", "13", key::ENTER, "9.25", key::ENTER, key::ENTER, key::ENTER});
  ASSERT_EQ(rate_changes(program_loan).size(), 1u) << s.dump();
  option("p", PRINT_ALL);
  expect_printed("rate_change_sample.prn");
  const std::size_t before = s.printed().size();
  option("s", PRINT_YEAR_ENDS);
  EXPECT_TRUE(printed_as_file(s.printed().substr(before), "reports/rate_change_year_end.prn"));
}
