#include "files/chart_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rate_change.h"
#include "engine/schedule.h"
#include "engine/schedule_terms.h"
#include "files/summary.h"
#include "reports/year_end.h"
#include "shell/numbers.h"
#include "terms/frequencies.h"

namespace {
constexpr std::string_view BALANCE_COLOUR = "#1b4f8a";
constexpr std::string_view PLAIN_COLOUR = "#8a8a8a";
constexpr std::string_view INTEREST_COLOUR = "#e07b28";
constexpr std::string_view PRINCIPAL_COLOUR = "#3f9b5a";
constexpr std::string_view MARK_COLOUR = "#c0392b";
constexpr std::string_view GRID_COLOUR = "#e4e4e4";
constexpr std::string_view AXIS_COLOUR = "#555555";
constexpr std::string_view TEXT_COLOUR = "#222222";

constexpr double TITLE_SIZE = 16;
constexpr double TEXT_SIZE = 12;
constexpr double LABEL_SIZE = 11;
constexpr double PAD = 14;
// At most this many rows of labels above the balance for the marks; a mark
// whose label finds no room is still drawn, and the description names it.
constexpr int MARK_ROWS = 3;
constexpr double MARK_ROW_HEIGHT = 14;

// About how wide |s| is in the sans-serif face at |size| pixels: a
// generous average, so that labels never collide.
double text_width(std::string_view s, double size) {
  std::size_t characters = 0;
  for (char c : s) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return static_cast<double>(characters) * size * 0.56;
}

// |v| to the hundredth of a pixel, without trailing zeros ("12.5", "300").
char* write_coordinate(char* out, double v) {
  auto hundredths = static_cast<std::int64_t>(std::llround(v * 100));
  if (hundredths < 0) {
    *out++ = '-';
    hundredths = -hundredths;
  }
  out = write_digits(out, static_cast<std::uint64_t>(hundredths / 100));
  const auto fraction = static_cast<int>(hundredths % 100);
  if (fraction != 0) {
    *out++ = '.';
    *out++ = static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) *out++ = static_cast<char>('0' + fraction % 10);
  }
  return out;
}

std::int64_t signed_cents(double amount) {
  const ShownAmount a = shown_amount(amount);
  return a.negative ? -a.cents : a.cents;
}

std::string iso_date(const Installment& r) {
  Output o;
  o.date(r.due_year, r.due_month, r.due_day);
  return std::string(o.written());
}

// An axis of amounts in cents from |low| to |high|, in |step|s.
struct Axis {
  std::int64_t low = 0;
  std::int64_t high = 100;
  std::int64_t step = 100;
};

std::int64_t floor_to(std::int64_t v, std::int64_t step) {
  const std::int64_t q = v / step;
  return (q * step > v ? q - 1 : q) * step;
}

std::int64_t ceil_to(std::int64_t v, std::int64_t step) {
  const std::int64_t q = v / step;
  return (q * step < v ? q + 1 : q) * step;
}

// The smallest round step (1, 2 or 5 times a power of ten cents, from a
// cent up) that covers |low| to |high| in at most |most| steps.
Axis round_axis(std::int64_t low, std::int64_t high, int most) {
  if (high <= low) high = low + 100;
  for (std::int64_t power = 1;; power *= 10) {
    for (std::int64_t m : {1, 2, 5}) {
      const std::int64_t step = m * power;
      const std::int64_t lo = floor_to(low, step);
      const std::int64_t hi = ceil_to(high, step);
      if ((hi - lo) / step <= most) return {lo, hi, step};
    }
  }
}

// An axis value as a person reads it: whole units grouped in thousands,
// or with the cents when the step is below a unit.
std::string axis_label(std::int64_t cents, std::int64_t step) {
  Output o;
  if (step % 100 == 0) {
    o.grouped_whole(cents / 100);
  } else {
    o.grouped_amount({cents < 0 ? -cents : cents, cents < 0});
  }
  return std::string(o.written());
}

