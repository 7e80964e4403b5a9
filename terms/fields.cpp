#include "terms/fields.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"
#include "shell/dates.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/state.h"
#include "terms/loan_terms.h"
#include "terms/terms_screen.h"

namespace {
// The largest mortgage amount, as the amount's prompt names it.
constexpr double LARGEST_AMOUNT = 9999999.99;

struct PromptLine {
  int row;
  std::string_view text;
};

struct FieldPrompt {
  std::string_view head;
  std::string_view tail;
  std::vector<PromptLine> lines;
};

const FieldPrompt& prompt_of(int n) {
  // Indexed by field number. Entry 0 and the two frequency fields are empty: field_prompt sends
  // those fields to frequency_list before it looks here. A new field needs its entry at the
  // matching position.
  static const std::array<FieldPrompt, FIELD_COUNT + 1> PROMPTS{{
      {},
      {"Mortgagor(s) NAME(S) now listed as ",
       ".",
       {{16, "You may type up to 45 characters in name(s)."}}},
      {"The Mortgage AMOUNT is now ",
       ".",
       {{16, "Mortgage Amounts up to 9999999.99 are permitted."}}},
      {"The Amortization Term is ",
       " years.",
       {{14, "Methods of entering Amortization TERM"},
        {16, "YYY.YY (e.g 4.5 for 4.5 years or 4 years 6 months)"},
        {18, "YYY,MM (e.g. 3,2 for 3 years 2 months or 3.125 yr)"},
        {20, "    or MMM* (e.g. 180* for 180 months (15 yr)     "}}},
      {"The NOMINAL Annual Interest Rate is set at ",
       " per-cent.",
       {{16, "Type the Annual Interest Rate as per-cent (e.g. 11.875)."}}},
      {},
      {},
      {"The LOAN (TRANSACTION) Date is now set to ",
       ".",
       {{16, "  Type any correction as MMDDYY or MM-DD-YYYY."}}},
      {"The FIRST PAYMENT Date is now set to ",
       ".",
       {{16, "  Type any correction as MMDDYY or MM-DD-YYYY."}}},
      {"The Lending Institution is listed as ",
       ".",
       {{16, "Type up to 45 characters of the Lender's name."}}},
  }};
  return PROMPTS.at(static_cast<std::size_t>(n));
}

bool is_frequency_field(int n) {
  return n == COMPOUNDS_PER_YEAR || n == PAYMENTS_PER_YEAR;
}

// The payments field reads the table with A and E exchanged.
FrequencyOrder letter_order(int n) {
  return n == PAYMENTS_PER_YEAR ? FrequencyOrder::payment_order : FrequencyOrder::stored;
}

// Letters offered by a frequency field: A to H for compounding, A to G for
// payments (a daily payment cannot be chosen).
int offered_rows(int n) {
  return n == COMPOUNDS_PER_YEAR ? FREQUENCY_COUNT : PAYABLE_COUNT;
}

// Centred on its own row, the columns before it written as blanks.
void message_on_row(int row, std::string_view text) {
  locate(row, 1);
  center_message(text);
}

void frequency_list(int n) {
  // Only rows 13 to 24 are cleared; the region is widened to row 25 afterwards, so that row keeps
  // what it shows.
  set_viewport(13, 24);
  set_colour(palette::normal);
  clear_viewport();
  set_viewport(13, 25);
  message_on_row(14, n == COMPOUNDS_PER_YEAR
                         ? "Select the number of YEARLY Interest Compounds from A to H only"
                         : "Select the number of YEARLY Payments from A to G only");
  // Compared as a number, not as text, so the spelling of the stored count does not matter. A
  // count that matches no offered row leaves the list without a Now mark.
  const double now = text_value(loan_terms.field(n).text);
  for (int k = 1; k <= offered_rows(n); ++k) {
    const FrequencyEntry& entry = frequency_table.row(k, letter_order(n));
    const int row = k + 15;
    if (entry.count == now) {
      locate(row, 14);
      set_colour(palette::entry);
      print_text(" Now > ");
    }
    locate(row, 22);
    set_colour(palette::normal);
    // The letter in brackets takes 3 columns, and dots and name fill the other 37, so names end in
    // the same column. A name of 7 characters gets 30 dots; one longer than 37 gets none.
    const int dots = 40 - static_cast<int>(entry.name.size()) - 3;
    print_text("[" + std::string(1, static_cast<char>('A' + k - 1)) + "]" +
               std::string(dots > 0 ? dots : 0, '.') + std::string(entry.name));
  }
}

// The common rule: an entry replaces the text only when ENTER ended it and
// something was typed.
bool entry_taken(const LineInput& input) {
  return input.nav_request == nav::none && !input.is_keep_signal();
}

// number_text puts a blank before a number that is not negative; the stored count goes without it,
// so 12 becomes "12" and not " 12".
std::string count_text(double count) {
  std::string s = number_text(count);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

FieldResult refuse(std::string_view reason) {
  beep();
  return {FieldOutcome::refused, std::string(reason)};
}

std::string_view frequency_reason(int n) {
  return n == COMPOUNDS_PER_YEAR ? "Press a letter from A to H; ENTER keeps the one marked Now."
                                 : "Press a letter from A to G; ENTER keeps the one marked Now.";
}

FieldResult accept_frequency(int n, const LineInput& input) {
  const std::string& key = input.last_key;
  // ENTER, Up, Down and End keep the text; the walk follows nav_request.
  const bool keep = key == key::ENTER || key == key::UP || key == key::DOWN || key == key::END;
  if (!keep) {
    const std::string letter = upper_case(key);
    // "c" becomes "C" and row 3. A key text that is not one character long gives 0, and a digit
    // gives a negative number, so both fail the range test below.
    const int k = letter.size() == 1 ? letter[0] - 'A' + 1 : 0;
    if (k < 1 || k > offered_rows(n)) return refuse(frequency_reason(n));
    loan_terms.field(n).text = count_text(frequency_table.row(k, letter_order(n)).count);
  }
  return {};
}

// Years as typed (YYY.YY), years and months (YYY,MM) or months (MMM*).
FieldEntry term_from_entry(std::string entry) {
  // Reading stops at the first character that is no part of a number: "3,2" gives 3 here, and
  // "180*" gives 180, which is still a count of months. That is why the 50-year test leaves out
  // entries with a star.
  float years = static_cast<float>(text_value(entry));
  const bool months = entry.find('*') != std::string::npos;
  const auto comma = entry.find(',');
  if (years > 50 && !months) return {{}, "The term must be 50 years or less."};
  // Months and a comma together have no reading.
  if (months && comma != std::string::npos) {
    return {{}, "Type the term one way: years (4.5), years,months (3,2) or months (180*)."};
  }
  // The months are worked in single precision, like the years.
  if (months) {
    // 180* becomes 180 / 12 = 15 years. The entry is rewritten through number_text, while a plain
    // entry such as 4.5 is returned just as typed.
    years = static_cast<float>(text_value(entry)) / 12.0f;
    entry = number_text(years);
  } else if (comma != std::string::npos) {
    const float extra_months =
        static_cast<float>(text_value(std::string_view(entry).substr(comma + 1)));
    // For 3,2 this is 3 + 2 / 12, stored as 3.166667 after rounding to 7 significant digits.
    years = years + extra_months / 12.0f;
    entry = number_text(years);
  }
  return {entry, {}};
}

FieldResult accept_term(const LineInput& input) {
  // The limit is tested whichever key ended the entry.
  const FieldEntry term = term_from_entry(input.entry_text);
  if (!term.reason.empty()) return refuse(term.reason);
  if (entry_taken(input)) loan_terms.term_years() = term.text;
  return {};
}

// Clears the bars, blinks the message and waits for ENTER, the reason
// standing on the refusal row the while; the date keeps the text it had.
FieldResult wrong_date(const std::string& reason) {
  set_viewport(13, 25);
  set_colour(palette::normal);
  for (int row = 23; row <= 25; ++row) {
    locate(row, 1);
    print_text(shell.blank_line);
  }
  locate(20, 25);
  set_colour(palette::warning);
  print_text(" WRONG DATE -- press ENTER ");
  set_colour(palette::normal);
  beep();
  // Every key takes a note away; the message stays until ENTER, and so
  // does the reason.
  do {
    show_refusal_note(TERMS_REFUSAL_ROW, reason);
  } while (line_input({InputKind::one_key}).last_key != key::ENTER);
  return {FieldOutcome::wrong_date, reason};
}

FieldResult accept_date(int n, const LineInput& input) {
  if (!entry_taken(input)) return {};
  const DateEntry date = read_date_entry(input.entry_text);
  if (!date.date) {
    const FieldResult result = wrong_date(date.reason);
    loan_terms.field(n).text = terms_state.previous_text;
    return result;
  }
  loan_terms.field(n).text = *date.date;
  return {};
}

// A comma would end the amount's reading there (85,000 reads as 85), and an
// amount beyond the largest the prompt names overflows every figure's field.
std::string_view amount_refusal(std::string_view entry) {
  if (entry.find(',') != std::string_view::npos) {
    return "Type the amount without separators: 85000, not 85,000.";
  }
  if (text_value(entry) > LARGEST_AMOUNT) return "The mortgage amount must be 9999999.99 or less.";
  return {};
}

FieldResult accept_amount(const LineInput& input) {
  TermsField& field = loan_terms.field(LOAN_AMOUNT);
  if (entry_taken(input)) {
    const std::string_view why = amount_refusal(input.entry_text);
    if (!why.empty()) return refuse(why);
    field.text = input.entry_text;
  }
  // Reached for a kept amount too, so the field holds normalised text whichever key ended the
  // entry. A refusal returns earlier and leaves the field untouched.
  field.text = normalise_amount_text(field.text);
  return {};
}

// Characters from, len of them, as far as the text reaches.
std::string_view part(std::string_view s, std::size_t from, std::size_t len) {
  // substr throws when its start lies beyond the end, so an entry too short for a part yields an
  // empty one instead.
  return from < s.size() ? s.substr(from, len) : std::string_view();
}

int whole_value(std::string_view s) {
  return static_cast<int>(whole_number(text_value(s)));
}

}  // namespace

LineRequest field_request(int n) {
  const int limit = loan_terms.field(n).entry_limit;
  const bool numeric = limit < 0;
  // A limit of -10 asks for a number of up to 10 characters and 45 for text of up to 45; 0 is
  // raised to 1 and so takes a single key.
  const int length = std::max(std::abs(limit), 1);
  if (length == 1) return {numeric ? InputKind::one_number_key : InputKind::one_key};
  return {numeric ? InputKind::number : InputKind::text, length};
}

void field_prompt(int n) {
  if (is_frequency_field(n)) {
    frequency_list(n);
    return;
  }
  const FieldPrompt& p = prompt_of(n);
  field_prompt_header(p.head, p.tail);
  for (const PromptLine& line : p.lines) {
    // The term's methods title stands alone on the header's row.
    if (line.row == 14) {
      locate(14, 1);
      print_text(shell.blank_line);
    }
    message_on_row(line.row, line.text);
  }
}

FieldResult accept_field(int n, const LineInput& input) {
  switch (n) {
    case COMPOUNDS_PER_YEAR:
    case PAYMENTS_PER_YEAR:
      return accept_frequency(n, input);
    case TERM_YEARS:
      return accept_term(input);
    case LOAN_DATE:
    case FIRST_PAYMENT_DATE:
      return accept_date(n, input);
    case LOAN_AMOUNT:
      return accept_amount(input);
    default:
      break;
  }
  // The remaining fields, the two names and the interest rate, are stored exactly as typed.
  if (entry_taken(input)) loan_terms.field(n).text = input.entry_text;
  return {};
}

DateEntry read_date_entry(std::string_view entry) {
  const std::string typed(entry);
  const auto wrong = [&](const std::string& shown, const std::string& why) {
    return DateEntry{std::nullopt, shown + ": " + why};
  };
  const std::string form = "type the date as MMDDYY or MM-DD-YYYY.";
  std::string date(entry);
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
  // Tested against the same request the prompt would use, before the field's own rule, so that a
  // text too long or of the wrong kind for typing is not stored by this route.
  if (entry.empty() || !entry_typeable(field_request(n), entry)) {
    return {{}, "the terms screen cannot take this text"};
  }
  switch (n) {
    case TERM_YEARS:
      return term_from_entry(std::string(entry));
    case LOAN_DATE:
    case FIRST_PAYMENT_DATE: {
      const std::optional<std::string> date = date_from_entry(entry);
      if (!date) return {{}, "WRONG DATE"};
      return {*date, {}};
    }
    case LOAN_AMOUNT: {
      const std::string_view why = amount_refusal(entry);
      if (!why.empty()) return {{}, why};
      // Normalised as in accept_amount, so an amount from a file is stored in the same form as a
      // typed one.
      return {normalise_amount_text(std::string(entry)), {}};
    }
    default:
      return {std::string(entry), {}};
  }
}
