/*
 * Turns what was typed for a field of the loan terms into the text to keep, or into a reason for
 * refusing it. field_from_entry first holds the text to what the field's prompt would take, then
 * hands it to the rule for a term, date or amount; other fields keep it as it stands. The rules
 * read numbers with text_value, which stops at the first character that does not fit, so
 * separators must be looked for separately.
 */
#include "terms/field_rules.h"

#include <algorithm>
#include <cstdlib>

#include "shell/dates.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/loan_terms.h"

namespace {
// The largest mortgage amount, as the amount's prompt names it.
constexpr double LARGEST_AMOUNT = 9999999.99;

// Characters from, len of them, as far as the text reaches.
std::string_view part(std::string_view s, std::size_t from, std::size_t len) {
  // substr throws when it starts past the end, so a short entry gives an empty part instead.
  return from < s.size() ? s.substr(from, len) : std::string_view();
}

// A part that does not start as a number gives 0, which the date's range tests then refuse.
int whole_value(std::string_view s) {
  return static_cast<int>(whole_number(text_value(s)));
}
}  // namespace

// The sign of limit chooses the kind and its size the length: -12 is a number of up to 12
// characters, 12 a text, -1 a single number key. 0 is treated as 1.
LineRequest entry_request(int limit) {
  const bool numeric = limit < 0;
  const int length = std::max(std::abs(limit), 1);
  if (length == 1) return {numeric ? InputKind::one_number_key : InputKind::one_key};
  return {numeric ? InputKind::number : InputKind::text, length};
}

LineRequest field_request(int n) {
  return entry_request(field_form(n).entry_limit);
}

// Plain years are kept as typed, while the other forms are rewritten as years by number_text, with
// its leading blank: "180*" becomes " 15" and "3,2" becomes " 3.166667".
FieldEntry term_from_entry(std::string entry) {
  float years = static_cast<float>(text_value(entry));
  const bool months = entry.find('*') != std::string::npos;
  const auto comma = entry.find(',');
  // Months are excepted because the figure is not yet divided by 12: "180*" would be refused as
  // 180 years.
  if (years > 50 && !months) return {{}, "The term must be 50 years or less."};
  // Months and a comma together have no reading.
  if (months && comma != std::string::npos) {
    return {{}, "Type the term one way: years (4.5), years,months (3,2) or months (180*)."};
  }
  // The months are worked in single precision, like the years.
  if (months) {
    years = static_cast<float>(text_value(entry)) / 12.0f;
    entry = number_text(years);
  } else if (comma != std::string::npos) {
    const float extra_months =
        static_cast<float>(text_value(std::string_view(entry).substr(comma + 1)));
    years = years + extra_months / 12.0f;
    entry = number_text(years);
  }
  return {entry, {}};
}

std::string_view amount_refusal(std::string_view entry) {
  // Looked for before the size, since text_value reads "85,000" as 85 and would let it pass.
  if (entry.find(',') != std::string_view::npos) {
    return "Type the amount without separators: 85000, not 85,000.";
  }
  if (text_value(entry) > LARGEST_AMOUNT) return "The mortgage amount must be 9999999.99 or less.";
  return {};
}

// The checks run from shape to month, year and day, and the first that fails gives the reason.
DateEntry read_date_entry(std::string_view entry) {
  const std::string typed(entry);
  const auto wrong = [&](const std::string& shown, const std::string& why) {
    return DateEntry{std::nullopt, shown + ": " + why};
  };
  const std::string form = "type the date as MMDDYY or MM-DD-YYYY.";
  std::string date(entry);
  // Ten characters are taken as they stand; other lengths are rebuilt as MM-DD-YYYY. "070495" has
  // its day at index 2 and "07-04-95" at index 3, past the dash, and both become 07-04-1995.
  if (entry.size() != 10) {
    const std::size_t size = entry.size();
    std::string_view day = part(entry, 2, 2);
    std::string year = std::string(size >= 4 ? entry.substr(size - 4) : entry);
    if (size == 6 || size == 8) year = "19" + std::string(entry.substr(size - 2));
    if (size == 8) day = part(entry, 3, 2);
    date = std::string(part(entry, 0, 2)) + "-" + std::string(day) + "-" + year;
  }
  // The reason names the date as it was read (a two-digit year in the
  // 1900s), once the entry has a date's shape.
  if (date.size() != 10 || date[2] != '-' || date[5] != '-') return wrong(typed, form);
  const int month = whole_value(part(date, 0, 2));
  const int day = whole_value(part(date, 3, 2));
  const int year = whole_value(part(date, 6, 4));
  if (month < 1 || month > 12) return wrong(date, "type a month from 01 to 12.");
  if (year < 1) return wrong(date, "type a year from 0001 on.");
  // The length depends on month and year, so both are known to be in range before it is asked for
  // and before the day is judged.
  const int days = month_length(month, year);
  const std::string month_year = month_name(month) + " " + std::to_string(year);
  if (day > days) return wrong(date, month_year + " has " + std::to_string(days) + " days.");
  if (day < 1) return wrong(date, "type a day from 01 to " + std::to_string(days) + ".");
  // A text that reads as no number at all is no date, whatever its shape.
  if (text_value(entry) == 0) return wrong(typed, form);
  return {date, {}};
}

std::optional<std::string> date_from_entry(std::string_view entry) {
  return read_date_entry(entry).date;
}

FieldEntry field_from_entry(int n, std::string_view entry) {
  // An empty text is refused here, so the rules below have at least one character to read.
  if (entry.empty() || !entry_typeable(field_request(n), entry)) {
    return {{}, "the terms screen cannot take this text"};
  }
  switch (n) {
    case TERM_YEARS:
      return term_from_entry(std::string(entry));
    case LOAN_DATE:
    case FIRST_PAYMENT_DATE: {
      const std::optional<std::string> date = date_from_entry(entry);
      // The detailed reason from read_date_entry is dropped by date_from_entry; only this short
      // one is given.
      if (!date) return {{}, "WRONG DATE"};
      return {*date, {}};
    }
    case LOAN_AMOUNT: {
      const std::string_view why = amount_refusal(entry);
      if (!why.empty()) return {{}, why};
      // Normalised only once accepted: "85000" is kept as "85000.00".
      return {normalise_amount_text(std::string(entry)), {}};
    }
    default:
      return {std::string(entry), {}};
  }
}
