// The loan file: one loan's terms, as the terms screen stores them, and what
// the user did after them (the calculation, then each R and B entry, in
// order), kept as JSON so that opening it gives the same schedule to the
// cent.
#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loan.h"
#include "engine/operations.h"
#include "shell/line_rules.h"
#include "terms/loan_terms.h"

inline constexpr std::string_view LOAN_FILE_FORMAT = "kestram8 loan";
inline constexpr int LOAN_FILE_VERSION = 1;
// A loan file is small: anything larger is refused unread.
inline constexpr std::size_t MAX_LOAN_FILE_BYTES = 1024 * 1024;

// Two runs are the same when they would be done again alike, field by field.
inline bool operator==(const BalloonEntry& a, const BalloonEntry& b) {
  return a.installment == b.installment && a.amount == b.amount && a.make_total == b.make_total;
}
inline bool operator==(const RecordedRun& a, const RecordedRun& b) {
  return a.kind == b.kind && a.count == b.count && a.first_cost == b.first_cost &&
         a.alternate_amount == b.alternate_amount && a.start_installment == b.start_installment &&
         a.balloon == b.balloon && a.rate_change == b.rate_change && a.length == b.length &&
         a.terms == b.terms;
}

struct LoanFile {
  // The terms fields' texts as the terms screen stores them; slot 0 unused.
  TermsTexts texts{};
  std::vector<RecordedRun> runs;
  // The schedule's length as the loan holds it after the runs (the terms
  // screen shown since gives it back the terms' count); 0 without runs.
  long length = 0;

  bool operator==(const LoanFile&) const = default;
};

// What a read gave: the loan, or the field that is wrong and why.
struct LoanFileRead {
  std::optional<LoanFile> loan;
  // Empty when the reason is the whole file's (empty, not JSON, too large).
  std::string field;
  std::string reason;
  // The file does not exist (read_loan_file).
  bool missing = false;
};

// The file's key of terms field n ("amount" for the loan amount).
std::string_view loan_file_key(int n);
// Why the figures of |terms| cannot drive a schedule, as the field's key
// and the reason ("term: The term must be above 0: ..."); empty when they
// can.
std::string loan_figures_refusal_of_field(const LoanTerms& terms);

// The figures typed at the runs' prompts (a first cost, R's amount, B's
// amount) as the file keeps them: the shortest text that |prompt| takes
// typed and reads (text_value) as exactly |x|, what the user could have
// typed for it. None when no such text exists: no entry of the prompt gives
// that figure, and the file refuses it with prompt_refusal.
std::optional<std::string> prompt_text(double x, const LineRequest& prompt);
std::string prompt_refusal(const LineRequest& prompt);
// Why a run is refused that its option would not have taken as typed: R's
// amount is none alternate_accepted takes; R asks for a first cost only
// when its range starts at installment 1; B makes an amount typed as 0 a
// zero payment at once, never an amount added.
inline constexpr std::string_view ALTERNATE_AMOUNT_REFUSAL =
    "option R takes N or 0 for none, an amount from a digit 1 to 9 on, or a negative one";
inline constexpr std::string_view FIRST_COST_AFTER_START_REFUSAL =
    "option R asks for it only from installment 1";
inline constexpr std::string_view ZERO_ADDED_REFUSAL =
    "an amount of 0 is a zero payment, made as the total";

// What |loan| holds, as its file keeps it: the terms' texts and the runs
// recorded.
LoanFile current_loan(const Loan& loan);
// The loan's JSON text, always the same bytes for the same loan.
std::string loan_file_text(const LoanFile& loan);
// The same as a JSON value, for documents that hold the loan.
nlohmann::ordered_json loan_file_json(const LoanFile& loan);
// Reads |text| and checks every field as the terms screen would, then
// replays the runs as the options would and refuses one that they would
// refuse. |loan| then holds what was read (as load_loan leaves it).
LoanFileRead read_loan_file_text(std::string_view text, Loan& loan);
// The JSON text of a loan (a file, a batch line) as a document in |doc|, or
// why it is none: not JSON, or a number beyond what can be read.
LoanFileRead parse_loan_json(std::string_view text, nlohmann::ordered_json& doc);
// A loan already parsed as JSON (one line of a batch), read and checked as
// read_loan_file_text reads its text.
LoanFileRead read_loan_json(const nlohmann::ordered_json& doc, Loan& loan);
// The file at |path|, as read_loan_file_text; a missing one is no loan,
// with missing set.
LoanFileRead read_loan_file(const std::string& path, Loan& loan);
// Makes |loan| the loan |file| holds: a new loan with the terms' texts, the
// derived figures, and the runs done again through the engine operations,
// keeping their record. The reason a run was refused, with its field, or
// empty field and reason when all were done.
LoanFileRead load_loan(Loan& loan, const LoanFile& file);
// The loan |read| into |loan| (by one of the readers above) made ready to
// export: a loan that holds no calculation is calculated in full (ENTER at
// the count and at the first cost), and no longer keeps a record of its
// runs. The read as it was, or the reason, with its field, why it cannot be
// made ready.
LoanFileRead ready_loan(Loan& loan, LoanFileRead read);
