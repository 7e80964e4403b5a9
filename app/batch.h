// The batch filter: JSON Lines on standard input, one loan a line, each
// with an optional "id"; blank lines are skipped. The input is cut into
// blocks of lines, the blocks' loans are worked out on several threads,
// each block into a buffer of its own, and the buffers are written in the
// order of the input: the output is the same, byte for byte, whatever the
// number of threads, and the memory held is a few blocks a thread, however
// long the input. A bad line is said on standard error (in the order of
// the input too) and skipped.
#pragma once

#include <unistd.h>

#include <cstddef>

#include "files/exports.h"

// --jobs takes 1 to this many threads.
inline constexpr int MAX_BATCH_JOBS = 1024;

struct BatchRequest {
  ExportRequest request;
  // The threads that work out the loans; 1 works them out on the calling
  // thread alone, one line after another; 0 takes as many as usable_cores().
  int jobs = 0;
  // The CSV header line before the loans (JSON has none).
  bool header = true;
  // A block ends after this many lines, or at the line end that brings its
  // text to block_bytes.
  std::size_t block_lines = 16;
  std::size_t block_bytes = 256 * 1024;
};

// The cores this process may run on, at least 1.
int usable_cores();

// The batch from |input| to |output|, its messages to |errors|. Returns the
// exit status: EXPORT_FAILED when a line was bad or the output could not
// be written (the batch stops at the first write that fails),
// EXPORT_REFUSED when the input could not be read.
int run_batch(const BatchRequest& batch, int input = STDIN_FILENO, int output = STDOUT_FILENO,
              int errors = STDERR_FILENO);
