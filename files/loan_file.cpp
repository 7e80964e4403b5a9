#include "files/loan_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/schedule.h"
#include "engine/state.h"
#include "files/read_back.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/fields.h"
#include "terms/frequencies.h"
#include "terms/loan_figures.h"

OpenLoanFile open_loan_file;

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

std::string count_text(double count) {
  return std::to_string(static_cast<long>(count));
}

// MM-DD-YYYY as ISO 8601 and back.
std::string iso_date(const std::string& date) {
  if (date.size() != 10) return date;
  return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
}

std::optional<std::string> stored_date(const std::string& iso) {
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return std::nullopt;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (iso[i] < '0' || iso[i] > '9') return std::nullopt;
  }
  return iso.substr(5, 2) + "-" + iso.substr(8, 2) + "-" + iso.substr(0, 4);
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

double figure_of(const json& object, const std::string& path, const char* key) {
  const std::string text = text_of(object, path, key);
  const std::optional<double> x = figure_value(text);
  if (!x) throw Refused{path + key, "not a number"};
  return *x;
}

std::optional<double> first_cost_of(const json& object, const std::string& path) {
  if (!object.contains("first_cost")) return std::nullopt;
  return figure_of(object, path, "first_cost");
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
  const double largest = std::pow(10.0, loan_terms.field(TERM_YEARS).entry_limit - 1);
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
    char years_months[32];
    char only_months[32];
    std::snprintf(years_months, sizeof years_months, "%.0f,%g", years, m - years * 12);
    std::snprintf(only_months, sizeof only_months, "%g*", m);
    for (const char* entry : {years_months, only_months}) {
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

void write_terms(json& object, const TermsTexts& texts) {
  const auto text = [&](int n) { return texts[static_cast<std::size_t>(n)]; };
  object["borrower"] = text(BORROWER_NAMES);
  object["amount"] = text(LOAN_AMOUNT);
  object["term"] = term_entry(text(TERM_YEARS));
  object["rate"] = text(NOMINAL_RATE);
  for (const TextField& f : FREQUENCY_FIELDS) {
    object[f.key] = payment_frequency(text_value(text(f.n))).payment_word;
  }
  for (const TextField& f : DATE_FIELDS) object[f.key] = iso_date(text(f.n));
  object["lender"] = text(LENDER_NAME);
}

LoanFile parse(const json& doc) {
  if (!doc.is_object()) throw Refused{"", "not a JSON object"};
  if (text_of(doc, "", "format") != LOAN_FILE_FORMAT) {
    throw Refused{"format", "not \"" + std::string(LOAN_FILE_FORMAT) + "\""};
  }
  if (whole_of(doc, "", "version") != LOAN_FILE_VERSION) {
    throw Refused{"version", "version " + member(doc, "", "version").dump() +
                                 " is unknown to this program, which reads version " +
                                 std::to_string(LOAN_FILE_VERSION)};
  }
  LoanFile loan;
  loan.texts = terms_of(doc, "");
  if (const auto it = doc.find("calculation"); it != doc.end() && !it->is_null()) {
    if (!it->is_object()) throw Refused{"calculation", "not an object"};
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
      RecordedRun run;
      if (option == CALCULATION) {
        run = calculation_of(r, path);
      } else {
        run.length = whole_of(r, path, "length");
      }
      run.terms = run_terms_of(r, path);
      if (option == "R") {
        run.kind = RecordedRun::Kind::alternate_amount;
        run.alternate_amount = figure_of(r, path, "amount");
        run.start_installment = figure_of(r, path, "start");
        run.first_cost = first_cost_of(r, path);
      } else if (option == "B") {
        run.kind = RecordedRun::Kind::balloon_entry;
        run.balloon.installment = int_of(r, path, "installment");
        run.balloon.amount = round_cents(figure_of(r, path, "amount"));
        const std::string entry = text_of(r, path, "entry");
        if (entry != "add" && entry != "total") throw Refused{path + "entry", "not add or total"};
        run.balloon.make_total = entry == "total";
      } else if (option != CALCULATION) {
        throw Refused{path + "option", "not R, B or " + std::string(CALCULATION)};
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

void load_terms(const TermsTexts& texts) {
  loan_terms.set_texts(texts);
  derive_loan_figures();
}

std::string error_text(int error) {
  return std::strerror(error);
}

// The fields' rules read each field's entry limit and the frequency table.
void load_fixed_tables() {
  load_sample_loan();
  load_frequency_table();
}

LoanFileRead read_parsed(const json& doc) {
  LoanFileRead read;
  try {
    LoanFile loan = parse(doc);
    LoanFileRead replay = load_loan(loan);
    if (!replay.reason.empty()) return replay;
    read.loan = std::move(loan);
  } catch (const Refused& r) {
    return {std::nullopt, r.field, r.reason};
  }
  return read;
}
}  // namespace

LoanFile current_loan() {
  LoanFile loan;
  loan.texts = loan_terms.texts();
  loan.runs = recorded_runs;
  if (!loan.runs.empty()) loan.length = schedule_length();
  return loan;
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
        if (run.first_cost) r["first_cost"] = figure_text(*run.first_cost);
        if (run.length != 0) r["length"] = run.length;
        if (i == 0) {
          doc["calculation"] = r;
        } else {
          reworks.push_back(r);
        }
        continue;
      case RecordedRun::Kind::alternate_amount:
        r["option"] = "R";
        r["amount"] = figure_text(run.alternate_amount);
        r["start"] = figure_text(run.start_installment);
        if (run.first_cost) r["first_cost"] = figure_text(*run.first_cost);
        break;
      case RecordedRun::Kind::balloon_entry:
        r["option"] = "B";
        r["installment"] = run.balloon.installment;
        r["amount"] = figure_text(run.balloon.amount);
        r["entry"] = run.balloon.make_total ? "total" : "add";
        break;
    }
    r["length"] = run.length;
    reworks.push_back(r);
  }
  if (!reworks.empty()) doc["reworks"] = reworks;
  if (loan.length != 0) doc["length"] = loan.length;
  return doc;
}

LoanFileRead load_loan(const LoanFile& loan) {
  load_terms(loan.texts);
  reset_engine_state();
  // Done again, the runs are not new changes to save; they are recorded as
  // the runs of the loan the file holds.
  void (*const hook)() = after_recorded_run;
  after_recorded_run = nullptr;
  const bool keep = keep_run_record;
  keep_run_record = true;
  LoanFileRead read;
  for (std::size_t i = 0; i < loan.runs.size(); ++i) {
    const RecordedRun& run = loan.runs[i];
    // Each run works from the terms in force when the user made it.
    if (run.terms) load_terms(*run.terms);
    RunResult result;
    const bool length_given = run.kind != RecordedRun::Kind::calculation || run.length != 0;
    if (length_given && length_outside_table(run.length, result)) {
      // Refused: the result says why.
    } else if (run.kind == RecordedRun::Kind::calculation) {
      result = calculate_installments({run.count, {run.first_cost, nullptr}});
      if (result.done() && length_given) {
        set_schedule_length(run.length);
        recorded_runs.back().length = run.length;
      }
    } else {
      set_schedule_length(run.length);
      result = run.kind == RecordedRun::Kind::alternate_amount
                   ? apply_alternate_amount(
                         {run.alternate_amount, run.start_installment, {run.first_cost, nullptr}})
                   : apply_balloon_entry(run.balloon);
    }
    if (!result.done()) {
      read.field = run_path(i);
      read.reason = result.reason;
      break;
    }
  }
  // The terms as last changed are the ones the terms screen shows. The
  // schedule's length is given after them, as a length given before them
  // would give way to their count.
  load_terms(loan.texts);
  // A length that is the terms' own count (the terms screen was shown after
  // the runs) is theirs, and may lie beyond the table as they ask.
  if (RunResult last; read.reason.empty() && loan.length != 0 && loan.length != schedule_length()) {
    if (length_outside_table(loan.length, last)) {
      read.field = "length";
      read.reason = last.reason;
    } else {
      set_schedule_length(loan.length);
    }
  }
  keep_run_record = keep;
  after_recorded_run = hook;
  return read;
}

LoanFileRead read_loan_file_text(std::string_view text) {
  load_fixed_tables();
  if (text.size() > MAX_LOAN_FILE_BYTES) {
    return {std::nullopt, "", "larger than 1 MiB"};
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return {std::nullopt, "", "empty"};
  }
  json doc;
  if (LoanFileRead refused = parse_loan_json(text, doc); !refused.reason.empty()) return refused;
  return read_parsed(doc);
}

LoanFileRead parse_loan_json(std::string_view text, nlohmann::ordered_json& doc) {
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    return {std::nullopt, "", "not JSON: byte " + std::to_string(e.byte)};
  } catch (const json::out_of_range&) {
    // A number beyond what a double holds (1e400) is JSON, but cannot be read.
    return {std::nullopt, "", "a number too large to read"};
  }
  return {};
}

LoanFileRead read_loan_json(const nlohmann::ordered_json& doc) {
  load_fixed_tables();
  return read_parsed(doc);
}

LoanFileRead read_loan_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return {std::nullopt, "", "", true};
    return {std::nullopt, "", error_text(errno)};
  }
  std::string text(MAX_LOAN_FILE_BYTES + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return {std::nullopt, "", "cannot be read"};
  text.resize(static_cast<std::size_t>(in.gcount()));
  return read_loan_file_text(text);
}