// A panel of the chart: its frame in pixels, and its axis of amounts.
struct Panel {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  Axis axis;

  double bottom() const { return top + height; }
  double right() const { return left + width; }
  double y_of(std::int64_t cents) const {
    return bottom() - static_cast<double>(cents - axis.low) * height /
                          static_cast<double>(axis.high - axis.low);
  }
};

// The elements of the picture, written with their attributes.
class Svg {
 public:
  explicit Svg(Output& out) : out_(out) {}
  Output& out() { return out_; }
  void number(double v) { out_.done(write_coordinate(out_.room(32), v)); }
  void attribute(std::string_view name, double v) {
    out_.put(' ');
    out_.text(name);
    out_.text("=\"");
    number(v);
    out_.put('"');
  }
  // |value| is written as it stands: the program's own words and colours.
  void attribute(std::string_view name, std::string_view value) {
    out_.put(' ');
    out_.text(name);
    out_.text("=\"");
    out_.text(value);
    out_.put('"');
  }
  void rect(double x, double y, double w, double h, std::string_view fill,
            std::string_view more = {}) {
    out_.text("<rect");
    attribute("x", x);
    attribute("y", y);
    attribute("width", std::max(w, 0.0));
    attribute("height", std::max(h, 0.0));
    attribute("fill", fill);
    out_.text(more);
    out_.text("/>");
  }
  void line(double x1, double y1, double x2, double y2, std::string_view stroke,
            std::string_view more = {}) {
    out_.text("<line");
    attribute("x1", x1);
    attribute("y1", y1);
    attribute("x2", x2);
    attribute("y2", y2);
    attribute("stroke", stroke);
    out_.text(more);
    out_.text("/>");
  }
  // |content| is escaped; |more| holds further attributes as they stand.
  void text(double x, double y, std::string_view content, std::string_view anchor, double size,
            std::string_view more = {}) {
    out_.text("<text");
    attribute("x", x);
    attribute("y", y);
    if (anchor != "start") attribute("text-anchor", anchor);
    if (size != LABEL_SIZE) attribute("font-size", size);
    out_.text(more);
    out_.put('>');
    out_.xml_text(content);
    out_.text("</text>");
  }
  // A line of the title: squeezed into |room| when it would be wider.
  void title_line(double x, double y, std::string_view content, double size, double room,
                  std::string_view more) {
    std::string squeeze(more);
    if (text_width(content, size) > room) {
      Output o;
      o.text(" textLength=\"");
      o.done(write_coordinate(o.room(32), room));
      o.text("\" lengthAdjust=\"spacingAndGlyphs\"");
      squeeze += o.written();
    }
    text(x, y, content, "start", size, squeeze);
  }

 private:
  Output& out_;
};

// A calendar year of a schedule's installments: |first| to |last|.
struct YearSpan {
  int year = 0;
  int first = 1;
  int last = 1;
};

// The calendar years of installments 1 to |count| of |loan|: a year closes
// at an installment whose next row falls in a later year, as the year-end
// lines close, and at |count|.
std::vector<YearSpan> year_spans(const Loan& loan, int count) {
  std::vector<YearSpan> spans;
  int first = 1;
  for (int i = 1; i <= count; ++i) {
    const int year = loan.schedule.row(i).due_year;
    if (i == count || year < loan.schedule.row(i + 1).due_year) {
      spans.push_back({year, first, i});
      first = i + 1;
    }
  }
  return spans;
}

// The year's interest and principal, as the year-end export shows them,
// over the installments |first| to |last| of its calendar year.
struct YearBar {
  int first = 1;
  int last = 1;
  std::int64_t interest = 0;
  std::int64_t principal = 0;
};

