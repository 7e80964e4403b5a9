#include "app/options.h"

#include <string>
#include <utility>

#include "platform/printer.h"

#ifndef KESTRAM8_VERSION
#error "the build defines KESTRAM8_VERSION"
#endif

namespace {
constexpr std::string_view PRINTER_OPTION = "--printer";

Options failed(std::string error) {
  Options o;
  o.action = Options::Action::usage_error;
  o.error = std::move(error);
  return o;
}

std::string quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}
}  // namespace

Options parse_options(std::span<const char* const> args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.action = Options::Action::help;
      return options;
    }
    if (arg == "--version") {
      options.action = Options::Action::version;
      return options;
    }
    if (arg == "--") {
      // Only the loan file may follow the end of the options.
      for (std::size_t j = i + 1; j < args.size(); ++j) {
        if (!options.loan_path.empty()) return failed("unexpected argument " + quoted(args[j]));
        options.loan_path = args[j];
      }
      return options;
    }
    std::string_view path;
    if (arg == PRINTER_OPTION) {
      if (i + 1 == args.size()) return failed("option '--printer' needs a path");
      path = args[++i];
    } else if (arg.starts_with(PRINTER_OPTION) && arg[PRINTER_OPTION.size()] == '=') {
      path = arg.substr(PRINTER_OPTION.size() + 1);
    } else if (arg.starts_with("-") && arg != "-") {
      return failed("unknown option " + quoted(arg));
    } else if (arg.empty() || arg == "-" || !options.loan_path.empty()) {
      // One loan file, by its name: standard input is no file to keep.
      return failed("unexpected argument " + quoted(arg));
    } else {
      options.loan_path = arg;
      continue;
    }
    if (path.empty()) return failed("option '--printer' needs a path");
    options.printer_path = path;
  }
  return options;
}

std::string chosen_printer_path(const Options& options, const char* variable_value) {
  if (!options.printer_path.empty()) return options.printer_path;
  if (variable_value != nullptr && *variable_value != '\0') return variable_value;
  return std::string(DEFAULT_PRINTER_PATH);
}

std::chrono::milliseconds chosen_printer_timeout(const char* variable_value) {
  const std::string_view text = variable_value != nullptr ? variable_value : "";
  const bool digits = !text.empty() && text.size() <= 4 &&
                      text.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits) return PRINTER_TIMEOUT;
  const int seconds = std::stoi(std::string(text));
  if (seconds < 1 || seconds > MAX_PRINTER_TIMEOUT_SECONDS) return PRINTER_TIMEOUT;
  return std::chrono::seconds(seconds);
}

std::string usage_text() {
  return "Usage: kestram8 [--printer PATH] [LOANFILE]\n"
         "       kestram8 --help | --version\n"
         "Mortgage amortization calculator for an 80x25 colour text terminal.\n"
         "\n"
         "  LOANFILE        open this loan file (JSON) instead of the sample loan and\n"
         "                  save every change in it; a missing one is created at the\n"
         "                  first change\n"
         "  --printer PATH  print to PATH, a file or a printer device, instead of\n"
         "                  kestram8.prn in the working directory (the environment\n"
         "                  variable KESTRAM8_PRINTER does the same)\n"
         "  -h, --help      show this text and exit\n"
         "  --version       show the version and exit\n"
         "\n"
         "The keys, the arithmetic and the printed output: man kestram8\n";
}

std::string version_text() {
  return "kestram8 " KESTRAM8_VERSION "\n";
}
