#include "terms/summary.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "shell/numbers.h"
#include "shell/palette.h"
#include "shell/picture.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"

namespace {
constexpr int BOX_LEFT = 45;
constexpr int BOX_RIGHT = 78;
constexpr std::size_t BOX_WIDTH = BOX_RIGHT - BOX_LEFT + 1;

// The value under the picture. When it would not leave |room| columns free it
// is shown after the "%" in exponent form, so the box keeps its width and the
// number is never cut.
std::string fitted_figure(std::string_view picture, double value, std::size_t room) {
  std::string text = format_picture(picture, {value});
  if (text.size() <= room) return text;
  const auto first = picture.find('#');
  const auto last = picture.rfind('#');
  char exponent_form[32];
  std::snprintf(exponent_form, sizeof exponent_form, "%%%.6E", value);
  return std::string(picture.substr(0, first)) + exponent_form +
         std::string(picture.substr(last + 1));
}

std::size_t room_beside(std::size_t used) {
  return used < BOX_WIDTH ? BOX_WIDTH - used : 0;
}

// A figure without value (no payment can be worked out, or the arithmetic
// overflowed) is shown as 0.
double shown(double figure, bool has_value) {
  return has_value && std::isfinite(figure) ? figure : 0;
}

// One line of the box from column 45, blanked through column 78.
void box_line(int row, const std::string& text) {
  locate(row, BOX_LEFT);
  print_text(std::string_view(text).substr(0, BOX_WIDTH));
  clear_to_col78();
}

// The count as a whole number in a list: a blank, the digits, a blank.
std::string count_in_list(float count) {
  const long whole = whole_number(shown(count, true));
  return (whole < 0 ? "" : " ") + std::to_string(whole) + " ";
}
}  // namespace

void clear_to_col78() {
  const int blanks = BOX_RIGHT + 1 - cursor_col();
  if (blanks > 0 && !screen().move_pending()) print_text(std::string(blanks, ' '));
}

void show_current_terms() {
  derive_loan_figures(loan_terms);
  const LoanTerms& t = loan_terms;
  const bool has_value = loan_figures_valid(t);
  set_colour(palette::normal);
  box_line(4, "  /------ Current Terms -------\\");
  box_line(5, " " + count_in_list(t.payment_count) + "payments");

  const double payment = shown(t.regular_payment, has_value);
  const std::string& word = t.payment_word;
  box_line(6, " " + fitted_figure(payment_picture(payment), payment, room_beside(1 + word.size())) +
                  word);

  std::string rate_word = word;
  if (rate_word.find("nnual") != std::string::npos) rate_word.resize(rate_word.size() - 2);
  const std::string lead = "  " + rate_word;
  box_line(7, lead + fitted_figure(" rate ##.######% ", shown(t.periodic_rate * 100, true),
                                   room_beside(lead.size())));
  box_line(8, "  " + t.compounding_word + " interest compounds");
}