// The bars of the year lines of installments 1 to |count| of |loan|, each
// as wide as its calendar year on the chart's axis (|spans|): a year the
// loan ends early in is as wide as the plain schedule's.
std::vector<YearBar> year_bars(const Loan& loan, int count, const std::vector<YearSpan>& spans) {
  std::vector<YearBar> bars;
  int first = 1;
  for (const YearEndLine& y : year_end_lines(loan, count)) {
    YearBar bar{first, y.last, signed_cents(y.sums.cost), signed_cents(y.sums.principal)};
    for (const YearSpan& s : spans) {
      if (s.year == y.year) {
        bar.first = std::min(bar.first, s.first);
        bar.last = std::max(bar.last, s.last);
      }
    }
    bars.push_back(bar);
    first = y.last + 1;
  }
  return bars;
}

// A mark's label placed in one of the rows above the balance: |row| -1 when
// none had room.
struct PlacedMark {
  double x = 0;
  int row = -1;
  double label_x = 0;
  std::string_view anchor = "start";
};

// Everything the chart draws, worked out before a byte is written.
struct Layout {
  ChartSize size;
  int count = 1;  // installments across the width
  int final = 1;  // the loan's final installment
  int plain_final = 0;
  Panel balance;
  Panel years;
  double legend_y = 0;
  std::vector<PlacedMark> marks;
  std::vector<YearSpan> spans;
  std::vector<YearBar> bars;
  int year_step = 1;  // a label every so many years

  double x_of(int installment) const { return balance.left + balance.width * installment / count; }
};

std::int64_t highest_balance(const Loan& loan, int final) {
  std::int64_t high = 0;
  for (int i = 0; i <= final; ++i)
    high = std::max(high, signed_cents(loan.schedule.row(i).balance));
  return high;
}

// The lowest and highest amounts the bars reach: interest up from 0 with
// the principal on it, or a principal below 0 where the balance grew.
std::pair<std::int64_t, std::int64_t> bar_range(const std::vector<YearBar>& bars) {
  std::int64_t low = 0, high = 0;
  for (const YearBar& b : bars) {
    high = std::max(high,
                    std::max<std::int64_t>(b.interest, 0) + std::max<std::int64_t>(b.principal, 0));
    low = std::min({low, b.principal, b.interest});
  }
  return {low, high};
}

// The labels of the marks, each in the first row above the balance where it
// meets no other, right of its line (left of it near the right edge).
std::vector<PlacedMark> place_marks(const Layout& layout, const std::vector<ChartMark>& marks) {
  std::vector<PlacedMark> placed;
  std::vector<double> row_end(MARK_ROWS, -1e9);
  for (const ChartMark& m : marks) {
    PlacedMark p;
    p.x = layout.x_of(std::clamp(m.from, 1, layout.count) - 1);
    const double w = text_width(m.label, LABEL_SIZE);
    double start = p.x + 3;
    p.label_x = start;
    if (start + w > layout.size.width - PAD / 2) {
      start = p.x - 3 - w;
      p.label_x = p.x - 3;
      p.anchor = "end";
    }
    for (int r = 0; r < MARK_ROWS; ++r) {
      if (row_end[static_cast<std::size_t>(r)] + 6 <= start) {
        p.row = r;
        row_end[static_cast<std::size_t>(r)] = start + w;
        break;
      }
    }
    placed.push_back(p);
  }
  return placed;
}

struct LegendItem {
  enum class Swatch { line, dashed, box, mark } swatch;
  std::string_view colour;
  std::string_view text;
};

std::vector<LegendItem> legend_items(const ChartInput& input) {
  using enum LegendItem::Swatch;
  std::vector<LegendItem> items{{line, BALANCE_COLOUR, "Balance"}};
  if (input.plain != nullptr) items.push_back({dashed, PLAIN_COLOUR, "Plain schedule"});
  items.push_back({box, INTEREST_COLOUR, "Interest"});
  items.push_back({box, PRINCIPAL_COLOUR, "Principal"});
  if (!input.marks.empty()) items.push_back({mark, MARK_COLOUR, "Change of payment or rate"});
  return items;
}

constexpr double LEGEND_SWATCH = 22;
constexpr double LEGEND_GAP = 18;
constexpr double LEGEND_ROW = 18;

