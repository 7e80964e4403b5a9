/*
 * Turns the program's arguments into one Options value and works out the printer's path and
 * timeout from their text. parse_options scans with getopt_long, refusing what is wrong in a
 * single argument as it meets it, and hands the rest to checked, which judges the combination and
 * settles the action. An error leaves through failed, so main sees a usage_error and its reason
 * rather than an exception. The option letters tie the parts together: the long option table, the
 * export table and the switch in parse_options have to agree on them. Nothing here reads the
 * environment or writes output; main passes the variables in and prints the texts.
 */
#include "app/options.h"

#include <getopt.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/printer.h"

#ifndef KESTRAM8_VERSION
#error "the build defines KESTRAM8_VERSION"
#endif

namespace {
// Starts from fresh Options, so whatever was read before the error is dropped and only the reason
// goes back.
Options failed(std::string error) {
  Options o;
  o.action = Options::Action::usage_error;
  o.error = std::move(error);
  return o;
}

std::string in_quotes(std::string_view s) {
  return "'" + std::string(s) + "'";
}

// With a null flag, getopt_long returns the last column, which the switch in parse_options acts
// on. These letters are internal and case counts ('p' is the printer, 'P' the print export); only
// 'h' can also be typed, as -h. The row of nulls ends the table for getopt_long and for the loops
// below.
const option LONG_OPTIONS[] = {
    {"printer", required_argument, nullptr, 'p'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"schedule", no_argument, nullptr, 's'},
    {"year-end", no_argument, nullptr, 'y'},
    {"print", no_argument, nullptr, 'P'},
    {"summary", no_argument, nullptr, 'S'},
    {"batch", no_argument, nullptr, 'b'},
    {"format", required_argument, nullptr, 'f'},
    {"width", required_argument, nullptr, 'w'},
    {"range", required_argument, nullptr, 'r'},
    {"jobs", required_argument, nullptr, 'j'},
    {"no-header", no_argument, nullptr, 'H'},
    {"chart", no_argument, nullptr, 'c'},
    {"report", no_argument, nullptr, 'R'},
    {"height", required_argument, nullptr, 'e'},
    {nullptr, 0, nullptr, 0},
};

// The argument names an option in full: getopt_long also takes a long
// option cut short (--sched), which this program does not.
bool typed_in_full(std::string_view arg) {
  if (arg == "-h") return true;
  for (const option* o = LONG_OPTIONS; o->name != nullptr; ++o) {
    const std::string name = std::string("--") + o->name;
    if (arg == name) return true;
    // The form with "=" counts only where a value is taken: --format=csv is full, --batch=1 is not
    // and ends as an unknown option.
    if (o->has_arg == required_argument && arg.starts_with(name + "=")) return true;
  }
  return false;
}

// The long option whose value is missing, as typed.
std::string option_named(int c) {
  // Takes the letter getopt_long leaves in optopt, so 'w' gives "--width".
  for (const option* o = LONG_OPTIONS; o->name != nullptr; ++o) {
    if (o->val == c) return std::string("--") + o->name;
  }
  return "";
}

// A count or a range of installments, as P's choice takes them: N or A,B.
// Whether the installments are in the schedule is the export's to say.
bool range_text(std::string_view s) {
  // Checks the form only: "12" and "3,8" pass, and so does "8,3", while "3," and "," fail on an
  // empty side. A second comma lands in the right-hand part and fails there as no digit.
  const auto digits = [](std::string_view d) {
    return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const auto comma = s.find(',');
  if (comma == std::string_view::npos) return digits(s);
  return digits(s.substr(0, comma)) && digits(s.substr(comma + 1));
}

// A count of threads for --jobs, 1 to MAX_BATCH_JOBS; 0 for anything else.
int jobs_count(std::string_view s) {
  // At most four digits, so std::stoi can neither throw nor overflow. Leading zeros count as
  // digits: "0008" is 8, "00008" is refused.
  if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string_view::npos) {
    return 0;
  }
  const int n = std::stoi(std::string(s));
  return n <= MAX_BATCH_JOBS ? n : 0;
}

// The export each export option asks for, by its option letter.
struct ExportOption {
  int val;
  ExportKind kind;
};
// Each letter here also needs its row in LONG_OPTIONS and its case label in parse_options.
constexpr ExportOption EXPORTS[] = {
    {'s', ExportKind::schedule}, {'y', ExportKind::year_end}, {'P', ExportKind::print},
    {'S', ExportKind::summary},  {'c', ExportKind::chart},    {'R', ExportKind::report},
};

// The chart's width or height in pixels, |least| to |most|; 0 for anything
// else.
int pixels(std::string_view s, int least, int most) {
  // Five digits at most keep std::stoi in range. Since 0 means refused, |least| has to be above 0.
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string_view::npos) {
    return 0;
  }
  const int n = std::stoi(std::string(s));
  return n >= least && n <= most ? n : 0;
}

