#include "files/loan_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/balloon_payments.h"
#include "engine/calculation.h"
#include "engine/rate_change.h"
#include "engine/recalculate_range.h"
#include "engine/schedule.h"
#include "files/file_guard.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/field_rules.h"
#include "terms/frequencies.h"
#include "terms/loan_figures.h"

namespace {
using json = nlohmann::ordered_json;

// The file's name of each terms field that is kept as the user's text.
struct TextField {
  int n;
  const char* key;
};
constexpr TextField TEXT_FIELDS[] = {
    {BORROWER_NAMES, "borrower"}, {LOAN_AMOUNT, "amount"}, {TERM_YEARS, "term"},
    {NOMINAL_RATE, "rate"},       {LENDER_NAME, "lender"},
};
constexpr TextField FREQUENCY_FIELDS[] = {
    {COMPOUNDS_PER_YEAR, "compounding"},
    {PAYMENTS_PER_YEAR, "payments"},
};
constexpr TextField DATE_FIELDS[] = {
    {LOAN_DATE, "loan_date"},
    {FIRST_PAYMENT_DATE, "first_payment_date"},
};

// A figure the program holds as a double, kept as the shortest text that
// reads back as the same double: no rounding ever touches it.
std::string figure_text(double x) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

// |x| as printf writes it in the C locale ("%.2f" is fixed with 2, "%g"
// general with 6), whatever locale the program using it has set: a comma
// never stands for the point. Empty when it would take more than 64
// characters, which no prompt takes.
std::string c_locale_text(double x, std::chars_format format, int precision) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::optional<double> figure_value(std::string_view text) {
  double x = 0;
  const char* first = text.data();
  if (!text.empty() && text.front() == '+') ++first;
  const auto [end, ec] = std::from_chars(first, text.data() + text.size(), x);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(x)) {
    return std::nullopt;
  }
  return x;
}

// A figure typed at a prompt as the file keeps it, read as the prompt reads
// it: the shortest text of the figure (what this program writes, and wrote
// before it wrote the prompt's own text: "1e-06"), where the prompt could
// have typed that figure; or else a text the prompt takes typed, read as the
// prompt reads it (text_value, which stops at an exponent). Nothing when it
// is neither.
std::optional<double> prompt_figure(const std::string& text, const LineRequest& prompt) {
  if (const std::optional<double> x = figure_value(text);
      x && figure_text(*x) == text && prompt_text(*x, prompt)) {
    return x;
  }
  if (entry_typeable(prompt, text)) return text_value(text);
  return std::nullopt;
}

std::string count_text(double count) {
  return std::to_string(static_cast<long>(count));
}

// Whether the characters of |s| at |at| are all digits.
bool digits_at(std::string_view s, std::initializer_list<std::size_t> at) {
  for (std::size_t i : at) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

bool iso_form(std::string_view s) {
  return s.size() == 10 && s[4] == '-' && s[7] == '-' && digits_at(s, {0, 1, 2, 3, 5, 6, 8, 9});
}

// MM-DD-YYYY in digits, as the terms screen keeps most dates.
bool screen_form_in_digits(std::string_view s) {
  return s.size() == 10 && s[2] == '-' && s[5] == '-' && digits_at(s, {0, 1, 3, 4, 6, 7, 8, 9});
}

// A date as the file keeps it: ISO 8601 where the terms screen keeps it in
// digits; any other text the screen keeps (a blank or a sign where a digit
// would stand: " 1-31-2027", "01-31-+131") as the screen's own text, which it
// would take typed again, so that the date opens as it was.
std::string file_date(const std::string& date) {
  if (!screen_form_in_digits(date)) return date;
  return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
}

// The terms screen's text of a date in the file; nothing when it is neither
// ISO 8601 nor a screen's text that ISO cannot write.
std::optional<std::string> stored_date(const std::string& text) {
  if (iso_form(text)) return text.substr(5, 2) + "-" + text.substr(8, 2) + "-" + text.substr(0, 4);
  if (text.size() == 10 && text[2] == '-' && text[5] == '-' && !screen_form_in_digits(text)) {
    return text;
  }
  return std::nullopt;
}

// Why a read stopped: the field's path in the file and the reason.
struct Refused {
  std::string field;
  std::string reason;
};

const json& member(const json& object, const std::string& path, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) throw Refused{path + key, "missing"};
  return *it;
}