// How many rows the legend takes across |width| from |left|.
int legend_rows(const std::vector<LegendItem>& items, double left, double width) {
  int rows = 1;
  double x = left;
  for (const LegendItem& item : items) {
    const double w = LEGEND_SWATCH + 6 + text_width(item.text, TEXT_SIZE);
    if (x > left && x + w > left + width) {
      ++rows;
      x = left;
    }
    x += w + LEGEND_GAP;
  }
  return rows;
}

Layout lay_out(const ChartInput& input, ChartSize size) {
  const Loan& loan = *input.loan;
  Layout l;
  l.size = size;
  l.final = exported_final_installment(loan);
  l.plain_final = input.plain ? exported_final_installment(*input.plain) : 0;
  l.count = std::max({l.final, l.plain_final, 1});
  const Loan& longer = l.plain_final > l.final ? *input.plain : loan;
  l.spans = year_spans(longer, l.count);
  l.bars = year_bars(loan, l.final, l.spans);

  std::int64_t balance_high = highest_balance(loan, l.final);
  if (input.plain)
    balance_high = std::max(balance_high, highest_balance(*input.plain, l.plain_final));
  const auto [bar_low, bar_high] = bar_range(l.bars);

  // The left margin holds the widest label either axis may have.
  const std::int64_t widest = std::max({balance_high, bar_high, -bar_low});
  const Axis rough = round_axis(bar_low < 0 ? -widest : 0, widest, 5);
  const double label_room = std::max(text_width(axis_label(rough.high, rough.step), LABEL_SIZE),
                                     text_width(axis_label(rough.low, rough.step), LABEL_SIZE));
  const double left = PAD + label_room + 8;
  const double right = size.width - PAD - 4;
  l.balance.left = l.years.left = left;
  l.balance.width = l.years.width = right - left;

  l.marks = place_marks(l, input.marks);
  int mark_rows = 0;
  for (const PlacedMark& m : l.marks) mark_rows = std::max(mark_rows, m.row + 1);
  if (!input.marks.empty()) mark_rows = std::max(mark_rows, 1);

  // From the top: the two title lines, the legend, the marks' labels, the
  // balance, a gap, the years' bars, the years' labels.
  l.legend_y = 66;
  const int rows = legend_rows(legend_items(input), left, right - left);
  const double balance_top =
      l.legend_y + LEGEND_ROW * (rows - 1) + 16 + MARK_ROW_HEIGHT * mark_rows;
  const double years_labels = 22;
  const double gap = 26;
  const double room = size.height - balance_top - gap - years_labels;
  l.balance.top = balance_top;
  l.balance.height = room * 0.6;
  l.years.top = l.balance.bottom() + gap;
  l.years.height = room - l.balance.height;
  l.balance.axis =
      round_axis(0, balance_high, std::max(2, static_cast<int>(l.balance.height / 45)));
  l.years.axis = round_axis(bar_low, bar_high, std::max(2, static_cast<int>(l.years.height / 40)));

  // A label every 1, 2, 5, 10... years, so that each has room.
  int widest_span = 1;
  for (const YearSpan& s : l.spans) widest_span = std::max(widest_span, s.last - s.first + 1);
  const double year_px = l.balance.width * widest_span / l.count;
  const double label_px = text_width("2030", LABEL_SIZE) + 10;
  for (int step : {1, 2, 5, 10, 20, 50, 100}) {
    l.year_step = step;
    if (year_px * step >= label_px) break;
  }
  return l;
}

// The gridlines and labels of a panel's amounts; each label stands centred
// on its line's height, so that its y is the amount's.
void write_amount_axis(Svg& svg, const Panel& p, std::string_view id) {
  Output& out = svg.out();
  out.text("<g id=\"");
  out.text(id);
  out.text("\">");
  for (std::int64_t v = p.axis.low; v <= p.axis.high; v += p.axis.step) {
    const double y = p.y_of(v);
    svg.line(p.left, y, p.right(), y, v == 0 ? AXIS_COLOUR : GRID_COLOUR);
    svg.text(p.left - 6, y, axis_label(v, p.axis.step), "end", LABEL_SIZE,
             " dominant-baseline=\"central\"");
  }
  out.text("</g>");
}

