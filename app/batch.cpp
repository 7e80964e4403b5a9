#include "app/batch.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/command.h"
#include "app/in_order.h"
#include "engine/loan.h"
#include "files/loan_file.h"
#include "files/output.h"

namespace {
// Lines of the input as they came, one after another in |text|, numbered
// from |first_number| on.
struct LineBlock {
  struct Line {
    std::size_t offset = 0;
    std::size_t size = 0;
    // Over the loan file's size: refused unread, and not kept.
    bool too_long = false;
  };
  long first_number = 1;
  std::string text;
  std::vector<Line> lines;
  // The input could not be read after these lines: why.
  std::string input_error;
};

// The input cut into blocks at line ends, read a large chunk at a time.
class BlockReader {
 public:
  BlockReader(int fd, std::size_t block_lines, std::size_t block_bytes)
      : fd_(fd), block_lines_(std::max<std::size_t>(block_lines, 1)), block_bytes_(block_bytes) {}
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;
  ~BlockReader() {
    for (const int fd : wake_) {
      if (fd >= 0) close(fd);
    }
  }

  // Lets halt() end a read that waits for input, from another thread. False
  // when it cannot.
  bool halts() { return wake_[0] >= 0 || pipe2(wake_, O_CLOEXEC | O_NONBLOCK) == 0; }
  void halt() {
    const char byte = 0;
    if (wake_[1] >= 0) (void)!::write(wake_[1], &byte, 1);
  }

  // The next block into |block|; false at the end of the input, or once
  // halted. A block ends at a line end, or at the end of the input with a
  // last line that has none.
  bool next(LineBlock& block) {
    block.text.clear();
    block.lines.clear();
    block.input_error.clear();
    block.first_number = number_ + 1;
    if (ended_) return false;
    // The line under way is the tail of the block's text, from line_start.
    std::size_t line_start = 0;
    const auto end_line = [&] {
      ++number_;
      block.lines.push_back({line_start, block.text.size() - line_start, too_long_});
      line_start = block.text.size();
      too_long_ = false;
    };
    for (;;) {
      while (begin_ < end_) {
        const char* start = chunk_.data() + begin_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        const std::size_t piece =
            newline != nullptr ? static_cast<std::size_t>(newline - start) : end_ - begin_;
        if (!too_long_) {
          if (block.text.size() - line_start + piece > MAX_LOAN_FILE_BYTES) {
            too_long_ = true;
            block.text.resize(line_start);
          } else {
            block.text.append(start, piece);
          }
        }
        if (newline == nullptr) {
          begin_ = end_;
          break;
        }
        begin_ += piece + 1;
        end_line();
        if (block.lines.size() >= block_lines_ || block.text.size() >= block_bytes_) return true;
      }
      if (at_end_) {
        // A last line without its line end.
        if (block.text.size() > line_start || too_long_) end_line();
        ended_ = true;
        return !block.lines.empty();
      }
      if (!fill(block)) {
        // What was read of a line that never ended is dropped.
        ended_ = true;
        return !block.lines.empty() || !block.input_error.empty();
      }
    }
  }

 private:
  // More of the input into the chunk; false when the input failed (the
  // reason in |block|) or the reader was halted.
  bool fill(LineBlock& block) {
    for (;;) {
      if (wake_[0] >= 0) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
          block.input_error = std::strerror(errno);
          return false;
        }
        if (fds[1].revents != 0) return false;
        // Ready, or failed: the read below says which.
        if (fds[0].revents == 0) continue;
      }
      const ssize_t n = ::read(fd_, chunk_.data(), chunk_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        block.input_error = std::strerror(errno);
        return false;
      }
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
      at_end_ = n == 0;
      return true;
    }
  }

  int fd_;
  std::size_t block_lines_;
  std::size_t block_bytes_;
  std::vector<char> chunk_ = std::vector<char>(1024 * 1024);
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  bool ended_ = false;
  bool too_long_ = false;
  long number_ = 0;
  int wake_[2] = {-1, -1};
};

// One block from its lines to its exports and its messages, with the loan
// each of its lines is read into afresh.
struct BlockSlot {
  LineBlock block;
  Output out;
  std::string messages;
  bool all_good = true;
  Loan loan;
};