// The sizes typed with --width and --height, read for the export asked:
// the paper's columns for --print, the picture's pixels for --chart. The
// reason one is refused, or empty.
std::string take_sizes(ExportRequest& r, const std::optional<std::string>& width,
                       const std::optional<std::string>& height) {
  const bool chart = r.kind == ExportKind::chart;
  if (width && r.kind == ExportKind::print) {
    // Compared as text, so "080" is refused although its number would fit.
    if (*width != "80" && *width != "132") {
      return "option '--width' takes 80 or 132, not " + in_quotes(*width);
    }
    r.width = *width == "80" ? 80 : 132;
  } else if (width && !chart) {
    return "option '--width' is for --print and --chart";
  }
  if (height && !chart) return "option '--height' is for --chart";
  if (!chart) return {};
  // A size that was not typed leaves |taken| at the request's default. A refused one leaves 0
  // there, which does no harm because the caller then drops the whole request.
  const auto take = [](const std::optional<std::string>& typed, const char* name, int least,
                       int most, int& taken) -> std::string {
    if (!typed) return {};
    taken = pixels(*typed, least, most);
    if (taken != 0) return {};
    return std::string("option '--") + name + "' takes " + std::to_string(least) + " to " +
           std::to_string(most) + " (pixels) for --chart, not " + in_quotes(*typed);
  };
  std::string why = take(width, "width", SMALLEST_CHART.width, LARGEST_CHART.width, r.chart.width);
  // The height is looked at only when the width passed, so the user gets one reason at a time.
  if (why.empty()) {
    why = take(height, "height", SMALLEST_CHART.height, LARGEST_CHART.height, r.chart.height);
  }
  return why;
}

// Why an export does not go with --batch, which stays a filter of data:
// each of these is made for one loan. Empty for the others.
std::string batch_refusal(ExportKind kind) {
  switch (kind) {
    case ExportKind::print:
      return "option '--print' does not go with --batch";
    case ExportKind::chart:
      return "option '--chart' does not go with --batch: a chart is one picture of one loan";
    case ExportKind::report:
      return "option '--report' does not go with --batch: a report is one page of one loan";
    default:
      return {};
  }
}

// What was asked for, checked as a whole once every argument is read.
Options checked(Options o, const std::string& kind_word, bool batch, bool printer, bool format,
                const std::optional<std::string>& width, const std::optional<std::string>& height,
                bool range, bool batch_only) {
  // Without an export nothing reads a loan from standard input, so "-" is no file name here. With
  // --batch it goes on to the refusal of any loan path below.
  if (!o.loan_path.empty() && o.loan_path == "-" && kind_word.empty() && !batch) {
    return failed("unexpected argument '-'");
  }
  if (batch_only && !batch) return failed("options '--jobs' and '--no-header' are for --batch");
  const bool exporting = batch || !kind_word.empty();
  if (!exporting && format) return failed("option '--format' is for an export or --batch");
  if (exporting && printer) return failed("option '--printer' is for the program on the terminal");
  // Comes before the size and range checks, so --batch --print --width 99 is told that --print
  // does not fit, not that 99 is wrong.
  if (batch && !batch_refusal(o.request.kind).empty()) return failed(batch_refusal(o.request.kind));
  if (format && !is_table(o.request) && o.request.kind != ExportKind::summary) {
    return failed("option '--format' does not go with " + kind_word);
  }
  if (range && o.request.kind != ExportKind::print)
    return failed("option '--range' is for --print");
  // Also stores the sizes in the request, so it has to run before any return that hands |o| back
  // as good.
  if (std::string why = take_sizes(o.request, width, height); !why.empty()) return failed(why);
  // The action is still run, its default, and the loan path may be empty.
  if (!exporting) return o;
  if (batch) {
    // The batch takes its loans from standard input, so a named file has no place.
    if (!o.loan_path.empty()) return failed("unexpected argument " + in_quotes(o.loan_path));
    o.action = Options::Action::batch;
    return o;
  }
  if (o.loan_path.empty()) {
    return failed("option " + in_quotes(kind_word) + " needs a loan file, or - for standard input");
  }
  o.action = Options::Action::export_loan;
  return o;
}
}  // namespace