// The vertical lines where the calendar years meet, in both panels, and
// the years' labels below the bars: under each year's bars, or at the
// start of every year_step-th year when the years are narrow.
void write_years(Svg& svg, const Layout& l) {
  Output& out = svg.out();
  out.text("<g id=\"years\">");
  const double label_y = l.years.bottom() + 15;
  for (std::size_t k = 0; k < l.spans.size(); ++k) {
    const YearSpan& s = l.spans[k];
    const double x0 = l.x_of(s.first - 1);
    const double x1 = l.x_of(s.last);
    const bool starts_a_labelled_year = k > 0 && s.year % l.year_step == 0;
    if (l.year_step == 1 || starts_a_labelled_year) {
      if (k > 0) {
        svg.line(x0, l.balance.top, x0, l.balance.bottom(), GRID_COLOUR);
        svg.line(x0, l.years.top, x0, l.years.bottom() + 4, GRID_COLOUR);
      }
    }
    const std::string year = std::to_string(s.year);
    if (l.year_step == 1) {
      if (x1 - x0 >= text_width(year, LABEL_SIZE) + 2) {
        svg.text((x0 + x1) / 2, label_y, year, "middle", LABEL_SIZE);
      }
    } else if (starts_a_labelled_year) {
      svg.text(x0, label_y, year, "middle", LABEL_SIZE);
    }
  }
  out.text("</g>");
}

void write_points(Svg& svg, const Layout& l, const Panel& p, const Loan& loan, int final,
                  std::string_view id, std::string_view colour, std::string_view more) {
  Output& out = svg.out();
  out.text("<polyline id=\"");
  out.text(id);
  out.text("\" fill=\"none\"");
  svg.attribute("stroke", colour);
  out.text(more);
  out.text(" points=\"");
  for (int i = 0; i <= final; ++i) {
    char* at = out.room(80);
    if (i > 0) *at++ = ' ';
    at = write_coordinate(at, l.x_of(i));
    *at++ = ',';
    out.done(write_coordinate(at, p.y_of(signed_cents(loan.schedule.row(i).balance))));
  }
  out.text("\"/>");
}

void write_bars(Svg& svg, const Layout& l) {
  Output& out = svg.out();
  const Panel& p = l.years;
  svg.text(p.left, p.top - 8, "Interest and principal paid in each calendar year", "start",
           LABEL_SIZE, " fill=\"#444444\"");
  const double zero = p.y_of(0);
  const auto gap = [&](const YearBar& b) {
    const double span = l.x_of(b.last) - l.x_of(b.first - 1);
    return std::min(span * 0.15, 6.0);
  };
  out.text("<g id=\"interest-bars\">");
  for (const YearBar& b : l.bars) {
    const double x = l.x_of(b.first - 1) + gap(b);
    const double w = l.x_of(b.last) - gap(b) - x;
    const double top = p.y_of(std::max<std::int64_t>(b.interest, 0));
    svg.rect(x, top, w, p.y_of(std::min<std::int64_t>(b.interest, 0)) - top, INTEREST_COLOUR);
  }
  out.text("</g><g id=\"principal-bars\">");
  for (const YearBar& b : l.bars) {
    const double x = l.x_of(b.first - 1) + gap(b);
    const double w = l.x_of(b.last) - gap(b) - x;
    // On the interest; a principal below 0 (the balance grew) hangs below 0.
    const std::int64_t base = b.principal >= 0 ? std::max<std::int64_t>(b.interest, 0) : 0;
    const double y0 = p.y_of(base + std::max<std::int64_t>(b.principal, 0));
    const double y1 = b.principal >= 0 ? p.y_of(base) : p.y_of(b.principal);
    svg.rect(x, y0, w, y1 - y0, PRINCIPAL_COLOUR);
  }
  out.text("</g>");
  svg.line(p.left, zero, p.right(), zero, AXIS_COLOUR);
}