// A key of the file as a message names it: as it stands when it is a plain
// word, else as its JSON text ("", or one with a control character, which a
// terminal showing the message would obey), so that every refusal names a
// field and shows only what it says.
std::string key_name(const std::string& key) {
  const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
  return plain ? key : json(key).dump(-1, ' ', true);
}

// Whether |key| names one of the terms fields.
bool terms_key(std::string_view key) {
  for (int n = 1; n <= FIELD_COUNT; ++n) {
    if (loan_file_key(n) == key) return true;
  }
  return false;
}

// Every key of |object| is one the program reads there: |known|, or a terms
// field's where |with_terms|. Nothing in a file is dropped unread.
void only_known_keys(const json& object, const std::string& path, bool with_terms,
                     std::span<const std::string_view> known = {}) {
  for (const auto& [key, value] : object.items()) {
    if (with_terms && terms_key(key)) continue;
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      throw Refused{path + key_name(key), "unknown key"};
    }
  }
}

std::string text_of(const json& object, const std::string& path, const char* key) {
  const json& value = member(object, path, key);
  if (!value.is_string()) throw Refused{path + key, "not a text"};
  return value.get<std::string>();
}

long whole_of(const json& object, const std::string& path, const char* key) {
  const json& value = member(object, path, key);
  if (!value.is_number_integer()) throw Refused{path + key, "not a whole number"};
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(LONG_MAX) ? LONG_MAX : static_cast<long>(u);
  }
  return value.get<long>();
}

// The figure typed at |prompt| that |key| keeps.
double figure_of(const json& object, const std::string& path, const char* key,
                 const LineRequest& prompt) {
  const std::string text = text_of(object, path, key);
  const std::optional<double> x = prompt_figure(text, prompt);
  if (!x) {
    throw Refused{path + key, prompt_refusal(prompt)};
  }
  return *x;
}

std::optional<double> first_cost_of(const json& object, const std::string& path) {
  if (!object.contains("first_cost")) return std::nullopt;
  return figure_of(object, path, "first_cost", FIRST_COST_ENTRY);
}

// A whole number outside int reads as -1, which every check refuses.
int int_of(const json& object, const std::string& path, const char* key) {
  const long n = whole_of(object, path, key);
  return n < INT_MIN || n > INT_MAX ? -1 : static_cast<int>(n);
}

const FrequencyEntry* frequency_named(std::string_view name) {
  for (const FrequencyEntry& f : FREQUENCIES) {
    if (f.payment_word == name) return &f;
  }
  return nullptr;
}

// A term typed in months (38*) or in years and months (3,2) is kept as its
// figure in years (" 3.166667"), which months can take beyond 50 years.
bool term_figure_text(const std::string& text) {
  std::string_view digits = text;
  if (digits.starts_with(' ')) digits.remove_prefix(1);
  float years = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), years);
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  // No term typed in the field's characters reaches ten million years: the
  // longest count of months ("9999999*") is 833333 years.
  const double largest = std::pow(10.0, field_form(TERM_YEARS).entry_limit - 1);
  return std::fabs(years) < largest && number_text(years) == text;
}

// An amount is kept with its two decimals: "4000" as "4000.00", "-4000.5" as
// "-4000.50".
bool amount_with_decimals_added(const std::string& text) {
  for (std::string_view added : {".00", "0"}) {
    if (text.size() <= added.size() || !text.ends_with(added)) continue;
    const FieldEntry entry =
        field_from_entry(LOAN_AMOUNT, text.substr(0, text.size() - added.size()));
    if (entry.reason.empty() && entry.text == text) return true;
  }
  return false;
}

// The terms screen keeps some entries longer than the field takes them
// typed, or beyond the limit it checks as they are typed: such a text is the
// screen's own text of an entry it took, and is kept as it stands.
bool kept_form_of_an_entry(int n, const std::string& text) {
  if (n == TERM_YEARS) return term_figure_text(text);
  if (n == LOAN_AMOUNT) return amount_with_decimals_added(text);
  return false;
}

