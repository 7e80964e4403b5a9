// Figures and texts written for spreadsheets and scripts: amounts to the
// cent as the screen shows them, ISO dates, CSV fields (RFC 4180) and JSON
// texts, gathered in one reused buffer and written out in large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An amount as the screen shows it in a field of two decimals: the magnitude
// to 16 significant digits, then rounded half up to the cent; a negative
// amount keeps its minus even when that gives 0.00. Finite amounts only.
struct ShownAmount {
  std::int64_t cents = 0;
  bool negative = false;

  bool operator==(const ShownAmount&) const = default;
};
ShownAmount shown_amount(double amount);

class Output {
 public:
  // Written to the file descriptor |fd|, or kept in memory (text()) for -1.
  explicit Output(int fd = -1);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void text(std::string_view s);
  void put(char c) {
    if (end_ == buffer_.size()) make_room(1);
    buffer_[end_++] = c;
  }
  // "-1234.50": two decimals, a point, no separators.
  void amount(double amount);
  void amount(ShownAmount amount);
  void whole(std::int64_t n);
  // YYYY-MM-DD.
  void date(int year, int month, int day);
  // A CSV field, quoted only where RFC 4180 needs it.
  void csv_field(std::string_view s);
  // A JSON text, quoted and escaped.
  void json_text(std::string_view s);
  // A CSV line's end: CR LF.
  void end_line() {
    put('\r');
    put('\n');
  }

  // Writes out what the buffer holds when it is well filled.
  void flush_if_full() {
    if (end_ >= FLUSH_AT) flush();
  }
  // Writes out what the buffer holds. False once a write has failed; the
  // reason is then error().
  bool flush();
  const std::string& error() const { return error_; }
  // What was written, for an Output kept in memory.
  std::string_view written() const { return {buffer_.data(), end_}; }

 private:
  static constexpr std::size_t FLUSH_AT = 256 * 1024;
  void make_room(std::size_t n);
  int fd_;
  std::vector<char> buffer_;
  std::size_t end_ = 0;
  std::string error_;
};