void write_marks(Svg& svg, const Layout& l, const std::vector<ChartMark>& marks) {
  Output& out = svg.out();
  out.text("<g id=\"marks\"");
  svg.attribute("fill", MARK_COLOUR);
  out.put('>');
  for (std::size_t k = 0; k < marks.size(); ++k) {
    const PlacedMark& p = l.marks[k];
    svg.line(p.x, l.balance.top - 4, p.x, l.balance.bottom(), MARK_COLOUR,
             " stroke-width=\"2\" stroke-dasharray=\"5 3\"");
    // The first row lies nearest the balance.
    if (p.row >= 0) {
      const double y = l.balance.top - 6 - MARK_ROW_HEIGHT * p.row;
      svg.text(p.label_x, y, marks[k].label, p.anchor, LABEL_SIZE);
    }
  }
  out.text("</g>");
}

void write_legend(Svg& svg, const Layout& l, const ChartInput& input) {
  using enum LegendItem::Swatch;
  Output& out = svg.out();
  out.text("<g id=\"legend\">");
  const double left = l.balance.left;
  double x = left;
  double y = l.legend_y;
  for (const LegendItem& item : legend_items(input)) {
    const double w = LEGEND_SWATCH + 6 + text_width(item.text, TEXT_SIZE);
    if (x > left && x + w > l.balance.right()) {
      x = left;
      y += LEGEND_ROW;
    }
    switch (item.swatch) {
      case line:
        svg.line(x, y - 4, x + LEGEND_SWATCH, y - 4, item.colour, " stroke-width=\"2.5\"");
        break;
      case dashed:
        svg.line(x, y - 4, x + LEGEND_SWATCH, y - 4, item.colour,
                 " stroke-width=\"2\" stroke-dasharray=\"6 4\"");
        break;
      case box:
        svg.rect(x + 5, y - 10, 12, 12, item.colour);
        break;
      case mark:
        svg.line(x + 11, y - 12, x + 11, y + 3, item.colour,
                 " stroke-width=\"2\" stroke-dasharray=\"5 3\"");
        break;
    }
    svg.text(x + LEGEND_SWATCH + 6, y, item.text, "start", TEXT_SIZE);
    x += w + LEGEND_GAP;
  }
  out.text("</g>");
}

}  // namespace

TermsWords terms_words(const LoanTerms& t) {
  TermsWords words;
  words.amount = grouped_amount_text(shown_amount(t.principal));
  // "3" for "3.0"; "3.5" as it stands.
  std::string term = t.term_years();
  if (term.find('.') != std::string::npos) {
    while (term.ends_with('0')) term.pop_back();
    if (term.ends_with('.')) term.pop_back();
  }
  words.term = term + (term == "1" ? " year" : " years");
  const long count = whole_number(t.payment_count);
  words.payments = std::to_string(count) + " " + t.payment_word + " payment" +
                   (count == 1 ? "" : "s") + " of " +
                   grouped_amount_text(shown_amount(t.regular_payment));
  if (const FrequencyEntry* f = frequency_of(t.compound_count)) {
    words.compounding = "compounded " + std::string(f->payment_word);
  }
  return words;
}

LoanHeadline loan_headline(const Loan& loan) {
  const LoanTerms t = schedule_terms(loan);
  const TermsWords words = terms_words(t);
  LoanHeadline lines;
  const std::string amount_rate_term =
      words.amount + " at " + t.nominal_rate() + "% over " + words.term;
  lines.first = t.borrower_names().empty() ? "Loan of " + amount_rate_term
                                           : t.borrower_names() + ": " + amount_rate_term;
  lines.second = words.payments;
  if (!words.compounding.empty()) lines.second += ", interest " + words.compounding;
  lines.second += ", first due " + iso_date(loan.schedule.row(1));
  if (!t.lender_name().empty()) lines.second += "; " + t.lender_name();
  return lines;
}