// The terms fields of |object|, each checked as the terms screen would;
// |path| names where they stand in the file.
TermsTexts terms_of(const json& object, const std::string& path) {
  TermsTexts texts{};
  for (const TextField& f : TEXT_FIELDS) {
    const std::string text = text_of(object, path, f.key);
    FieldEntry entry = field_from_entry(f.n, text);
    if (!entry.reason.empty() && kept_form_of_an_entry(f.n, text)) entry = {text, {}};
    if (!entry.reason.empty()) throw Refused{path + f.key, std::string(entry.reason)};
    texts[static_cast<std::size_t>(f.n)] = entry.text;
  }
  for (const TextField& f : FREQUENCY_FIELDS) {
    const FrequencyEntry* row = frequency_named(text_of(object, path, f.key));
    if (row == nullptr) throw Refused{path + f.key, "no such frequency"};
    if (f.n == PAYMENTS_PER_YEAR && !row->payable) {
      throw Refused{path + f.key, "the payments list does not offer it"};
    }
    texts[static_cast<std::size_t>(f.n)] = count_text(row->count);
  }
  for (const TextField& f : DATE_FIELDS) {
    const std::optional<std::string> date = stored_date(text_of(object, path, f.key));
    if (!date) throw Refused{path + f.key, "not a date as YYYY-MM-DD"};
    const FieldEntry entry = field_from_entry(f.n, *date);
    if (!entry.reason.empty()) throw Refused{path + f.key, "no such date"};
    texts[static_cast<std::size_t>(f.n)] = entry.text;
  }
  return texts;
}

// A run's own terms, kept when they differ from the ones in force before it.
std::optional<TermsTexts> run_terms_of(const json& object, const std::string& path) {
  const auto it = object.find("terms");
  if (it == object.end()) return std::nullopt;
  if (!it->is_object()) throw Refused{path + "terms", "not an object"};
  only_known_keys(*it, path + "terms.", true);
  return terms_of(*it, path + "terms.");
}

// Whether the terms screen, given |entry| for the term, stores |stored|.
bool stores_term(const std::string& entry, const std::string& stored) {
  const FieldEntry e = field_from_entry(TERM_YEARS, entry);
  return e.reason.empty() && e.text == stored;
}

// The term as the file keeps it: the text the terms screen stores, or, where
// that is no entry the screen takes (years and months, or months, are stored
// as years, up to a blank and seven digits), an entry that stores the very
// same text: years and months ("3,2"), else months ("38*"), in whole months
// or to a hundredth of one.
std::string term_entry(const std::string& stored) {
  if (stores_term(stored, stored)) return stored;
  const double months = text_value(stored) * 12;
  for (const double scale : {1.0, 10.0, 100.0}) {
    const double m = std::round(months * scale) / scale;
    if (!(m > 0)) break;
    const double years = std::floor(m / 12);
    const std::string years_months = c_locale_text(years, std::chars_format::fixed, 0) + "," +
                                     c_locale_text(m - years * 12, std::chars_format::general, 6);
    const std::string only_months = c_locale_text(m, std::chars_format::general, 6) + "*";
    for (const std::string& entry : {years_months, only_months}) {
      if (stores_term(entry, stored)) return entry;
    }
  }
  return stored;
}

// A calculation after the first, kept among the reworks while the rows after
// its last installment still hold what the runs before it made.
constexpr std::string_view CALCULATION = "calculation";

// A calculation's count, corrected first cost and the length given back
// after it.
RecordedRun calculation_of(const json& object, const std::string& path) {
  RecordedRun run;
  run.count = int_of(object, path, "count");
  run.first_cost = first_cost_of(object, path);
  if (object.contains("length")) run.length = whole_of(object, path, "length");
  return run;
}

// The keys each object of the file holds, beside the terms fields'. The
// last of a loan's, its id, only a batch line holds.
constexpr std::string_view LOAN_KEYS[] = {"format",  "version", "calculation",
                                          "reworks", "length",  "id"};
constexpr std::string_view CALCULATION_KEYS[] = {"count", "first_cost", "length", "terms"};
constexpr std::string_view R_KEYS[] = {"option",     "amount", "start",
                                       "first_cost", "length", "terms"};
constexpr std::string_view B_KEYS[] = {"option", "installment", "amount",
                                       "entry",  "length",      "terms"};
