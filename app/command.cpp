#include "app/command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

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
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {std::nullopt, "", std::strerror(errno)};
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    // Enough to know it is too large.
    if (text.size() > MAX_LOAN_FILE_BYTES) break;
  }
  return read_loan_file_text(text, loan);
}

int finish(Output& out, int status) {
  if (!out.flush()) {
    say_error("standard output", "", out.error());
    return status == EXPORT_OK ? EXPORT_FAILED : status;
  }
  return status;
}

// One line of a batch: its id (or its number) as CSV and as JSON, the loan
// read (into |loan|, afresh), and its lines written. False when the line was
// bad (said on standard error).
bool batch_line(Output& out, const ExportRequest& r, std::string_view line, long number,
                Loan& loan) {
  const std::string where = "line " + std::to_string(number);
  nlohmann::ordered_json doc;
  if (const LoanFileRead refused = parse_loan_json(line, doc); !refused.reason.empty()) {
    say_error(where, refused.field, refused.reason);
    return false;
  }
  std::string id = std::to_string(number);
  std::string id_json = id;
  if (doc.is_object()) {
    if (const auto it = doc.find("id"); it != doc.end()) {
      if (it->is_string()) {
        id = it->get<std::string>();
        id_json = it->dump();
      } else if (it->is_number_integer()) {
        id = id_json = it->dump();
      } else {
        say_error(where, "id", "not a text or a whole number");
        return false;
      }
    }
  }
  try {
    const LoanFileRead ready = ready_loan(loan, read_loan_json(doc, loan));
    if (!ready.reason.empty()) {
      say_error(where, ready.field, ready.reason);
      return false;
    }
    if (std::string why = write_export(out, r, loan, *ready.loan, &id, &id_json); !why.empty()) {
      say_error(where, "", why);
      return false;
    }
  } catch (const std::exception& e) {
    // A failure with one loan is that line's; the others go on.
    say_error(where, "", e.what());
    return false;
  }
  out.flush_if_full();
  return true;
}
}  // namespace

void say_error(const std::string& where, const std::string& field, const std::string& reason) {
  std::string line = "kestram8: ";
  if (!where.empty()) line += where + ": ";
  if (!field.empty()) line += field + ": ";
  line += reason + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int run_export(const std::string& path, const ExportRequest& request) {
  const bool from_input = path == "-";
  const std::string where = from_input ? "standard input" : path;
  Loan loan;
  LoanFileRead read = from_input ? read_standard_input(loan) : read_loan_file(path, loan);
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

int run_batch(const ExportRequest& request) {
  // Each line's loan is read into this one.
  Loan loan;
  Output out(STDOUT_FILENO);
  if (request.format != ExportFormat::json) write_export_header(out, request, true);
  bool all_good = true;
  long number = 0;
  // A line over the loan file's size is refused unread, and not kept.
  std::string line;
  bool too_long = false;
  const auto end_of_line = [&] {
    ++number;
    std::string_view text = line;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (too_long) {
      say_error("line " + std::to_string(number), "", "larger than 1 MiB");
      all_good = false;
    } else if (text.find_first_not_of(" \t") != std::string_view::npos) {
      all_good = batch_line(out, request, text, number, loan) && all_good;
    }
    line.clear();
    too_long = false;
    // Once standard output has refused a write, the rest would be computed
    // for nothing: the batch stops there.
    return out.error().empty();
  };
  std::vector<char> chunk(1024 * 1024);
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      say_error("standard input", "", std::strerror(errno));
      return finish(out, EXPORT_REFUSED);
    }
    if (n == 0) break;
    std::string_view rest(chunk.data(), static_cast<std::size_t>(n));
    while (!rest.empty()) {
      const std::size_t newline = rest.find('\n');
      const std::string_view piece = rest.substr(0, newline);
      if (!too_long) {
        if (line.size() + piece.size() > MAX_LOAN_FILE_BYTES) {
          too_long = true;
          line.clear();
        } else {
          line.append(piece);
        }
      }
      if (newline == std::string_view::npos) break;
      if (!end_of_line()) return finish(out, EXPORT_FAILED);
      rest.remove_prefix(newline + 1);
    }
  }
  // A last line without its line end.
  if (!line.empty() || too_long) end_of_line();
  if (!out.flush()) {
    say_error("standard output", "", out.error());
    return EXPORT_FAILED;
  }
  return all_good ? EXPORT_OK : EXPORT_FAILED;
}
