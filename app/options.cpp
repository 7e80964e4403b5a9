#include "app/options.h"

#include <getopt.h>

#include <string>
#include <utility>
#include <vector>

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
  // getopt_long wants a writable argv with the program's name first; the
  // leading '-' returns the other arguments in order (as 1), ':' reports a
  // missing path as ':' and opterr = 0 keeps its own messages away.
  std::vector<std::string> texts{"kestram8"};
  texts.insert(texts.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& t : texts) argv.push_back(t.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(texts.size());
  static const option LONG_OPTIONS[] = {
      {"printer", required_argument, nullptr, 'p'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;
  optind = 0;  // a fresh scan, for every call

  Options options;
  const auto take_loan_path = [&](std::string_view path) {
    if (!options.loan_path.empty()) return false;
    options.loan_path = path;
    return true;
  };
  for (;;) {
    const int at = optind == 0 ? 1 : optind;
    const int c = getopt_long(argc, argv.data(), "-:h", LONG_OPTIONS, nullptr);
    if (c == -1) break;
    // The argument as typed: getopt_long also takes a long option cut short
    // (--print), which this program does not.
    std::string_view arg;
    if (at < argc) arg = texts[static_cast<std::size_t>(at)];
    const bool whole = arg == "-h" || arg == "--help" || arg == "--version" ||
                       arg == PRINTER_OPTION ||
                       (arg.starts_with(PRINTER_OPTION) && arg[PRINTER_OPTION.size()] == '=');
    switch (c) {
      case 'h':
      case 'V':
        if (!whole) return failed("unknown option " + quoted(arg));
        options.action = c == 'h' ? Options::Action::help : Options::Action::version;
        return options;
      case 'p':
        if (!whole) return failed("unknown option " + quoted(arg));
        if (*optarg == '\0') return failed("option '--printer' needs a path");
        options.printer_path = optarg;
        break;
      case ':':
        return failed("option '--printer' needs a path");
      case 1:
        // One loan file, by its name: standard input is no file to keep.
        if (*optarg == '\0' || std::string_view(optarg) == "-" || !take_loan_path(optarg)) {
          return failed("unexpected argument " + quoted(optarg));
        }
        break;
      default:
        return failed("unknown option " + quoted(arg));
    }
  }
  // After "--", only the loan file.
  for (int i = optind; i < argc; ++i) {
    if (!take_loan_path(texts[static_cast<std::size_t>(i)])) {
      return failed("unexpected argument " + quoted(texts[static_cast<std::size_t>(i)]));
    }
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
