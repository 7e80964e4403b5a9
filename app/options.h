// The command line: what the user asked for, read without side effects so
// that main can answer --help and --version before touching the terminal.
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "app/batch.h"
#include "files/exports.h"

struct Options {
  enum class Action {
    run,          // start the program
    help,         // print the usage on standard output, exit 0
    version,      // print the version on standard output, exit 0
    usage_error,  // print the error and the usage on standard error, exit 2
    export_loan,  // write the loan file's export on standard output
    batch,        // the batch filter: loans on standard input, exports on output
  };
  Action action = Action::run;
  // The printer chosen with --printer; empty when none was given.
  std::string printer_path;
  // The loan file to open and keep up to date; empty for the sample loan.
  std::string loan_path;
  // What was wrong, for usage_error.
  std::string error;
  // What export_loan and batch write, and how.
  ExportRequest request;
  // The batch's threads (--jobs; 0 for as many as the cores) and whether
  // its CSV begins with the header line (--no-header leaves it out).
  int jobs = 0;
  bool header = true;
};

// What the batch is asked to do.
inline BatchRequest batch_request(const Options& options) {
  BatchRequest batch;
  batch.request = options.request;
  batch.jobs = options.jobs;
  batch.header = options.header;
  return batch;
}

inline constexpr std::string_view DEFAULT_PRINTER_PATH = "kestram8.prn";
inline constexpr const char* PRINTER_VARIABLE = "KESTRAM8_PRINTER";
inline constexpr const char* PRINTER_TIMEOUT_VARIABLE = "KESTRAM8_PRINTER_TIMEOUT";
inline constexpr int MAX_PRINTER_TIMEOUT_SECONDS = 3600;
inline constexpr int USAGE_ERROR_STATUS = 2;

// The arguments after the program's name, read from left to right: the
// first --help, --version or error decides; a later --printer replaces an
// earlier one. One argument that is no option names the loan file; "-"
// (standard input) names one only for an export.
Options parse_options(std::span<const char* const> args);

// Where printing goes: the --printer path, else the environment variable's
// value (nullptr when unset; an empty value counts as unset), else
// kestram8.prn in the working directory.
std::string chosen_printer_path(const Options& options, const char* variable_value);

// How long a printer may take no byte before a job fails with "Device
// timeout": the variable's whole number of seconds, from 1 to
// MAX_PRINTER_TIMEOUT_SECONDS, else (unset, empty, anything else) the
// standard 10 seconds.
std::chrono::milliseconds chosen_printer_timeout(const char* variable_value);

std::string usage_text();
std::string version_text();
