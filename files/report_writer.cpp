/*
 * Builds a loan's report as one page and, when a path is given, saves it in one step. The summary
 * comes first because it can be refused, and at that point nothing has been written. The head,
 * terms, summary, chart and two long tables then follow in page order. The section writers append
 * to the one Output they are handed and share no other state, so the order of the calls is the
 * order of the page. One final installment number bounds both long tables. Values from the loan go
 * through the escaping writer, while fixed markup goes out as it stands.
 */
#include "files/report_writer.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rate_change.h"
#include "engine/schedule.h"
#include "engine/schedule_terms.h"
#include "files/atomic_file.h"
#include "files/chart_writer.h"
#include "files/export_columns.h"
#include "files/summary.h"
#include "reports/report_heading.h"
#include "reports/year_end.h"

namespace {
// On a screen: a column of text with the tables' figures right-aligned. On
// paper: the terms, the summary and the chart on the first page, the
// year-end lines from the next, the schedule from the one after, each
// table's heading again at the top of every page it runs on. The page's
// size is the printer's: the margins and the widths fit Letter and A4.
constexpr std::string_view STYLE = R"(
:root { color: #222222; background: #ffffff; }
body { font-family: sans-serif; font-size: 11pt; line-height: 1.35; max-width: 62em;
  margin: 1.5em auto; padding: 0 1em; }
h1 { font-size: 1.5em; margin: 0 0 0.2em; }
p.lead { font-size: 1.15em; margin: 0; }
p.detail { color: #444444; margin: 0.2em 0 0; }
h2 { font-size: 1.15em; margin: 1.4em 0 0.5em; padding-bottom: 0.15em;
  border-bottom: 1px solid #cccccc; }
table { border-collapse: collapse; }
th, td { padding: 0.15em 0.5em; }
thead th { text-align: right; vertical-align: bottom; white-space: nowrap;
  border-bottom: 1.5px solid #555555; }
td { text-align: right; white-space: nowrap; font-variant-numeric: tabular-nums; }
tbody tr:nth-child(even) { background: #f1f4f8; }
table.terms th { text-align: left; font-weight: normal; color: #444444; padding-right: 1.5em; }
table.terms td { text-align: left; white-space: normal; }
table.summary th[scope=row] { text-align: left; font-weight: normal; }
td.words { text-align: left; white-space: normal; }
tr.change td { border-top: 2px solid #c0392b; }
ol.changes { margin: 0.4em 0; padding-left: 1.6em; }
figure { margin: 0; }
figure svg { display: block; width: 100%; height: auto; max-width: 800px; }
footer { margin-top: 2em; color: #666666; font-size: 0.9em; }
@page { margin: 14mm 12mm; }
@media print {
  body { font-size: 9pt; max-width: none; margin: 0; padding: 0; }
  h2 { margin-top: 0.9em; break-after: avoid; }
  #years, #schedule { break-before: page; }
  thead { display: table-header-group; }
  tr, figure { break-inside: avoid; }
  th, td { line-height: 11pt; padding: 1.5pt 4pt; }
  tbody tr:nth-child(even) { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  figure svg { max-width: none; max-height: 112mm; }
}
)";

// The terms' MM-DD-YYYY as YYYY-MM-DD; any other text as it stands.
std::string iso_from_terms(const std::string& date) {
  // The length and the two hyphens are tested, not the digits: 03-07-1992 becomes 1992-03-07. An
  // empty or short date returns here, before substr could be asked for a position past its end.
  if (date.size() != 10 || date[2] != '-' || date[5] != '-') return date;
  return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
}

// An element holding |content|, escaped.
void element(Output& out, std::string_view tag, std::string_view content,
             std::string_view attributes = {}) {
  // Only |content| is escaped. |tag| and |attributes| go out as given, so they must be fixed
  // markup, and |attributes| must bring its own leading space or it would run into the tag's name.
  out.put('<');
  out.text(tag);
  out.text(attributes);
  out.put('>');
  out.xml_text(content);
  out.text("</");
  out.text(tag);
  out.put('>');
}

// A table's heading row: each text as a column's heading, "|" for a line
// break within it.
void heading_row(Output& out, std::initializer_list<std::string_view> columns) {
  out.text("<thead><tr>");
  for (std::string_view c : columns) {
    out.text("<th scope=\"col\">");
    // The characters are written unescaped, so a heading must not hold a less-than sign or an
    // ampersand. Interest|to date comes out as two lines in one cell.
    for (char ch : c) {
      if (ch == '|') {
        out.text("<br/>");
      } else {
        out.put(ch);
      }
    }
    out.text("</th>");
  }
  out.text("</tr></thead>\n");
}

// The double is turned into its shown amount first, the same conversion the summary's figures go
// through, so that both round alike.
void amount_cell(Output& out, double amount) {
  out.text("<td>");
  out.grouped_amount(shown_amount(amount));
  out.text("</td>");
}

// The rate a payment period, as the printed heading gives it, with its
// leading zero.
std::string period_rate_text(const LoanTerms& t) {
  // A text of .75 becomes 0.75%, while 1.25 gains only the percent sign.
  std::string rate = heading_rate_text(t.periodic_rate);
  if (rate.starts_with('.')) rate = "0" + rate;
  return rate + "%";
}

// The table describes the terms the schedule rests on, as schedule_terms gives them, and the list
// under it comes from the runs recorded in |file|. Dates are turned to the year-first form that
// the rest of the page uses.
void write_terms(Output& out, const Loan& loan, const LoanFile& file) {
  const LoanTerms t = schedule_terms(loan);
  const TermsWords words = terms_words(t);
  // The 9 must follow the number of rows: a larger count would add blank rows to the table, and a
  // smaller one does not compile. The compounding is joined to the rate with a comma only when
  // there are words for it.
  const std::array<std::array<std::string, 2>, 9> rows{{
      {"Borrower(s)", t.borrower_names()},
      {"Amount", words.amount},
      {"Term", words.term},
      {"Nominal annual rate",
       t.nominal_rate() + "%" + (words.compounding.empty() ? "" : ", " + words.compounding)},
      {"Rate a payment period", period_rate_text(t)},
      {"Payments", words.payments},
      {"Loan date", iso_from_terms(t.loan_date())},
      {"First payment", iso_from_terms(t.first_payment_date())},
      {"Lender", t.lender_name()},
  }};
  out.text("<section id=\"terms\">\n<h2>Terms</h2>\n<table class=\"terms\"><tbody>\n");
  for (const auto& [label, value] : rows) {
    out.text("<tr>");
    element(out, "th", label, " scope=\"row\"");
    element(out, "td", value);
    out.text("</tr>\n");
  }
  out.text("</tbody></table>\n");
  // The changes are gathered before anything is written, so that a loan with none gets neither the
  // sentence nor an empty list. A run without words of its own is passed over; the others keep
  // their recorded order.
  std::vector<std::string> changes;
  for (const RecordedRun& run : file.runs) {
    if (std::string words = change_words(run); !words.empty()) changes.push_back(words);
  }
  if (!changes.empty()) {
    out.text("<p>Changed since the calculation, in this order:</p>\n<ol class=\"changes\">");
    for (const std::string& c : changes) element(out, "li", c);
    out.text("</ol>\n");
  }
  out.text("</section>\n");
}

void write_summary(Output& out, const LoanSummary& s) {
  out.text("<section id=\"summary\">\n<h2>Summary</h2>\n<table class=\"summary\">");
  // Without a plain schedule each row has just a label and a figure, and needs no heading. With
  // one, these four headings must match the four cells written for each line below.
  if (s.plain) {
    heading_row(out, {"", "With the|changes", "Plain|schedule", "Difference"});
  }
  out.text("<tbody>\n");
  for (const SummaryLine& line : summary_lines(s, true)) {
    out.text("<tr>");
    element(out, "th", line.label, " scope=\"row\"");
    element(out, "td", line.figure);
    if (s.plain) {
      element(out, "td", line.plain);
      element(out, "td", line.difference);
    }
    out.text("</tr>\n");
  }
  // Each rate in force under the figures, with what a kept payment left, as
  // the summary's text gives them.
  const std::string_view across = s.plain ? " class=\"words\" colspan=\"3\"" : " class=\"words\"";
  // The words fill all the columns after the label: one cell spanning three beside a plain
  // schedule, or a single cell without it. The span has to change if a column is added above.
  const auto words_row = [&](std::string_view label, const std::string& words) {
    out.text("<tr>");
    element(out, "th", label, " scope=\"row\"");
    element(out, "td", words, across);
    out.text("</tr>\n");
  };
  for (const RateInForce& c : s.rate_changes) {
    words_row("Rate change", rate_change_line(c));
    // The second row has an empty label, so that it reads as a continuation of the rate change
    // above it.
    if (std::string uncovered = uncovered_interest_line(c); !uncovered.empty()) {
      words_row("", uncovered);
    }
  }
  out.text("</tbody></table>\n</section>\n");
}

void write_year_table(Output& out, const Loan& loan, int final) {
  out.text("<section id=\"years\">\n<h2>Year-end summaries</h2>\n<table>");
  heading_row(out, {"Year", "Payments", "Interest", "Principal", "Interest|to date",
                    "Principal|to date", "Balance"});
  out.text("<tbody>\n");
  for (const YearEndLine& y : year_end_lines(loan, final)) {
    out.text("<tr><td>");
    out.whole(y.year);
    out.text("</td>");
    // The cells follow the order of year_end_amounts, which the headings after Year must match.
    // The schedule's table depends on schedule_amounts in the same way.
    for (double x : year_end_amounts(y)) amount_cell(out, x);
    out.text("</tr>\n");
  }
  out.text("</tbody></table>\n</section>\n");
}

void write_schedule_table(Output& out, const Loan& loan, int final,
                          const std::vector<ChartMark>& marks) {
  out.text("<section id=\"schedule\">\n<h2>Schedule</h2>\n<table>");
  heading_row(out, {"No.", "Due date", "Payment", "Interest", "Principal", "Interest|to date",
                    "Principal|to date", "Balance"});
  out.text("<tbody>\n");
  // Indexed by installment number, hence one element more than |final|, with element 0 unused. For
  // 360 installments it holds 361.
  std::vector<bool> changes(static_cast<std::size_t>(final) + 1, false);
  for (const ChartMark& m : marks) {
    // A mark outside the rows shown is dropped, as it would index past the vector. Two marks on
    // one installment give a single marked row.
    if (m.from >= 1 && m.from <= final) changes[static_cast<std::size_t>(m.from)] = true;
  }
  for (int i = 1; i <= final; ++i) {
    const Installment& r = loan.schedule.row(i);
    out.text(changes[static_cast<std::size_t>(i)] ? "<tr class=\"change\"><td>" : "<tr><td>");
    out.whole(i);
    out.text("</td><td>");
    out.date(r.due_year, r.due_month, r.due_day);
    out.text("</td>");
    for (double x : schedule_amounts(r)) amount_cell(out, x);
    out.text("</tr>\n");
    out.flush_if_full();
  }
  out.text("</tbody></table>\n</section>\n");
}
}  // namespace

std::string write_report(Output& out, const Loan& loan, const LoanFile& file,
                         const std::string& today) {
  LoanSummary summary;
  // Refused here, the report leaves |out| untouched.
  if (std::string why = summarise_loan(loan, file, summary); !why.empty()) return why;
  const LoanHeadline headline = loan_headline(loan);
  const int final = exported_final_installment(loan);
  out.text(
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
      "<meta charset=\"utf-8\"/>\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n");
  element(out, "title", "Mortgage schedule: " + headline.first);
  out.text("\n<style>");
  // The style sheet goes in unescaped, so it must stay free of less-than signs and ampersands for
  // the page to remain well-formed XML. Its page breaks rely on the section ids years and schedule
  // written further down.
  out.text(STYLE);
  out.text("</style>\n</head>\n<body>\n<header>\n<h1>Mortgage schedule</h1>\n");
  element(out, "p", headline.first, " class=\"lead\"");
  out.put('\n');
  element(out, "p", headline.second, " class=\"detail\"");
  out.text("\n</header>\n");
  write_terms(out, loan, file);
  write_summary(out, summary);
  out.text("<section id=\"chart\">\n<h2>Balance, interest and principal</h2>\n<figure>\n");
  // A refusal at this point leaves the unfinished page in |out|, so a caller must discard what was
  // written whenever the reason is not empty.
  if (std::string why = write_loan_chart(out, loan, file, ChartSize{}, false); !why.empty()) {
    return why;
  }
  out.text("</figure>\n</section>\n");
  write_year_table(out, loan, final);
  // The marks handed over here are the chart's own, so the rows ruled off in the table are the
  // installments the chart marks.
  write_schedule_table(out, loan, final, chart_marks(loan, file));
  out.text("<footer>");
  out.xml_text("Written by kestram8 on " + iso_from_terms(today) +
               ". Every amount is to the cent, as the program's exports give it.");
  out.text("</footer>\n</body>\n</html>\n");
  return {};
}

std::string write_report_file(const std::string& path, const Loan& loan, const LoanFile& file,
                              const std::string& today) {
  // The whole page is built in memory first. A refused report returns before the path is touched,
  // and a file already there stays as it was.
  Output out;
  if (std::string why = write_report(out, loan, file, today); !why.empty()) return why;
  return write_file_atomically(path, out.written());
}
