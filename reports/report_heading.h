// The pieces both printed reports share: the printer set-up dialogue, the
// nine-line heading of every page and the centred printer line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Loan;

// 29 blanks before every line body in 132-column mode: it stands in columns
// 30 to 109, and centred lines are centred on column 70.
inline constexpr int WIDE_BODY_COLUMN = 30;

// The most lines the heading gives the rate changes in force, so that a
// page keeps room for its installments.
inline constexpr int MOST_RATE_CHANGE_LINES = 12;

// The schedule's heading (option P) or the year-end summaries' (option S).
enum class ReportVariant { schedule, year_end };

// tab_to the centred column (plus 30 when wide) and print s as a whole line.
void center_printer_line(std::string_view s);
// The heading block of |loan| for a page whose first installment is |first|;
// adds 1 to page_number and 10 to line_count, and 1 for each line of the
// rate changes in force (heading_rate_change_lines) under its fifth line.
// Its last line stays open.
void print_report_heading(const Loan& loan, int first, ReportVariant variant);
// Confirm or change 80/132 columns; returns on ENTER. ESC enters the menu.
void printer_setup();
// The set-up's answer without its screen: a printer that has no width yet
// is set to 80 columns, then to |columns| (80 or 132) when that differs, as
// A at the set-up does.
void set_up_printer_width(int columns);

// After a print job, the main menu names where it went on its blank row:
// |lead| and the printer's path (cut at its front to fit the row). Nothing
// when the printer cannot say.
void tell_where_printed(std::string_view lead);
inline constexpr std::string_view PRINTED_TO = "Printed to ";

// At the start of a line body: column 30 in 132-column mode.
void printer_body_start();

// The texts of the heading lines, from the loan's fields (the amount's is
// normalise_amount_text).
std::string heading_term_text(std::string s);
std::string heading_rate_text(double periodic_rate);
std::string heading_payment_text(const std::string& payment_text);
std::string heading_compounding_text(double compound_count);
// The lines under line 5 for the rate changes in force, one for each
// ("from installment 61: 6.250% (recast), payments of 742.18"); beyond
// MOST_RATE_CHANGE_LINES, the last line says how many more there are.
// None without a change: the heading stays as it always was.
std::vector<std::string> heading_rate_change_lines(const Loan& loan);
// Lines 1 to 5 of the heading of |loan|; the schedule variant carries the
// count note.
std::string heading_line(const Loan& loan, int n, bool schedule_variant, int final_installment);
