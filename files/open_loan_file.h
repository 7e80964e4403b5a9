// The loan file the program keeps up to date with the loan it holds
// (program_loan): named on the command line or by option F (opened, or
// saved as), read again at a restart, saved after every change.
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

// The file the program keeps; empty path when none.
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

// |path| names the file the program keeps now, by this name or another (a
// link); false while it keeps none. A second descriptor of that file would
// drop its lock when it closed, so it is never opened twice.
bool names_open_loan_file(const std::string& path);
// Option F's open: the loan file at |path| read and guarded into |next| as
// open_loan reads it, for the program to keep in place of its own file once
// the user agrees; a missing file is refused, and so is the file kept now
// (reopen_loan reads that one again). The reason (with the field), or empty.
LoanFileRead read_loan_file_to_open(const std::string& path, OpenLoanFile& next);
// Option F's save: the file at |path| taken into |next| to save the loan in
// (its lock, what it holds now, whether it exists), without reading it as a
// loan. The reason it cannot be written, or empty; a file that exists is
// written over only by save_loan_in, once the user has agreed.
std::string take_file_to_save_in(const std::string& path, OpenLoanFile& next);
// Saves the loan the program holds in |next| (from take_file_to_save_in), as
// save_loan_if_changed saves it, and then keeps that file in place of its
// own. The reason it was not saved (|next| and the file kept are then as
// they were), or empty.
std::string save_loan_in(OpenLoanFile& next);
