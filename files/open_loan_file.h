// The loan file named on the command line, which the program keeps up to
// date with the loan it holds (program_loan): opened at the start, read again
// at a restart, saved after every change.
#pragma once

#include <optional>
#include <string>

#include "files/file_guard.h"
#include "files/loan_file.h"

// The loan file the program keeps up to date: what it holds now, as opened
// or as last saved (option I puts back its dates).
struct OpenLoanFile {
  std::string path;
  // The loan as last saved (or as read when opened); empty while a missing
  // file has not been created yet.
  std::optional<LoanFile> saved;
  // Its text: nothing is written while the loan's text stays the same.
  std::string saved_text;
  // The file itself, held while the program runs: its lock, what it held
  // when last read or written, and why it is only read, if it is.
  GuardedFile file;
};

// The file given on the command line; empty path when none.
extern OpenLoanFile open_loan_file;

// Opens |path| for the program: the reason (with the field) it is refused,
// or an empty reason. A missing file is opened empty, to be created at the
// first change. A file the user may not write, or that another program
// holds, is opened read-only (open_loan_file.file.read_only says why).
LoanFileRead open_loan(const std::string& path);
// Reads the open loan file again (the restart): the loan it holds now is
// the one last saved. A file that is refused leaves the loan as last read
// and the file as it is: no change is saved over it.
LoanFileRead reopen_loan();
// Start-up with a file that is still missing: the loan the program holds
// now is no change, and creates no file.
void keep_loan_as_unchanged();
// Saves the loan the program holds when it differs from the one last saved,
// unless the file is read-only or was changed on disk since it was read, or
// the text would not open as that loan (saved_text_reopens).
// The reason it was not saved, or empty (also when nothing was to save).
std::string save_loan_if_changed();
