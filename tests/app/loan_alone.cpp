// The command line's exports and batch filter, built from the exports, the
// loan file's reading and replay, the engine's core and the reports' sums
// and print job alone: without the loan the program holds, its screens and
// its own loan file. That it links at all is the check that none of them
// reaches for the program's loan; check_loan_alone.sh then sees that it
// writes what the program writes.
#include <span>

#include "app/batch.h"
#include "app/command.h"
#include "app/options.h"

int main(int argc, char** argv) {
  const std::span<const char* const> args(argv, static_cast<std::size_t>(argc));
  const Options options = parse_options(args.empty() ? args : args.subspan(1));
  switch (options.action) {
    case Options::Action::export_loan:
      return run_export(options.loan_path, options.request);
    case Options::Action::batch:
      return run_batch(batch_request(options));
    default:
      say_error("", "",
                "this program only exports: --schedule, --year-end, --print, --summary, --chart, "
                "--report");
      return USAGE_ERROR_STATUS;
  }
}