constexpr std::string_view RATE_KEYS[] = {"option", "start", "rate", "payment", "length", "terms"};
constexpr std::string_view CALCULATION_AGAIN_KEYS[] = {"option", "count", "first_cost", "length",
                                                       "terms"};

// A rate change among the reworks.
constexpr std::string_view RATE_OPTION = "rate";

// The keys a rework of |option| holds; an option no screen has is refused.
std::span<const std::string_view> keys_of_option(const std::string& option,
                                                 const std::string& path) {
  if (option == "R") return R_KEYS;
  if (option == "B") return B_KEYS;
  if (option == RATE_OPTION) return RATE_KEYS;
  if (option == CALCULATION) return CALCULATION_AGAIN_KEYS;
  throw Refused{path + "option", "unknown option " + json(option).dump(-1, ' ', true) +
                                     ": not R, B, " + std::string(RATE_OPTION) + " or " +
                                     std::string(CALCULATION)};
}

// A figure typed at |prompt| as the file keeps it: a text the prompt takes
// for it. Every figure the runs record was typed; one that was not (no
// prompt gives it) is kept as its shortest text, which the reader refuses.
std::string typed_text(double x, const LineRequest& prompt) {
  return prompt_text(x, prompt).value_or(figure_text(x));
}

void write_terms(json& object, const TermsTexts& texts) {
  const auto text = [&](int n) { return texts[static_cast<std::size_t>(n)]; };
  object["borrower"] = text(BORROWER_NAMES);
  object["amount"] = text(LOAN_AMOUNT);
  object["term"] = term_entry(text(TERM_YEARS));
  object["rate"] = text(NOMINAL_RATE);
  for (const TextField& f : FREQUENCY_FIELDS) {
    object[f.key] = payment_frequency(text_value(text(f.n))).payment_word;
  }
  for (const TextField& f : DATE_FIELDS) object[f.key] = file_date(text(f.n));
  object["lender"] = text(LENDER_NAME);
}

// A rate change's installment, its rate as the terms' rate field takes it
// typed, and whether the payment is recast or kept.
RateChange rate_change_of(const json& object, const std::string& path) {
  RateChange change;
  change.start = int_of(object, path, "start");
  change.rate = text_of(object, path, "rate");
  if (const LineRequest prompt = field_request(NOMINAL_RATE);
      change.rate.empty() || !entry_typeable(prompt, change.rate)) {
    throw Refused{path + "rate", prompt_refusal(prompt)};
  }
  const std::string payment = text_of(object, path, "payment");
  if (payment != "recast" && payment != "kept") {
    throw Refused{path + "payment", "not recast or kept"};
  }
  change.recast = payment == "recast";
  return change;
}

