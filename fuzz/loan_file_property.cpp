/*
 * Checks one property of a text offered as a loan file: it is either refused with a proper reason,
 * or it opens, saves and reopens without losing anything. An accepted text is read into a loan, a
 * snapshot of that loan is saved as text, and this text is read into a second, fresh loan whose
 * snapshot must match the first. Each check returns an empty string when it holds and a message
 * when it fails, and the first message ends the run. Later checks rely on earlier ones, so their
 * order matters.
 */
#include "fuzz/loan_file_property.h"

#include <array>
#include <bit>
#include <cstdint>
#include <sstream>

#include "engine/schedule.h"
#include "files/loan_file.h"
#include "files/read_back.h"

namespace {
// The reasons that are the whole file's, and so name no field.
constexpr std::string_view WHOLE_FILE_REASONS[] = {"empty", "larger than 1 MiB", "not JSON: byte ",
                                                   "a number too large to read",
                                                   "not a JSON object"};

bool whole_file_reason(std::string_view reason) {
  for (std::string_view r : WHOLE_FILE_REASONS) {
    // An entry that ends in a space is a prefix, so "not JSON: byte 12" matches "not JSON: byte ";
    // the others must equal the whole reason.
    if (reason == r || (r.back() == ' ' && reason.starts_with(r))) return true;
  }
  return false;
}

// What a loan holds after a read: the loan as its file keeps it, and its
// schedule.
struct Held {
  LoanFile loan;
  std::array<Installment, SCHEDULE_ROWS> rows;
  long length = 0;
  bool ready = false;
  int dated_rows = 0;
};

Held held(const Loan& loan) {
  const Schedule& rows = loan.schedule;
  // The values follow the order of Held's fields, so a field moved there must move here too.
  return {current_loan(loan), rows.rows, schedule_length(loan), rows.schedule_ready,
          rows.dated_rows};
}

std::string row_text(const Installment& r) {
  std::ostringstream out;
  out.precision(17);
  // With 17 significant digits, two finite doubles that differ only in their last bit still print
  // differently.
  out << r.amount << " " << r.cost << " " << r.cost_to_date << " " << r.principal_paid << " "
      << r.principal_to_date << " " << r.balance << " " << r.due_month << "/" << r.due_day << "/"
      << r.due_year;
  return out.str();
}

std::string schedule_broken(const Held& first, const Held& second) {
  if (first.length != second.length) {
    return "the schedule's length " + std::to_string(first.length) + " is " +
           std::to_string(second.length) + " after the reload";
  }
  if (first.ready != second.ready) return "the schedule's readiness differs after the reload";
  if (first.dated_rows != second.dated_rows) {
    return "the dated rows " + std::to_string(first.dated_rows) + " are " +
           std::to_string(second.dated_rows) + " after the reload";
  }
  // Compares the whole table, not just the first length rows, so a difference left beyond the
  // schedule's end is reported too.
  for (int k = 0; k < SCHEDULE_ROWS; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (!same_bits(first.rows[i], second.rows[i])) {
      return "row " + std::to_string(k) + " was " + row_text(first.rows[i]) + ", is " +
             row_text(second.rows[i]) + " after the reload";
    }
  }
  return {};
}

// The loan holds what was read: its terms, each of its runs done, and the
// schedule's length it gives.
std::string held_broken(const LoanFile& read, const Held& now) {
  if (now.loan.texts != read.texts) return "the terms held are not the terms read";
  if (now.loan.runs.size() != read.runs.size()) {
    return std::to_string(read.runs.size()) + " runs read, " +
           std::to_string(now.loan.runs.size()) + " held";
  }
  // A length of 0 in the text read skips this check; a 12 read against 11 held fails it.
  if (read.length != 0 && now.length != read.length) {
    return "the schedule's length " + std::to_string(read.length) + " read is " +
           std::to_string(now.length) + " held";
  }
  return {};
}

std::string refusal_broken(const LoanFileRead& read) {
  if (read.missing) return "a text read as missing";
  if (read.reason.empty()) return "refused without a reason (field \"" + read.field + "\")";
  // An empty field is accepted only with a reason that concerns the whole file; any other refusal
  // must say which field caused it.
  if (read.field.empty() && !whole_file_reason(read.reason)) {
    return "refused naming no field, for a reason that is not the whole file's: " + read.reason;
  }
  return {};
}
}  // namespace

std::string loan_file_property_broken(std::string_view text) {
  Loan loan;
  const LoanFileRead read = read_loan_file_text(text, loan);
  // A refusal is a valid outcome: the result is empty as long as the refusal is well formed.
  if (!read.loan) return refusal_broken(read);
  if (!read.field.empty() || !read.reason.empty() || read.missing) {
    return "opened, yet refused at " + read.field + ": " + read.reason;
  }
  const Held first = held(loan);
  if (std::string why = held_broken(*read.loan, first); !why.empty()) return why;
  const std::string saved = loan_file_text(first.loan);
  Loan reloaded;
  const LoanFileRead again = read_loan_file_text(saved, reloaded);
  // This text came from a loan that had opened, so here any refusal breaks the property.
  if (!again.loan) {
    return "the saved loan is refused at \"" + again.field + "\": " + again.reason + "\n" + saved;
  }
  const Held second = held(reloaded);
  if (second.loan != first.loan) {
    return "the saved loan opens as another loan:\n" + saved + "opens as\n" +
           loan_file_text(second.loan);
  }
  if (std::string why = schedule_broken(first, second); !why.empty()) return why + "\n" + saved;
  if (const std::string resaved = loan_file_text(second.loan); resaved != saved) {
    return "the reopened loan saves other bytes:\n" + saved + "saves as\n" + resaved;
  }
  // Opened and saved without a change, the file stays byte for byte the same.
  if (const std::string as_read = loan_file_text(*again.loan); as_read != saved) {
    return "the saved file, as read, saves other bytes:\n" + saved + "saves as\n" + as_read;
  }
  // Every export runs on it, and it reopens as the loan held (as the
  // program checks each text before it saves it).
  if (std::string why = saved_text_reopens(saved, loan); !why.empty()) {
    return "the saved loan: " + why + "\n" + saved;
  }
  return {};
}