namespace {

// What the picture shows, in words, for a reader that cannot see it.
std::string description(const ChartInput& input, const Layout& l) {
  const Loan& loan = *input.loan;
  const Installment& last = loan.schedule.row(l.final);
  // Where the payments no longer cover the interest, the balance grows.
  int highest = 0;
  for (int i = 1; i <= l.final; ++i) {
    if (signed_cents(loan.schedule.row(i).balance) >
        signed_cents(loan.schedule.row(highest).balance)) {
      highest = i;
    }
  }
  std::string d = std::string(highest > 0 ? "The balance goes from " : "The balance falls from ") +
                  grouped_amount_text(shown_amount(loan.schedule.row(0).balance)) + " to " +
                  grouped_amount_text(shown_amount(last.balance)) + " over " +
                  std::to_string(l.final) + " installments, the last due " + iso_date(last) + ".";
  if (highest > 0) {
    d += " It grows to " + grouped_amount_text(shown_amount(loan.schedule.row(highest).balance)) +
         " after installment " + std::to_string(highest) + ".";
  }
  if (input.plain) {
    const Installment& plain_last = input.plain->schedule.row(l.plain_final);
    d += " Dashed beside it, the plain schedule, without the reworks, ends after " +
         std::to_string(l.plain_final) + " installments, on " + iso_date(plain_last) + ".";
  }
  for (const ChartMark& m : input.marks) d += " Marked: " + m.label + ".";
  for (const RateInForce& c : rate_changes(loan)) {
    if (std::string uncovered = uncovered_interest_line(c); !uncovered.empty())
      d += " " + uncovered;
  }
  d += " Below, the interest and principal paid each calendar year:";
  const std::vector<YearEndLine> years = year_end_lines(loan, l.final);
  for (std::size_t k = 0; k < years.size(); ++k) {
    const YearEndLine& y = years[k];
    d += (k == 0 ? " " : "; ") + std::to_string(y.year) + ", " +
         grouped_amount_text(shown_amount(y.sums.cost)) + " interest and " +
         grouped_amount_text(shown_amount(y.sums.principal)) + " principal";
  }
  return d + ".";
}

void write_title(Svg& svg, const Layout& l, const LoanHeadline& lines) {
  const double room = l.size.width - 2 * PAD;
  svg.title_line(PAD, 24, lines.first, TITLE_SIZE, room, " font-weight=\"bold\"");
  svg.title_line(PAD, 43, lines.second, TEXT_SIZE, room, " fill=\"#444444\"");
}
}  // namespace

namespace {
// A new rate from |start|, in words.
std::string rate_change_words(const RateChange& change) {
  return "From installment " + std::to_string(change.start) + ": " + change.rate + "% (" +
         (change.recast ? "recast" : "kept") + ")";
}
}  // namespace

std::string change_words(const RecordedRun& run) {
  switch (run.kind) {
    case RecordedRun::Kind::calculation:
      return {};
    case RecordedRun::Kind::alternate_amount:
      return "From installment " + std::to_string(whole_number(run.start_installment)) +
             ": payments of " + grouped_amount_text(shown_amount(run.alternate_amount));
    case RecordedRun::Kind::balloon_entry: {
      const std::string amount = grouped_amount_text(shown_amount(run.balloon.amount));
      return "Installment " + std::to_string(run.balloon.installment) + ": " +
             (run.balloon.make_total ? "a payment of " + amount : amount + " added to the payment");
    }
    case RecordedRun::Kind::rate_change:
      return rate_change_words(run.rate_change);
  }
  return {};
}