LoanFile parse(const json& doc, bool batch_line) {
  if (!doc.is_object()) throw Refused{"", "not a JSON object"};
  if (text_of(doc, "", "format") != LOAN_FILE_FORMAT) {
    throw Refused{"format", "not \"" + std::string(LOAN_FILE_FORMAT) + "\""};
  }
  if (whole_of(doc, "", "version") != LOAN_FILE_VERSION) {
    throw Refused{"version", "version " + member(doc, "", "version").dump() +
                                 " is unknown to this program, which reads version " +
                                 std::to_string(LOAN_FILE_VERSION)};
  }
  // A batch line may lead with its id.
  const std::span<const std::string_view> keys(LOAN_KEYS);
  only_known_keys(doc, "", true, batch_line ? keys : keys.first(keys.size() - 1));
  LoanFile loan;
  loan.texts = terms_of(doc, "");
  if (const auto it = doc.find("calculation"); it != doc.end() && !it->is_null()) {
    if (!it->is_object()) throw Refused{"calculation", "not an object"};
    only_known_keys(*it, "calculation.", false, CALCULATION_KEYS);
    RecordedRun run = calculation_of(*it, "calculation.");
    // The first calculation always keeps the terms it worked from.
    run.terms = run_terms_of(*it, "calculation.").value_or(loan.texts);
    loan.runs.push_back(run);
  }
  if (const auto it = doc.find("reworks"); it != doc.end()) {
    if (!it->is_array()) throw Refused{"reworks", "not a list"};
    if (!it->empty() && loan.runs.empty()) {
      throw Refused{"reworks", "there is no calculation to rework"};
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& r = (*it)[i];
      const std::string path = "reworks[" + std::to_string(i + 1) + "].";
      if (!r.is_object()) throw Refused{path.substr(0, path.size() - 1), "not an object"};
      const std::string option = text_of(r, path, "option");
      only_known_keys(r, path, false, keys_of_option(option, path));
      RecordedRun run;
      if (option == CALCULATION) {
        run = calculation_of(r, path);
      } else {
        run.length = whole_of(r, path, "length");
      }
      run.terms = run_terms_of(r, path);
      if (option == "R") {
        run.kind = RecordedRun::Kind::alternate_amount;
        run.alternate_amount = figure_of(r, path, "amount", ALTERNATE_ENTRY);
        if (!alternate_accepted(upper_case(text_of(r, path, "amount")))) {
          throw Refused{path + "amount", std::string(ALTERNATE_AMOUNT_REFUSAL)};
        }
        run.start_installment = figure_of(r, path, "start", START_ENTRY);
        run.first_cost = first_cost_of(r, path);
        // Installment 1's cost is asked only when the range takes it in.
        if (run.first_cost && run.start_installment > 1 &&
            whole_number(run.start_installment) > 1) {
          throw Refused{path + "first_cost", std::string(FIRST_COST_AFTER_START_REFUSAL)};
        }
      } else if (option == "B") {
        run.kind = RecordedRun::Kind::balloon_entry;
        run.balloon.installment = int_of(r, path, "installment");
        run.balloon.amount = round_cents(figure_of(r, path, "amount", BALLOON_AMOUNT_ENTRY));
        const std::string entry = text_of(r, path, "entry");
        if (entry != "add" && entry != "total") throw Refused{path + "entry", "not add or total"};
        run.balloon.make_total = entry == "total";
        // Typed as 0, the amount makes a zero payment at once; any other that
        // comes to 0.00 leaves the entry unmade.
        if (run.balloon.amount == 0 && !run.balloon.make_total) {
          throw Refused{path + "entry", std::string(ZERO_ADDED_REFUSAL)};
        }
      } else if (option == RATE_OPTION) {
        run.kind = RecordedRun::Kind::rate_change;
        run.rate_change = rate_change_of(r, path);
      }
      loan.runs.push_back(run);
    }
  }
  if (doc.contains("length")) {
    if (loan.runs.empty()) throw Refused{"length", "there is no calculation"};
    loan.length = whole_of(doc, "", "length");
  }
  return loan;
}

// The keys of every object as the parser reads them: a key given twice in
// one object is refused (the parser would keep the last one silently), with
// its path in the file ("reworks[2].amount").
class KeysSeen {
 public:
  bool operator()(int, json::parse_event_t event, json& parsed) {
    using Event = json::parse_event_t;
    if (event == Event::object_start || event == Event::array_start || event == Event::value) {
      if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    }
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        frames_.push_back({event == Event::object_start, {}, {}, 0});
        break;
      case Event::object_end:
      case Event::array_end:
        frames_.pop_back();
        break;
      case Event::key: {
        Frame& f = frames_.back();
        std::string key = parsed.get<std::string>();
        if (!f.keys.insert(key).second) throw Refused{path() + key_name(key), "given twice"};
        f.last_key = std::move(key);
        break;
      }
      case Event::value:
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool object = false;
    std::set<std::string> keys;
    std::string last_key;
    long index = 0;
  };

  // Where the current object stands, ready for its key: "", "reworks[2]."
  std::string path() const {
    std::string p;
    for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      p += f.object ? (p.empty() ? "" : ".") + key_name(f.last_key)
                    : "[" + std::to_string(f.index) + "]";
    }
    return p.empty() ? p : p + ".";
  }

  std::vector<Frame> frames_;
};

std::string run_path(std::size_t i) {
  if (i == 0) return "calculation";
  return "reworks[" + std::to_string(i) + "]";
}

bool length_outside_table(long length, RunResult& result) {
  if (length >= 1 && length <= MAX_INSTALLMENTS) return false;
  result.refusal = Refusal::installment;
  result.reason = "a schedule length outside 1 to " + std::to_string(MAX_INSTALLMENTS);
  return true;
}