// One line of a batch: its id (or its number) as CSV and as JSON, the loan
// read (into |loan|, afresh), and its lines written. False when the line
// was bad (said in |messages|).
bool batch_line(Output& out, std::string& messages, const ExportRequest& r, std::string_view line,
                long number, Loan& loan) {
  const std::string where = "line " + std::to_string(number);
  const auto refuse = [&](const std::string& field, const std::string& reason) {
    messages += error_line(where, field, reason);
    return false;
  };
  nlohmann::ordered_json doc;
  if (const LoanFileRead refused = parse_loan_json(line, doc); !refused.reason.empty()) {
    return refuse(refused.field, refused.reason);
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
        return refuse("id", "not a text or a whole number");
      }
    }
  }
  try {
    const LoanFileRead ready = ready_loan(loan, read_loan_json(doc, loan));
    if (!ready.reason.empty()) return refuse(ready.field, ready.reason);
    if (std::string why = write_export(out, r, loan, *ready.loan, &id, &id_json); !why.empty()) {
      return refuse("", why);
    }
  } catch (const std::exception& e) {
    // A failure with one loan is that line's; the others go on.
    return refuse("", e.what());
  }
  return true;
}

// Every line of the slot's block: a blank one is skipped, and one over the
// loan file's size refused.
void work_out_block(const ExportRequest& request, BlockSlot& slot) {
  slot.out.clear();
  slot.messages.clear();
  slot.all_good = true;
  const LineBlock& block = slot.block;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    const LineBlock::Line& line = block.lines[i];
    const long number = block.first_number + static_cast<long>(i);
    std::string_view text(block.text.data() + line.offset, line.size);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (line.too_long) {
      slot.messages += error_line("line " + std::to_string(number), "", "larger than 1 MiB");
      slot.all_good = false;
    } else if (text.find_first_not_of(" \t") != std::string_view::npos) {
      slot.all_good =
          batch_line(slot.out, slot.messages, request, text, number, slot.loan) && slot.all_good;
    }
  }
}

// Where the output and the messages go, and how the batch has gone.
class BatchWriter {
 public:
  BatchWriter(int output, int errors) : output_(output), errors_(errors) {}

  void say(const std::string& where, const std::string& reason) {
    message(error_line(where, "", reason));
  }
  // Messages go out as they are: a failure to write them has nowhere to be
  // told.
  void message(std::string_view text) { (void)write_all(errors_, text); }
  // False once the output has failed: said once, and the batch stops.
  bool write(std::string_view bytes) {
    const std::string why = write_all(output_, bytes);
    if (why.empty()) return true;
    say("standard output", why);
    if (status_ == EXPORT_OK) status_ = EXPORT_FAILED;
    return false;
  }
  // One block's messages, then its exports.
  bool give(const BlockSlot& slot) {
    message(slot.messages);
    if (!slot.all_good) status_ = std::max(status_, EXPORT_FAILED);
    if (!slot.block.input_error.empty()) {
      say("standard input", slot.block.input_error);
      status_ = EXPORT_REFUSED;
    }
    return write(slot.out.written());
  }
  int status() const { return status_; }

 private:
  int output_;
  int errors_;
  int status_ = EXPORT_OK;
};
}  // namespace

int usable_cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    if (const int n = CPU_COUNT(&set); n > 0) return n;
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int run_batch(const BatchRequest& batch, int input, int output, int errors) {
  const ExportRequest& request = batch.request;
  BatchWriter writer(output, errors);
  if (batch.header && request.format != ExportFormat::json) {
    Output header;
    write_export_header(header, request, true);
    if (!writer.write(header.written())) return writer.status();
  }
  const int jobs = std::clamp(batch.jobs == 0 ? usable_cores() : batch.jobs, 1, MAX_BATCH_JOBS);
  BlockReader reader(input, batch.block_lines, batch.block_bytes);
  // Two blocks a thread: one worked on, one read or written meanwhile.
  const std::size_t window = jobs > 1 && reader.halts() ? 2 * static_cast<std::size_t>(jobs) : 1;
  run_in_order<BlockSlot>(
      jobs, window, [&](BlockSlot& slot) { return reader.next(slot.block); },
      [&](BlockSlot& slot) { work_out_block(request, slot); },
      [&](const BlockSlot& slot) { return writer.give(slot); }, [&] { reader.halt(); });
  return writer.status();
}
