// The command line as main reads it, and where printing goes.
#include "app/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// The list holds the arguments without the program's name: an empty one is a plain run.
Options parse(std::vector<const char*> args) {
  return parse_options(args);
}

// All four results are compared, for a refused command line as well. The loan path has a default
// so that rows without a loan file can leave it out.
struct ParseCase {
  std::vector<const char*> args;
  Options::Action action;
  std::string printer_path;  // for run
  std::string error;         // for usage_error
  std::string loan_path = "";
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// ParseCase. The brackets make an empty argument visible, as [] in a failure message.
void PrintTo(const ParseCase& c, std::ostream* os) {
  for (const char* a : c.args) *os << '[' << a << ']';
}

using Action = Options::Action;
// A repeated --printer lets the last path win, while of --help and --version the first one read
// settles the action. After "--" an argument is a loan file whatever it looks like. A lone "-" is
// refused here, though the export cases below accept it as the loan.
const ParseCase PARSE_CASES[] = {
    {{}, Action::run, "", ""},
    {{"--printer", "/dev/usb/lp0"}, Action::run, "/dev/usb/lp0", ""},
    {{"--printer=out.prn"}, Action::run, "out.prn", ""},
    {{"--printer", "a.prn", "--printer=b.prn"}, Action::run, "b.prn", ""},
    // A path is taken as it stands, even one that looks like an option.
    {{"--printer", "--help"}, Action::run, "--help", ""},
    {{"--printer", "a.prn", "--"}, Action::run, "a.prn", ""},
    {{"--help"}, Action::help, "", ""},
    {{"-h"}, Action::help, "", ""},
    {{"--version"}, Action::version, "", ""},
    // The first of them decides, whatever follows.
    {{"--version", "--help"}, Action::version, "", ""},
    {{"--help", "--bogus"}, Action::help, "", ""},
    {{"--bogus", "--help"}, Action::usage_error, "", "unknown option '--bogus'"},
    {{"-x"}, Action::usage_error, "", "unknown option '-x'"},
    {{"--printerx"}, Action::usage_error, "", "unknown option '--printerx'"},
    {{"--print=a.prn"}, Action::usage_error, "", "unknown option '--print=a.prn'"},
    {{"--printer"}, Action::usage_error, "", "option '--printer' needs a path"},
    {{"--printer="}, Action::usage_error, "", "option '--printer' needs a path"},
    {{"--printer", ""}, Action::usage_error, "", "option '--printer' needs a path"},
    // One loan file, after the options or among them.
    {{"house.json"}, Action::run, "", "", "house.json"},
    {{"house.json", "--printer", "a.prn"}, Action::run, "a.prn", "", "house.json"},
    {{"--", "--help"}, Action::run, "", "", "--help"},
    {{"a.json", "b.json"}, Action::usage_error, "", "unexpected argument 'b.json'"},
    {{"a.json", "--", "b.json"}, Action::usage_error, "", "unexpected argument 'b.json'"},
    {{"-"}, Action::usage_error, "", "unexpected argument '-'"},
    {{""}, Action::usage_error, "", "unexpected argument ''"},
};

class ParseOptions : public testing::TestWithParam<ParseCase> {};
}  // namespace

TEST_P(ParseOptions, ActionPathAndError) {
  const ParseCase& c = GetParam();
  const Options o = parse(c.args);
  // Nothing is skipped for an error, so a refused line must leave both paths empty: "a.json
  // b.json" expects the error and an empty loan path, not a.json.
  EXPECT_EQ(o.action, c.action);
  EXPECT_EQ(o.printer_path, c.printer_path);
  EXPECT_EQ(o.error, c.error);
  EXPECT_EQ(o.loan_path, c.loan_path);
}

// Each row of the table runs as a test of its own, named by its index, so a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Arguments, ParseOptions, testing::ValuesIn(PARSE_CASES));