// Why |length| is not the schedule's: it has |now| installments, or the
// terms' count |terms_count| once the terms screen gives it back.
std::string length_refusal(long length, long now, long terms_count) {
  std::string why = "the schedule has " + std::to_string(now) + " installments";
  if (terms_count != now) why += ", or the terms' " + std::to_string(terms_count);
  return why + ", not " + std::to_string(length);
}

// Why the length |run| began with is none the schedule had before it: the
// one the runs before it left (a calculation's given back is always the
// terms'), or the terms' count, both held to the table as the options hold
// them.
std::string run_length_refusal(const Loan& loan, const RecordedRun& run) {
  const long terms_count = std::min<long>(whole_number(loan.terms.payment_count), MAX_INSTALLMENTS);
  const long now = run.kind == RecordedRun::Kind::calculation
                       ? terms_count
                       : std::min<long>(schedule_length(loan), MAX_INSTALLMENTS);
  if (run.length == now || run.length == terms_count) return {};
  return length_refusal(run.length, now, terms_count);
}

// R, B or a rate change done again through its operation.
RunResult replay_rework(Loan& loan, const RecordedRun& run) {
  switch (run.kind) {
    case RecordedRun::Kind::alternate_amount:
      return apply_alternate_amount(
          loan, {run.alternate_amount, run.start_installment, {run.first_cost, nullptr}});
    case RecordedRun::Kind::balloon_entry:
      return apply_balloon_entry(loan, run.balloon);
    case RecordedRun::Kind::rate_change:
      return apply_rate_change(loan, run.rate_change);
    case RecordedRun::Kind::calculation:
      break;
  }
  return calculate_installments(loan, {run.count, {run.first_cost, nullptr}});
}

void load_terms(Loan& loan, const TermsTexts& texts) {
  loan.terms.set_texts(texts);
  derive_loan_figures(loan.terms);
}

LoanFileRead read_parsed(const json& doc, bool batch_line, Loan& loan) {
  LoanFileRead read;
  try {
    LoanFile file = parse(doc, batch_line);
    LoanFileRead replay = load_loan(loan, file);
    if (!replay.reason.empty()) return replay;
    read.loan = std::move(file);
  } catch (const Refused& r) {
    return {std::nullopt, r.field, r.reason};
  }
  return read;
}

// The loan as read (its runs done again), made ready: a loan without a
// calculation is calculated in full. The field and the reason it cannot be.
LoanFileRead calculate_if_none(Loan& loan, const LoanFile& file) {
  if (!file.runs.empty()) return {};
  if (!loan_figures_valid(loan.terms)) {
    const int field = loan_figures_refused_field(loan.terms);
    return {std::nullopt, std::string(loan_file_key(field)),
            std::string(loan_figures_refusal(loan.terms))};
  }
  start_from_terms_count(loan);
  const RunResult run = calculate_installments(
      loan, {static_cast<int>(schedule_length(loan)), {std::nullopt, nullptr}});
  return {std::nullopt, run.done() ? "" : "calculation", run.reason};
}
}  // namespace

std::string_view loan_file_key(int n) {
  for (const TextField& f : TEXT_FIELDS) {
    if (f.n == n) return f.key;
  }
  for (const TextField& f : FREQUENCY_FIELDS) {
    if (f.n == n) return f.key;
  }
  for (const TextField& f : DATE_FIELDS) {
    if (f.n == n) return f.key;
  }
  return {};
}

std::optional<std::string> prompt_text(double x, const LineRequest& prompt) {
  std::optional<std::string> best;
  const auto consider = [&](std::string s) {
    if ((!best || s.size() < best->size()) && entry_typeable(prompt, s) &&
        std::bit_cast<std::uint64_t>(text_value(s)) == std::bit_cast<std::uint64_t>(x)) {
      best = std::move(s);
    }
  };
  consider(figure_text(x));
  // The longest prompt takes nine characters: no more decimals than that.
  for (int decimals = 0; decimals <= 9; ++decimals) {
    const std::string s = c_locale_text(x, std::chars_format::fixed, decimals);
    consider(s);
    // Without the zero before the point: ".5", "-.5".
    if (s.starts_with("0.")) consider(s.substr(1));
    if (s.starts_with("-0.")) consider("-" + s.substr(2));
  }
  return best;
}

