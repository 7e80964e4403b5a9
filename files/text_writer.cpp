/*
 * Lays the summary out in fixed-width columns of plain text: a padded label, right-aligned
 * figures, then the difference in words. The plain schedule's column and the heading line appear
 * only when the summary holds one.
 */
#include "files/text_writer.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/rate_change.h"

namespace {
// A right-aligned column of |width| characters in the summary's text.
void column(Output& out, std::string_view text, std::size_t width) {
  // Text wider than the column is written whole, pushing the rest of its line to the right.
  for (std::size_t n = text.size(); n < width; ++n) out.put(' ');
  out.text(text);
}
}  // namespace

void write_summary_text(Output& out, const LoanSummary& s) {
  constexpr std::size_t LABEL = 20;
  constexpr std::size_t FIGURE = 16;
  const auto label = [&](std::string_view text) {
    out.text(text);
    for (std::size_t n = text.size(); n < LABEL; ++n) out.put(' ');
  };
  // The empty label keeps the headings over their figures, which end at columns 36 and 52.
  if (s.plain) {
    label("");
    column(out, "With reworks", FIGURE);
    column(out, "Plain schedule", FIGURE);
    out.text("   Difference\n");
  }
  for (const SummaryLine& line : summary_lines(s, false)) {
    label(line.label);
    column(out, line.figure, FIGURE);
    if (s.plain) column(out, line.plain, FIGURE);
    if (!line.difference.empty()) {
      out.text("   ");
      out.text(line.difference);
    }
    out.put('\n');
  }
  // Each rate change under the figures, with what a kept payment left.
  for (const RateInForce& c : s.rate_changes) {
    label("Rate change");
    out.text(rate_change_line(c));
    out.put('\n');
    if (const std::string uncovered = uncovered_interest_line(c); !uncovered.empty()) {
      label("");
      out.text(uncovered);
      out.put('\n');
    }
  }
}