TEST(ChosenPrinterPath, OptionThenVariableThenTheWorkingDirectoryFile) {
  Options given;
  given.printer_path = "/dev/usb/lp0";
  // An empty printer path in the options means that the user gave none.
  const Options none;
  EXPECT_EQ(chosen_printer_path(given, "from-variable.prn"), "/dev/usb/lp0");
  EXPECT_EQ(chosen_printer_path(given, nullptr), "/dev/usb/lp0");
  EXPECT_EQ(chosen_printer_path(none, "from-variable.prn"), "from-variable.prn");
  // A variable set to nothing counts the same as one not set, the null pointer below: both fall
  // through to the file in the working directory.
  EXPECT_EQ(chosen_printer_path(none, ""), "kestram8.prn");
  EXPECT_EQ(chosen_printer_path(none, nullptr), "kestram8.prn");
}

TEST(UsageText, NamesEveryOptionWithinEightyColumns) {
  const std::string usage = usage_text();
  // The newline is part of the expected text, which pins the whole first line: nothing may be
  // added after [LOANFILE].
  EXPECT_TRUE(usage.starts_with("Usage: kestram8 [--printer PATH] [LOANFILE]\n")) << usage;
  // The batch filter takes each export that --schedule, --year-end and
  // --summary name, as its synopsis says (its loans come on standard input,
  // as the list below says: the usage keeps to 20 lines, so that an error
  // above it stays on a 25-row terminal).
  for (const char* option :
       {"--printer PATH", "LOANFILE", "--help", "--version", "KESTRAM8_PRINTER", "--jobs N",
        "--no-header", "--batch [--schedule | --year-end | --summary] [--format F]\n"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  EXPECT_LE(std::count(usage.begin(), usage.end(), '\n'), 20) << usage;
  // Each turn takes the text from start up to the next newline, then moves start just past it. The
  // newline is not counted: with start at 0 and the newline at 79 the line has 79 characters and
  // passes, and one more fails. Text after the last newline is not measured, because the search
  // then finds nothing.
  for (std::size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos;
       start = end + 1) {
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
  }
}

namespace {
// In a row that expects a usage error only the action and the error text are compared; its empty
// request and loan path are fillers.
struct ExportCase {
  std::vector<const char*> args;
  Options::Action action;
  ExportRequest request;
  std::string loan_path;
  std::string error;  // for usage_error
};

// An overload for this type, since the one above takes only a ParseCase.
void PrintTo(const ExportCase& c, std::ostream* os) {
  for (const char* a : c.args) *os << '[' << a << ']';
}

using Kind = ExportKind;
using Format = ExportFormat;
// A request lists the kind, format, print width, range and chart size, in that order. An empty one
// holds the defaults, which is what --schedule and a bare --batch give. With --chart, --width goes
// to the chart size and the print width stays 80, so 1200 is taken there while 80 is refused.
// Order does not matter: --height=900 is accepted ahead of --chart. Where two complaints are
// possible the row fixes which one wins: --report --batch --summary is told of two exports, not of
// the batch.
const ExportCase EXPORT_CASES[] = {
    {{"--schedule", "house.json"}, Action::export_loan, {}, "house.json", ""},
    {{"-", "--year-end"}, Action::export_loan, {Kind::year_end, Format::standard, 80, ""}, "-", ""},
    {{"--summary", "--format", "json", "-"},
     Action::export_loan,
     {Kind::summary, Format::json, 80, ""},
     "-",
     ""},
    {{"--print", "--width=132", "--range", "12,18", "h.json"},
     Action::export_loan,
     {Kind::print, Format::standard, 132, "12,18"},
     "h.json",
     ""},
    // Whether the schedule holds the installments is the export's to say.
    {{"--print", "--range", "1000", "h.json"},
     Action::export_loan,
     {Kind::print, Format::standard, 80, "1000"},
     "h.json",
     ""},
    {{"--chart", "h.json"}, Action::export_loan, {Kind::chart}, "h.json", ""},
    {{"--height=900", "--chart", "--width", "1200", "-"},
     Action::export_loan,
     {Kind::chart, Format::standard, 80, "", {1200, 900}},
     "-",
     ""},
    // The smallest and the largest picture taken.
    {{"--chart", "--width", "480", "--height", "3000", "h.json"},
     Action::export_loan,
     {Kind::chart, Format::standard, 80, "", {480, 3000}},
     "h.json",
     ""},
    {{"--report", "-"}, Action::export_loan, {Kind::report}, "-", ""},
    {{"--batch"}, Action::batch, {}, "", ""},
    {{"--batch", "--summary", "--format=csv"},
     Action::batch,
     {Kind::summary, Format::csv, 80, ""},
     "",
     ""},
    // Refused: each with its reason.
    {{"--schedule"},
     Action::usage_error,
     {},
     "",
     "option '--schedule' needs a loan file, or - for standard input"},
    {{"--schedule", "--print", "h.json"},
     Action::usage_error,
     {},
     "",
     "options '--schedule' and '--print' ask for two exports"},
    {{"--format", "xml", "--schedule", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--format' takes csv or json, not 'xml'"},
    {{"--format", "json", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--format' is for an export or --batch"},
    {{"--print", "--width", "100", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--width' takes 80 or 132, not '100'"},
    {{"--print", "--range", "1-5", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--range' takes N or A,B (installments), not '1-5'"},
    {{"--schedule", "--range", "5", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--range' is for --print"},
    {{"--print", "--format", "json", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--format' does not go with --print"},
    {{"--batch", "--print"},
     Action::usage_error,
     {},
     "",
     "option '--print' does not go with --batch"},
    {{"--batch", "h.json"}, Action::usage_error, {}, "", "unexpected argument 'h.json'"},
    // The chart and the report are of one loan; the batch stays a filter.
    {{"--batch", "--chart"},
     Action::usage_error,
     {},
     "",
     "option '--chart' does not go with --batch: a chart is one picture of one loan"},
    {{"--report", "--batch", "--summary"},
     Action::usage_error,
     {},
     "",
     "options '--report' and '--summary' ask for two exports"},
    {{"--report", "--batch"},
     Action::usage_error,
     {},
     "",
     "option '--report' does not go with --batch: a report is one page of one loan"},
    {{"--chart", "--width", "479", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--width' takes 480 to 4000 (pixels) for --chart, not '479'"},
    {{"--chart", "--width=4001", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--width' takes 480 to 4000 (pixels) for --chart, not '4001'"},
    {{"--chart", "--height", "359", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--height' takes 360 to 3000 (pixels) for --chart, not '359'"},
    {{"--chart", "--height", "600px", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--height' takes 360 to 3000 (pixels) for --chart, not '600px'"},
    {{"--chart", "--width", "80", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--width' takes 480 to 4000 (pixels) for --chart, not '80'"},
    {{"--print", "--width", "800", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--width' takes 80 or 132, not '800'"},
    {{"--report", "--width", "800", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--width' is for --print and --chart"},
    {{"--print", "--height", "600", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--height' is for --chart"},
    {{"--height", "600", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--height' is for --chart"},
    {{"--chart", "--format", "json", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--format' does not go with --chart"},
    {{"--chart", "--range", "5", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--range' is for --print"},
    {{"--chart"},
     Action::usage_error,
     {},
     "",
     "option '--chart' needs a loan file, or - for standard input"},
    {{"--schedule", "--printer", "a.prn", "h.json"},
     Action::usage_error,
     {},
     "",
     "option '--printer' is for the program on the terminal"},
    {{"--sched", "h.json"}, Action::usage_error, {}, "", "unknown option '--sched'"},
    {{"--format"}, Action::usage_error, {}, "", "option '--format' needs a value"},
};

class ParseExports : public testing::TestWithParam<ExportCase> {};
}  // namespace

// The request is compared field by field, so a failure shows which part of it differs.
TEST_P(ParseExports, ActionRequestAndError) {
  const ExportCase& c = GetParam();
  const Options o = parse(c.args);
  EXPECT_EQ(o.action, c.action);
  EXPECT_EQ(o.error, c.error);
  // What a refused command line leaves in the request and the loan path is not laid down, so the
  // comparison stops here.
  if (c.action == Action::usage_error) return;
  EXPECT_EQ(o.loan_path, c.loan_path);
  EXPECT_EQ(o.request.kind, c.request.kind);
  EXPECT_EQ(o.request.format, c.request.format);
  EXPECT_EQ(o.request.width, c.request.width);
  EXPECT_EQ(o.request.range, c.request.range);
  // Checked for the other exports too. A row that names no chart size expects whatever default the
  // request type holds, so a change of that default needs no change in the table.
  EXPECT_EQ(o.request.chart.width, c.request.chart.width);
  EXPECT_EQ(o.request.chart.height, c.request.chart.height);
}

// The prefix can be the same as for the other suites, because the full test name also contains the
// name of the suite.
INSTANTIATE_TEST_SUITE_P(Arguments, ParseExports, testing::ValuesIn(EXPORT_CASES));

namespace {
// The batch's threads and header.
struct BatchCase {
  // Has no field for the action: the test works it out from whether an error is expected.
  std::vector<const char*> args;
  // Zero comes only from leaving the option out, since a typed 0 is refused.
  int jobs;  // 0: as many as the cores
  // True unless --no-header is given.
  bool header;
  std::string error;  // for a usage error
};

void PrintTo(const BatchCase& c, std::ostream* os) {
  for (const char* a : c.args) *os << '[' << a << ']';
}

// Both ends of the range are tried from each side: 1 and 1024 are taken, 0 and 1025 refused. When
// --jobs is repeated the last one counts, so 2 followed by 1024 gives 1024. In the refused rows
// the number and the header flag are fillers. Without --batch one message names both options,
// whichever of them was typed.
const BatchCase BATCH_CASES[] = {
    {{"--batch"}, 0, true, ""},
    {{"--batch", "--jobs", "4"}, 4, true, ""},
    {{"--jobs=1", "--no-header", "--batch", "--summary"}, 1, false, ""},
    {{"--batch", "--jobs", "2", "--jobs", "1024"}, 1024, true, ""},
    {{"--batch", "--jobs", "0"},
     0,
     true,
     "option '--jobs' takes a whole number from 1 to 1024, not '0'"},
    {{"--batch", "--jobs", "1025"},
     0,
     true,
     "option '--jobs' takes a whole number from 1 to 1024, not '1025'"},
    {{"--batch", "--jobs=-2"},
     0,
     true,
     "option '--jobs' takes a whole number from 1 to 1024, not '-2'"},
    {{"--batch", "--jobs", "four"},
     0,
     true,
     "option '--jobs' takes a whole number from 1 to 1024, not 'four'"},
    {{"--batch", "--jobs"}, 0, true, "option '--jobs' needs a value"},
    {{"--jobs", "4"}, 0, true, "options '--jobs' and '--no-header' are for --batch"},
    {{"--schedule", "--no-header", "h.json"},
     0,
     true,
     "options '--jobs' and '--no-header' are for --batch"},
    {{"--no-head", "--batch"}, 0, true, "unknown option '--no-head'"},
};

class ParseBatch : public testing::TestWithParam<BatchCase> {};
}  // namespace

TEST_P(ParseBatch, JobsAndHeader) {
  const BatchCase& c = GetParam();
  const Options o = parse(c.args);
  EXPECT_EQ(o.error, c.error);
  // An empty error text means that the line must be accepted as a batch, so a row for any other
  // action does not fit this table.
  EXPECT_EQ(o.action, c.error.empty() ? Action::batch : Action::usage_error);
  if (!c.error.empty()) return;
  // The options are turned into a batch request only once they are known to be valid, after the
  // return above.
  const BatchRequest batch = batch_request(o);
  EXPECT_EQ(batch.jobs, c.jobs);
  EXPECT_EQ(batch.header, c.header);
  // Compared with the parsed options and not with the table: this checks that the kind of export
  // survives the conversion, as --summary must in the third row.
  EXPECT_EQ(batch.request.kind, o.request.kind);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ParseBatch, testing::ValuesIn(BATCH_CASES));