std::string prompt_refusal(const LineRequest& prompt) {
  return "not what the prompt takes: at most " + std::to_string(prompt.length) + " characters" +
         (prompt.kind == InputKind::number ? " of a number" : "");
}

std::string loan_figures_refusal_of_field(const LoanTerms& terms) {
  const std::string_view reason = loan_figures_refusal(terms);
  if (reason.empty()) return {};
  return std::string(loan_file_key(loan_figures_refused_field(terms))) + ": " + std::string(reason);
}

LoanFile current_loan(const Loan& loan) {
  LoanFile file;
  file.texts = loan.terms.texts();
  file.runs = loan.recorded_runs;
  if (!file.runs.empty()) file.length = schedule_length(loan);
  return file;
}

std::string loan_file_text(const LoanFile& loan) {
  return loan_file_json(loan).dump(2) + "\n";
}

nlohmann::ordered_json loan_file_json(const LoanFile& loan) {
  json doc;
  doc["format"] = LOAN_FILE_FORMAT;
  doc["version"] = LOAN_FILE_VERSION;
  write_terms(doc, loan.texts);
  json reworks = json::array();
  for (std::size_t i = 0; i < loan.runs.size(); ++i) {
    const RecordedRun& run = loan.runs[i];
    json r;
    // The first calculation's terms are written only where the terms were
    // changed after it; a later run's only where they were changed before it.
    if (run.terms && (i != 0 || *run.terms != loan.texts)) write_terms(r["terms"], *run.terms);
    switch (run.kind) {
      case RecordedRun::Kind::calculation:
        if (i != 0) r["option"] = CALCULATION;
        r["count"] = run.count;
        if (run.first_cost) r["first_cost"] = typed_text(*run.first_cost, FIRST_COST_ENTRY);
        if (run.length != 0) r["length"] = run.length;
        if (i == 0) {
          doc["calculation"] = r;
        } else {
          reworks.push_back(r);
        }
        continue;
      case RecordedRun::Kind::alternate_amount:
        r["option"] = "R";
        r["amount"] = typed_text(run.alternate_amount, ALTERNATE_ENTRY);
        r["start"] = typed_text(run.start_installment, START_ENTRY);
        if (run.first_cost) r["first_cost"] = typed_text(*run.first_cost, FIRST_COST_ENTRY);
        break;
      case RecordedRun::Kind::balloon_entry:
        r["option"] = "B";
        r["installment"] = run.balloon.installment;
        r["amount"] = typed_text(run.balloon.amount, BALLOON_AMOUNT_ENTRY);
        r["entry"] = run.balloon.make_total ? "total" : "add";
        break;
      case RecordedRun::Kind::rate_change:
        r["option"] = RATE_OPTION;
        r["start"] = run.rate_change.start;
        r["rate"] = run.rate_change.rate;
        r["payment"] = run.rate_change.recast ? "recast" : "kept";
        break;
    }
    r["length"] = run.length;
    reworks.push_back(r);
  }
  if (!reworks.empty()) doc["reworks"] = reworks;
  if (loan.length != 0) doc["length"] = loan.length;
  return doc;
}

