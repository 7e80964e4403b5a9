/*
 * Exports one loan, from a file or standard input, to standard output. The loan is read, made
 * ready and exported in that order; a refusal is said in one error line and returns
 * EXPORT_REFUSED, while a failed final flush returns EXPORT_FAILED.
 */
#include "app/command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/loan.h"
#include "files/loan_file.h"
#include "files/output.h"
#include "platform/console.h"

namespace {
// The loan on standard input, read into |loan| as a file is.
LoanFileRead read_standard_input(Loan& loan) {
  std::string text;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // A signal that interrupts the read is no failure: the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {std::nullopt, "", std::strerror(errno)};
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    // Enough to know it is too large.
    if (text.size() > MAX_LOAN_FILE_BYTES) break;
  }
  return read_loan_file_text(text, loan);
}

// A failed flush turns only EXPORT_OK into EXPORT_FAILED; a worse status is kept.
int finish(Output& out, int status) {
  if (!out.flush()) {
    say_error("standard output", "", out.error());
    return status == EXPORT_OK ? EXPORT_FAILED : status;
  }
  return status;
}
}  // namespace

std::string error_line(const std::string& where, const std::string& field,
                       const std::string& reason) {
  std::string line = "kestram8: ";
  if (!where.empty()) line += where + ": ";
  if (!field.empty()) line += field + ": ";
  return line + reason + "\n";
}

void say_error(const std::string& where, const std::string& field, const std::string& reason) {
  const std::string line = error_line(where, field, reason);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int run_export(const std::string& path, const ExportRequest& request) {
  const bool from_input = path == "-";
  const std::string where = from_input ? "standard input" : path;
  Loan loan;
  LoanFileRead read = from_input ? read_standard_input(loan) : read_loan_file(path, loan);
  // Set before ready_loan takes the read, since the reason printed below comes from its result.
  if (read.missing) read.reason = std::strerror(ENOENT);
  const LoanFileRead ready = ready_loan(loan, read);
  if (!ready.loan) {
    say_error(where, ready.field, ready.reason);
    return EXPORT_REFUSED;
  }
  Output out(STDOUT_FILENO);
  if (std::string why = export_loan(out, request, loan, *ready.loan, system_date()); !why.empty()) {
    say_error(where, "", why);
    return EXPORT_REFUSED;
  }
  return finish(out, EXPORT_OK);
}
