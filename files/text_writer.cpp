#include "files/text_writer.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/rate_change.h"

namespace {
// A right-aligned column of |width| characters in the summary's text.
void column(Output& out, std::string_view text, std::size_t width) {
  for (std::size_t n = text.size(); n < width; ++n) out.put(' ');
  out.text(text);
}

std::string amount_text(ShownAmount a) {
  Output o;
  o.amount(a);
  return std::string(o.written());
}

std::string date_text(const ScheduleSummary& s) {
  Output o;
  o.date(s.final_year, s.final_month, s.final_day);
  return std::string(o.written());
}
}  // namespace

void write_summary_text(Output& out, const LoanSummary& s) {
  constexpr std::size_t LABEL = 20;
  constexpr std::size_t FIGURE = 16;
  const auto label = [&](std::string_view text) {
    out.text(text);
    for (std::size_t n = text.size(); n < LABEL; ++n) out.put(' ');
  };
  const auto figures = [&](const ScheduleSummary& x) {
    return std::vector<std::string>{amount_text(x.regular_payment),
                                    std::to_string(x.installments),
                                    date_text(x),
                                    amount_text(x.final_payment),
                                    amount_text(x.total_paid),
                                    amount_text(x.total_interest)};
  };
  static constexpr std::string_view LABELS[] = {"Regular payment", "Installments",
                                                "Final due date",  "Final payment",
                                                "Total paid",      "Total interest"};
  // Each rate change under the figures, with what a kept payment left.
  const auto rate_lines = [&] {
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
  };
  const std::vector<std::string> now = figures(s.schedule);
  if (!s.plain) {
    for (std::size_t i = 0; i < now.size(); ++i) {
      label(LABELS[i]);
      column(out, now[i], FIGURE);
      out.put('\n');
    }
    rate_lines();
    return;
  }
  const std::vector<std::string> plain = figures(*s.plain);
  const auto plural = [](long n, const char* one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
  };
  const int saved = installments_saved(s);
  const long days = payoff_days_earlier(s);
  const std::int64_t interest = interest_saved_cents(s);
  std::vector<std::string> difference(now.size());
  difference[1] = saved >= 0 ? plural(saved, "installment") + " saved"
                             : plural(-saved, "installment") + " added";
  difference[2] = days >= 0 ? plural(days, "day") + " earlier" : plural(-days, "day") + " later";
  difference[5] = interest >= 0 ? amount_text(from_cents(interest)) + " saved"
                                : amount_text(from_cents(-interest)) + " added";
  label("");
  column(out, "With reworks", FIGURE);
  column(out, "Plain schedule", FIGURE);
  out.text("   Difference\n");
  for (std::size_t i = 0; i < now.size(); ++i) {
    label(LABELS[i]);
    column(out, now[i], FIGURE);
    column(out, plain[i], FIGURE);
    if (!difference[i].empty()) {
      out.text("   ");
      out.text(difference[i]);
    }
    out.put('\n');
  }
  rate_lines();
}
