#include "files/open_loan_file.h"

#include <utility>

#include "engine/state.h"
#include "files/read_back.h"

OpenLoanFile open_loan_file;

LoanFileRead open_loan(const std::string& path) {
  open_loan_file = OpenLoanFile{};
  open_loan_file.path = path;
  return reopen_loan();
}

LoanFileRead reopen_loan() {
  OpenLoanFile& open = open_loan_file;
  GuardedFile& file = open.file;
  const std::string taken = file.bytes;
  const bool taken_exists = file.exists;
  LoanFileRead read;
  read.reason = guard_file(open.path, MAX_LOAN_FILE_BYTES, file);
  Loan loan;
  if (read.reason.empty() && file.exists) read = read_loan_file_text(file.bytes, loan);
  if (read.loan) {
    open.saved = read.loan;
    // The loan as the program will hold it with the runs done again:
    // opening a file is no change to save, however the file was laid out.
    open.saved_text = loan_file_text(current_loan(loan));
    return {};
  }
  if (read.reason.empty()) {
    // Missing: the loan is made anew, and saved at its first change.
    open.saved.reset();
    open.saved_text.clear();
    return {};
  }
  // What the program took from the file stays its loan; the file, which
  // holds something else now, is not written over.
  file.bytes = taken;
  file.exists = taken_exists;
  return read;
}

void keep_loan_as_unchanged() {
  if (!open_loan_file.path.empty() && !open_loan_file.saved) {
    open_loan_file.saved_text = loan_file_text(current_loan(program_loan));
  }
}

std::string save_loan_if_changed() {
  if (open_loan_file.path.empty()) return {};
  const LoanFile loan = current_loan(program_loan);
  std::string text = loan_file_text(loan);
  if (text == open_loan_file.saved_text) return {};
  // A text that would not open as the loan held is never written.
  if (std::string why = saved_text_reopens(text, program_loan); !why.empty()) return why;
  std::string why = write_guarded_file(open_loan_file.path, text, open_loan_file.file);
  if (!why.empty()) return why;
  open_loan_file.saved = loan;
  open_loan_file.saved_text = std::move(text);
  return {};
}