std::vector<ChartMark> chart_marks(const Loan& loan, const LoanFile& file) {
  // The payments of R, as the runs leave them: the payments from a later
  // R's first installment on, and every row from a rate change's or within
  // a calculation's, are made afresh. A balloon entry keeps the payments.
  std::vector<ChartMark> marks;
  for (const RecordedRun& run : file.runs) {
    switch (run.kind) {
      case RecordedRun::Kind::calculation:
        std::erase_if(marks, [&](const ChartMark& m) { return m.from <= run.count; });
        break;
      case RecordedRun::Kind::balloon_entry:
        break;
      case RecordedRun::Kind::alternate_amount: {
        const int from = static_cast<int>(whole_number(run.start_installment));
        std::erase_if(marks, [&](const ChartMark& m) { return m.from >= from; });
        marks.push_back({from, change_words(run)});
        break;
      }
      case RecordedRun::Kind::rate_change:
        std::erase_if(marks, [&](const ChartMark& m) { return m.from >= run.rate_change.start; });
        break;
    }
  }
  // The rates, as the loan holds them whether or not a file records its
  // runs; a recast's payment while its first installment still pays it.
  for (const RateInForce& c : rate_changes(loan)) {
    std::string label = rate_change_words({c.start, c.rate, c.recast});
    if (c.recast && c.start <= exported_final_installment(loan) &&
        shown_amount(loan.schedule.row(c.start).amount) == shown_amount(c.payment)) {
      label += ", payments of " + grouped_amount_text(shown_amount(c.payment));
    }
    marks.push_back({c.start, label});
  }
  std::stable_sort(marks.begin(), marks.end(),
                   [](const ChartMark& a, const ChartMark& b) { return a.from < b.from; });
  return marks;
}

void write_chart(Output& out, const ChartInput& input, ChartSize size, bool standalone) {
  const Layout l = lay_out(input, size);
  const LoanHeadline lines = loan_headline(*input.loan);
  Svg svg(out);
  if (standalone) out.text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  out.text("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"");
  svg.attribute("width", size.width);
  svg.attribute("height", size.height);
  out.text(" viewBox=\"0 0 ");
  svg.number(size.width);
  out.put(' ');
  svg.number(size.height);
  out.text(
      "\" role=\"img\" aria-labelledby=\"chart-title chart-desc\" font-family=\"sans-serif\" "
      "font-size=\"11\"");
  svg.attribute("fill", TEXT_COLOUR);
  out.text(">\n<title id=\"chart-title\">");
  out.xml_text(lines.first);
  out.text("</title>\n<desc id=\"chart-desc\">");
  // The lender's name may end the second line with its own full stop.
  out.xml_text(lines.second + (lines.second.ends_with('.') ? " " : ". ") + description(input, l));
  out.text("</desc>\n");
  svg.rect(0, 0, size.width, size.height, "#ffffff");
  write_title(svg, l, lines);
  write_legend(svg, l, input);
  out.put('\n');
  svg.rect(l.balance.left, l.balance.top, l.balance.width, l.balance.height, "none",
           " id=\"balance-panel\"");
  write_amount_axis(svg, l.balance, "balance-axis");
  write_amount_axis(svg, l.years, "years-axis");
  write_years(svg, l);
  out.put('\n');
  write_bars(svg, l);
  out.put('\n');
  if (input.plain) {
    write_points(svg, l, l.balance, *input.plain, l.plain_final, "plain-balance", PLAIN_COLOUR,
                 " stroke-width=\"2\" stroke-dasharray=\"6 4\"");
    out.put('\n');
  }
  write_points(svg, l, l.balance, *input.loan, l.final, "balance", BALANCE_COLOUR,
               " stroke-width=\"2.5\" stroke-linejoin=\"round\"");
  out.put('\n');
  write_marks(svg, l, input.marks);
  svg.line(l.balance.left, l.balance.top, l.balance.left, l.balance.bottom(), AXIS_COLOUR);
  svg.line(l.years.left, l.years.top, l.years.left, l.years.bottom(), AXIS_COLOUR);
  out.text("\n</svg>\n");
}

std::string write_loan_chart(Output& out, const Loan& loan, const LoanFile& file, ChartSize size,
                             bool standalone) {
  ChartInput input;
  input.loan = &loan;
  input.marks = chart_marks(loan, file);
  Loan plain;
  if (file.runs.size() > 1) {
    if (std::string why = plain_schedule(file, plain); !why.empty()) return why;
    input.plain = &plain;
  }
  write_chart(out, input, size, standalone);
  return {};
}