LoanFileRead open_loan(const std::string& path) {
  open_loan_file = OpenLoanFile{};
  open_loan_file.path = path;
  LoanFileRead read = read_loan_file(path);
  if (read.loan) {
    open_loan_file.saved = read.loan;
    open_loan_file.saved_text = loan_file_text(*read.loan);
    const auto& texts = read.loan->texts;
    open_loan_file.opened_loan_date = texts[LOAN_DATE];
    open_loan_file.opened_first_payment_date = texts[FIRST_PAYMENT_DATE];
    return {};
  }
  if (read.missing) return {};
  return read;
}

void keep_loan_as_unchanged() {
  if (!open_loan_file.path.empty() && !open_loan_file.saved) {
    open_loan_file.saved_text = loan_file_text(current_loan());
  }
}

std::string save_loan_if_changed() {
  if (open_loan_file.path.empty()) return {};
  const LoanFile loan = current_loan();
  std::string text = loan_file_text(loan);
  if (text == open_loan_file.saved_text) return {};
  // A text that would not open as the loan held is never written.
  if (std::string why = saved_text_reopens(text); !why.empty()) return why;
  std::string why = write_file_atomically(open_loan_file.path, text);
  if (!why.empty()) return why;
  open_loan_file.saved = loan;
  open_loan_file.saved_text = std::move(text);
  return {};
}