// Options may come in any order, since whatever depends on another option waits for checked:
// --width 80 --print and --print --width 80 give the same request. getopt_long keeps its place in
// global variables, so two calls must not overlap.
Options parse_options(std::span<const char* const> args) {
  // getopt_long wants a writable argv with the program's name first; the
  // leading '-' returns the other arguments in order (as 1), ':' reports a
  // missing value as ':' and opterr = 0 keeps its own messages away.
  std::vector<std::string> texts{"kestram8"};
  texts.insert(texts.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of |texts|, which must not grow or change from here on.
  for (std::string& t : texts) argv.push_back(t.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(texts.size());
  opterr = 0;
  optind = 0;  // a fresh scan, for every call

  Options options;
  // The export option as typed; empty for none.
  std::string kind_word;
  bool batch = false, printer = false, format = false, range = false;
  // --width and --height as typed, read once the export is known.
  std::optional<std::string> width, height;
  // --jobs or --no-header given.
  bool batch_only = false;
  // An empty loan_path stands for none given, so a second name is recognised by the first being
  // there.
  const auto take_loan_path = [&](std::string_view path) {
    if (!options.loan_path.empty()) return false;
    options.loan_path = path;
    return true;
  };
  for (;;) {
    // The index of the argument about to be scanned, taken before getopt_long moves optind past it
    // and its value. The 0 set above means a scan not yet begun, which starts at 1. For --format
    // json x.json the calls see 1, then 3.
    const int at = optind == 0 ? 1 : optind;
    const int c = getopt_long(argc, argv.data(), "-:h", LONG_OPTIONS, nullptr);
    if (c == -1) break;
    std::string_view arg;
    if (at < argc) arg = texts[static_cast<std::size_t>(at)];
    // Judges the argument as typed: getopt_long would accept --sched, and would read -hh as -h.
    // Plain arguments (1) are no options, and a missing value (':') has its own message below.
    if (c != 1 && c != ':' && !typed_in_full(arg))
      return failed("unknown option " + in_quotes(arg));
    switch (c) {
      case 'h':
      case 'V':
        options.action = c == 'h' ? Options::Action::help : Options::Action::version;
        // Returns at once, without checked: --jobs 4 --help shows the help although --jobs lacks
        // its --batch.
        return options;
      case 'p':
        // An empty path has to be refused here, because chosen_printer_path reads an empty
        // printer_path as no option given.
        if (*optarg == '\0') return failed("option '--printer' needs a path");
        options.printer_path = optarg;
        printer = true;
        break;
      case 's':
      case 'y':
      case 'P':
      case 'S':
      case 'c':
      case 'R':
        for (const ExportOption& e : EXPORTS) {
          if (e.val != c) continue;
          // The same export asked for twice is accepted; only two different kinds clash.
          if (!kind_word.empty() && e.kind != options.request.kind) {
            return failed("options " + in_quotes(kind_word) + " and " + in_quotes(arg) +
                          " ask for two exports");
          }
          kind_word = arg;
          options.request.kind = e.kind;
        }
        break;
      case 'b':
        batch = true;
        break;
      case 'f':
        format = true;
        if (std::string_view(optarg) == "csv") {
          options.request.format = ExportFormat::csv;
        } else if (std::string_view(optarg) == "json") {
          options.request.format = ExportFormat::json;
        } else {
          return failed("option '--format' takes csv or json, not " + in_quotes(optarg));
        }
        break;
      case 'w':
        width = optarg;
        break;
      case 'e':
        height = optarg;
        break;
      case 'r':
        range = true;
        if (!range_text(optarg)) {
          return failed("option '--range' takes N or A,B (installments), not " + in_quotes(optarg));
        }
        options.request.range = optarg;
        break;
      case 'j':
        batch_only = true;
        options.jobs = jobs_count(optarg);
        // In Options, 0 jobs means as many as the cores, so a typed 0 must be refused rather than
        // passed on.
        if (options.jobs == 0) {
          return failed("option '--jobs' takes a whole number from 1 to " +
                        std::to_string(MAX_BATCH_JOBS) + ", not " + in_quotes(optarg));
        }
        break;
      case 'H':
        batch_only = true;
        options.header = false;
        break;
      case ':': {
        const std::string name = option_named(optopt);
        if (name == "--printer") return failed("option '--printer' needs a path");
        return failed("option " + in_quotes(name) + " needs a value");
      }
      case 1:
        // One loan file, by its name; standard input only for an export.
        if (*optarg == '\0' || !take_loan_path(optarg)) {
          return failed("unexpected argument " + in_quotes(optarg));
        }
        break;
      default:
        return failed("unknown option " + in_quotes(arg));
    }
  }
  // After "--", only the loan file.
  for (int i = optind; i < argc; ++i) {
    if (!take_loan_path(texts[static_cast<std::size_t>(i)])) {
      return failed("unexpected argument " + in_quotes(texts[static_cast<std::size_t>(i)]));
    }
  }
  return checked(std::move(options), kind_word, batch, printer, format, width, height, range,
                 batch_only);
}

std::string chosen_printer_path(const Options& options, const char* variable_value) {
  if (!options.printer_path.empty()) return options.printer_path;
  if (variable_value != nullptr && *variable_value != '\0') return variable_value;
  return std::string(DEFAULT_PRINTER_PATH);
}

std::chrono::milliseconds chosen_printer_timeout(const char* variable_value) {
  const std::string_view text = variable_value != nullptr ? variable_value : "";
  // Four digits are enough for the largest timeout and keep std::stoi in range.
  const bool digits = !text.empty() && text.size() <= 4 &&
                      text.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits) return PRINTER_TIMEOUT;
  const int seconds = std::stoi(std::string(text));
  // "90" gives 90,000 milliseconds; "0" and "3601" fall back to the standard time without a
  // message.
  if (seconds < 1 || seconds > MAX_PRINTER_TIMEOUT_SECONDS) return PRINTER_TIMEOUT;
  return std::chrono::seconds(seconds);
}

// Goes to standard output for --help and to standard error after a usage error. The text is
// written by hand, so a change to LONG_OPTIONS or to a default has to be made here too.
std::string usage_text() {
  return "Usage: kestram8 [--printer PATH] [LOANFILE]\n"
         "       kestram8 --schedule | --year-end | --summary [--format F] LOANFILE\n"
         "       kestram8 --print [--width 80|132] [--range N|A,B] LOANFILE\n"
         "       kestram8 --chart [--width PX] [--height PX] | --report LOANFILE\n"
         "       kestram8 --batch [--schedule | --year-end | --summary] [--format F]\n"
         "       kestram8 --help | --version\n"
         "Mortgage amortization calculator for an 80x25 colour text terminal.\n"
         "\n"
         "  LOANFILE        open this loan file (JSON) instead of the sample loan and\n"
         "                  save every change in it; a missing one is created at the\n"
         "                  first change; an export reads - as standard input\n"
         "  --printer PATH  print to PATH, a file or a printer device, instead of\n"
         "                  ./kestram8.prn (the variable KESTRAM8_PRINTER does the same)\n"
         "  --schedule      export the schedule (CSV); --year-end: the year lines\n"
         "  --print         export option P's bytes, --width 80|132, --range N or A,B\n"
         "  --summary       export the key figures, reworks beside the plain schedule\n"
         "  --chart         an SVG picture, 800x600; --report: an HTML page to print\n"
         "  --format F      csv or json;  --batch: one loan a line of standard input\n"
         "  --jobs N        threads for --batch (all cores);  --no-header: no CSV header\n"
         "The keys, the arithmetic and the printed output: man kestram8\n";
}

std::string version_text() {
  // The pieces are joined by the compiler, so the build has to define the version as a quoted
  // string.
  return "kestram8 " KESTRAM8_VERSION "\n";
}
