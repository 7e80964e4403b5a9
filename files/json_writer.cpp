#include "files/json_writer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/rate_change.h"
#include "engine/schedule.h"
#include "engine/schedule_terms.h"
#include "files/export_columns.h"
#include "reports/year_end.h"
#include "shell/numbers.h"

namespace {
// The members of one JSON row after its leading ones, each key written
// once as JSON before its amount.
class JsonAmounts {
 public:
  explicit JsonAmounts(const std::array<const char*, 6>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      Output key;
      key.put(',');
      key.json_text(names[i]);
      key.put(':');
      keys_[i] = key.written();
    }
  }
  // The members and the row's closing brace, at |out|; returns the end.
  char* write(char* out, const std::array<double, 6>& amounts) const {
    for (std::size_t i = 0; i < amounts.size(); ++i) {
      out = write_text(out, keys_[i]);
      out = write_amount(out, shown_amount(amounts[i]));
    }
    *out = '}';
    return out + 1;
  }
  // Room enough for write().
  std::size_t most() const {
    std::size_t n = 1;
    for (const std::string& k : keys_) n += k.size() + 26;
    return n;
  }

 private:
  std::array<std::string, 6> keys_;
};

// A JSON number of two decimals.
void json_amount(Output& out, const char* key, ShownAmount a) {
  out.json_text(key);
  out.put(':');
  out.amount(a);
}

void json_whole(Output& out, const char* key, std::int64_t n) {
  out.json_text(key);
  out.put(':');
  out.whole(n);
}

void json_summary(Output& out, const ScheduleSummary& s) {
  out.put('{');
  json_amount(out, "regular_payment", s.regular_payment);
  out.put(',');
  json_whole(out, "installments", s.installments);
  out.text(",\"final_due_date\":\"");
  out.date(s.final_year, s.final_month, s.final_day);
  out.text("\",");
  json_amount(out, "final_payment", s.final_payment);
  out.put(',');
  json_amount(out, "total_paid", s.total_paid);
  out.put(',');
  json_amount(out, "total_interest", s.total_interest);
  out.put('}');
}

// The nominal rate in force at installment i, as a row's member: only a
// loan with rate changes has one, its rows before the first change at the
// rate of the terms they were made from.
void json_row_rate(Output& out, const Loan& loan, const std::string& terms_rate, int i) {
  const RateInForce* change = rate_in_force(loan, i);
  out.text(",\"rate\":");
  out.json_text(change != nullptr ? change->rate : terms_rate);
}

void json_schedule_rows(Output& out, const Loan& loan) {
  out.text("\"rows\":[");
  const JsonAmounts amounts(SCHEDULE_AMOUNTS);
  constexpr std::string_view INSTALLMENT = "{\"installment\":";
  constexpr std::string_view DUE_DATE = ",\"due_date\":\"";
  const int last = exported_final_installment(loan);
  const bool with_rates = !rate_changes(loan).empty();
  const std::string terms_rate = with_rates ? schedule_terms(loan).nominal_rate() : "";
  for (int i = 1; i <= last; ++i) {
    const Installment& r = loan.schedule.row(i);
    // A comma, the installment, the date and the amounts.
    char* p = out.room(1 + INSTALLMENT.size() + 24 + DUE_DATE.size() + 24 + amounts.most());
    if (i > 1) *p++ = ',';
    p = write_text(p, INSTALLMENT);
    p = write_digits(p, static_cast<std::uint64_t>(i));
    p = write_text(p, DUE_DATE);
    p = Output::write_date(p, r.due_year, r.due_month, r.due_day);
    *p++ = '"';
    if (with_rates) {
      out.done(p);
      json_row_rate(out, loan, terms_rate, i);
      p = out.room(amounts.most());
    }
    out.done(amounts.write(p, schedule_amounts(r)));
    out.flush_if_full();
  }
  out.put(']');
}

// The rate changes a summary lists, each with the payment from its start.
void json_rate_changes(Output& out, const std::vector<RateInForce>& changes) {
  out.text(",\"rate_changes\":[");
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const RateInForce& c = changes[i];
    if (i > 0) out.put(',');
    out.put('{');
    json_whole(out, "start", c.start);
    out.text(",\"rate\":");
    out.json_text(c.rate);
    out.text(c.recast ? ",\"payment\":\"recast\"," : ",\"payment\":\"kept\",");
    json_amount(out, "regular_payment", shown_amount(c.payment));
    if (c.uncovered_from != 0) {
      out.put(',');
      json_whole(out, "interest_uncovered_from", c.uncovered_from);
    }
    out.put('}');
  }
  out.put(']');
}

void json_year_rows(Output& out, const Loan& loan) {
  out.text("\"years\":[");
  const JsonAmounts amounts(YEAR_END_AMOUNTS);
  bool first = true;
  for (const YearEndLine& y : year_end_lines(loan, exported_final_installment(loan))) {
    if (!first) out.put(',');
    first = false;
    out.text("{\"year\":");
    out.whole(y.year);
    out.done(amounts.write(out.room(amounts.most()), year_end_amounts(y)));
  }
  out.put(']');
}

// The derived figures of the terms the rows were made from: terms changed
// since leave the schedule, and so its figures, as they were made.
void json_figures(Output& out, const Loan& loan) {
  const LoanTerms terms = schedule_terms(loan);
  out.text("\"figures\":{");
  json_amount(out, "regular_payment", shown_amount(terms.regular_payment));
  out.put(',');
  json_whole(out, "payment_count", whole_number(terms.payment_count));
  out.text(",\"periodic_rate\":");
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, terms.periodic_rate);
  out.text({digits, static_cast<std::size_t>(written.ptr - digits)});
  out.put(',');
  json_whole(out, "installments", exported_final_installment(loan));
  out.text("},");
}
}  // namespace

void write_json(Output& out, const ExportRequest& request, const Loan& loan, const LoanFile& file,
                const std::string* id, const LoanSummary* summary) {
  out.put('{');
  if (id != nullptr) {
    out.text("\"id\":");
    out.text(*id);
    out.put(',');
  }
  out.text("\"loan\":");
  out.text(loan_file_json(file).dump());
  out.put(',');
  if (summary != nullptr) {
    out.text("\"summary\":");
    json_summary(out, summary->schedule);
    if (summary->plain) {
      out.text(",\"plain\":");
      json_summary(out, *summary->plain);
      out.text(",\"difference\":{");
      json_amount(out, "interest_saved", from_cents(interest_saved_cents(*summary)));
      out.put(',');
      json_whole(out, "installments_saved", installments_saved(*summary));
      out.put(',');
      json_whole(out, "payoff_days_earlier", payoff_days_earlier(*summary));
      out.put('}');
    }
    if (!summary->rate_changes.empty()) json_rate_changes(out, summary->rate_changes);
  } else {
    json_figures(out, loan);
    if (request.kind == ExportKind::year_end) {
      json_year_rows(out, loan);
    } else {
      json_schedule_rows(out, loan);
    }
  }
  out.text("}\n");
}
