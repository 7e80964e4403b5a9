#include "files/open_loan_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/state.h"
#include "files/read_back.h"

OpenLoanFile open_loan_file;

namespace {
// Reads |open|'s file again into |open|; see reopen_loan.
LoanFileRead read_again(OpenLoanFile& open) {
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

// Saves the program's loan in |open| when its text differs from the one
// last saved there; see save_loan_if_changed.
std::string save_in(OpenLoanFile& open) {
  const LoanFile loan = current_loan(program_loan);
  std::string text = loan_file_text(loan);
  if (text == open.saved_text) return {};
  // A text that would not open as the loan held is never written.
  if (std::string why = saved_text_reopens(text, program_loan); !why.empty()) return why;
  std::string why = write_guarded_file(open.path, text, open.file);
  if (!why.empty()) return why;
  open.saved = loan;
  open.saved_text = std::move(text);
  return {};
}
}  // namespace

LoanFileRead open_loan(const std::string& path) {
  open_loan_file = OpenLoanFile{};
  open_loan_file.path = path;
  return reopen_loan();
}

LoanFileRead reopen_loan() {
  return read_again(open_loan_file);
}

void keep_loan_as_unchanged() {
  if (!open_loan_file.path.empty() && !open_loan_file.saved) {
    open_loan_file.saved_text = loan_file_text(current_loan(program_loan));
  }
}

std::string save_loan_if_changed() {
  if (open_loan_file.path.empty()) return {};
  return save_in(open_loan_file);
}

bool names_open_loan_file(const std::string& path) {
  const std::string& kept = open_loan_file.path;
  if (kept.empty()) return false;
  struct stat held {};
  struct stat named {};
  if (open_loan_file.file.fd && fstat(open_loan_file.file.fd.get(), &held) == 0 &&
      stat(path.c_str(), &named) == 0) {
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
  }
  // A file still missing is named by its path alone.
  std::error_code ignored;
  return std::filesystem::weakly_canonical(path, ignored) ==
         std::filesystem::weakly_canonical(kept, ignored);
}

LoanFileRead read_loan_file_to_open(const std::string& path, OpenLoanFile& next) {
  if (names_open_loan_file(path)) return {{}, "", "the mortgage is kept in this file now", false};
  next = OpenLoanFile{};
  next.path = path;
  LoanFileRead read = read_again(next);
  if (read.reason.empty() && !next.saved) return {{}, "", "there is no such file", true};
  return read;
}

std::string take_file_to_save_in(const std::string& path, OpenLoanFile& next) {
  if (names_open_loan_file(path)) return "the mortgage is kept in this file now";
  next = OpenLoanFile{};
  next.path = path;
  if (std::string why = guard_file(path, MAX_LOAN_FILE_BYTES, next.file); !why.empty()) return why;
  return next.file.read_only;
}

std::string save_loan_in(OpenLoanFile& next) {
  if (std::string why = save_in(next); !why.empty()) return why;
  open_loan_file = std::move(next);
  next = OpenLoanFile{};
  return {};
}