LoanFileRead load_loan(Loan& loan, const LoanFile& file) {
  // Done again, the runs are recorded as the runs of the loan the file
  // holds. The operations save nothing: only a screen's run on the
  // program's loan is followed by the save hook.
  loan = Loan{};
  loan.keep_run_record = true;
  load_terms(loan, file.texts);
  LoanFileRead read;
  for (std::size_t i = 0; i < file.runs.size(); ++i) {
    const RecordedRun& run = file.runs[i];
    // Each run works from the terms in force when the user made it, and a
    // calculation from their figures derived afresh: End is pressed on the
    // terms screen, which derives them, giving the schedule their count.
    if (run.terms) {
      load_terms(loan, *run.terms);
    } else if (run.kind == RecordedRun::Kind::calculation) {
      derive_loan_figures(loan.terms);
    }
    RunResult result;
    const bool length_given = run.kind != RecordedRun::Kind::calculation || run.length != 0;
    if (length_given && length_outside_table(run.length, result)) {
      // Refused: the result says why.
    } else if (std::string why = run_length_refusal(loan, run); length_given && !why.empty()) {
      read.field = run_path(i) + ".length";
      read.reason = std::move(why);
      break;
    } else if (run.kind == RecordedRun::Kind::calculation) {
      result = calculate_installments(loan, {run.count, {run.first_cost, nullptr}});
      if (result.done() && length_given) {
        set_schedule_length(loan, run.length);
        loan.recorded_runs.back().length = run.length;
      }
    } else {
      set_schedule_length(loan, run.length);
      result = replay_rework(loan, run);
    }
    if (!result.done()) {
      read.field = run_path(i);
      read.reason = result.reason;
      break;
    }
    // A calculation among the reworks stands there only while rows after its
    // last installment still hold what the runs before it made; one that
    // makes every row afresh starts the record anew, and no save keeps the
    // runs before it.
    if (loan.recorded_runs.size() != i + 1) {
      read.field = run_path(i);
      read.reason = "this calculation makes every row afresh: the runs before it cannot stand";
      break;
    }
  }
  // The terms as last changed are the ones the terms screen shows. The
  // schedule's length is given after them, as a length given before them
  // would give way to their count. It is the one the runs left, or the
  // terms' own count (the terms screen was shown after the runs), which may
  // lie beyond the table as they ask, or that count cut to the table, as End
  // cuts it before it asks for the count to calculate (and ESC there keeps).
  // A kept payment that ran the schedule past the terms' count keeps that
  // length through them, until End gives it the terms' count.
  const long after_runs = schedule_length(loan);
  load_terms(loan, file.texts);
  const long now = schedule_length(loan);
  const long terms_count = whole_number(loan.terms.payment_count);
  const long cut_to_table = std::min<long>(terms_count, MAX_INSTALLMENTS);
  if (read.reason.empty() && file.length != 0 && file.length != now) {
    if (file.length == after_runs || file.length == terms_count || file.length == cut_to_table) {
      set_schedule_length(loan, file.length);
    } else {
      read.field = "length";
      read.reason = length_refusal(file.length, after_runs, terms_count);
    }
  }
  return read;
}

LoanFileRead ready_loan(Loan& loan, LoanFileRead read) {
  if (!read.loan) return read;
  // The loan is one to export now: its file is its record, and the
  // calculation made for the export is recorded nowhere.
  loan.keep_run_record = false;
  if (LoanFileRead refused = calculate_if_none(loan, *read.loan); !refused.reason.empty()) {
    return refused;
  }
  return read;
}

LoanFileRead read_loan_file_text(std::string_view text, Loan& loan) {
  if (text.size() > MAX_LOAN_FILE_BYTES) {
    return {std::nullopt, "", "larger than 1 MiB"};
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return {std::nullopt, "", "empty"};
  }
  json doc;
  if (LoanFileRead refused = parse_loan_json(text, doc); !refused.reason.empty()) return refused;
  return read_parsed(doc, false, loan);
}

LoanFileRead parse_loan_json(std::string_view text, nlohmann::ordered_json& doc) {
  KeysSeen keys;
  try {
    doc = json::parse(text.begin(), text.end(), std::ref(keys));
  } catch (const Refused& r) {
    return {std::nullopt, r.field, r.reason};
  } catch (const json::parse_error& e) {
    return {std::nullopt, "", "not JSON: byte " + std::to_string(e.byte)};
  } catch (const json::out_of_range&) {
    // A number beyond what a double holds (1e400) is JSON, but cannot be read.
    return {std::nullopt, "", "a number too large to read"};
  }
  return {};
}

LoanFileRead read_loan_json(const nlohmann::ordered_json& doc, Loan& loan) {
  return read_parsed(doc, true, loan);
}

LoanFileRead read_loan_file(const std::string& path, Loan& loan) {
  std::string text;
  bool missing = false;
  if (std::string why = read_whole_file(path, MAX_LOAN_FILE_BYTES, text, missing); !why.empty()) {
    return {std::nullopt, "", why};
  }
  if (missing) return {std::nullopt, "", "", true};
  return read_loan_file_text(text, loan);
}
