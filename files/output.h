// Figures and texts written for spreadsheets and scripts: amounts to the
// cent as the screen shows them, ISO dates, CSV fields (RFC 4180) and JSON
// texts, gathered in one reused buffer and written out in large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The digits 00 to 99, two by two.
inline constexpr char DIGIT_PAIRS[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546"
    "4748495051525354555657585960616263646566676869707172737475767778798081828384858687888990919293"
    "949596979899";

// The decimal digits of |n| at |out|; returns the end.
inline char* write_digits(char* out, std::uint64_t n) {
  int count = 1;
  for (std::uint64_t m = n; m >= 10; m /= 10) ++count;
  char* last = out + count;
  char* at = last;
  while (n >= 100) {
    at -= 2;
    std::memcpy(at, DIGIT_PAIRS + 2 * (n % 100), 2);
    n /= 100;
  }
  if (n >= 10) {
    std::memcpy(at - 2, DIGIT_PAIRS + 2 * n, 2);
  } else {
    at[-1] = static_cast<char>('0' + n);
  }
  return last;
}

// "-1234.50": two decimals, a point, no separators; at most 24 characters.
inline char* write_amount(char* out, ShownAmount a) {
  if (a.negative) *out++ = '-';
  const auto cents = static_cast<std::uint64_t>(a.cents);
  out = write_digits(out, cents / 100);
  *out++ = '.';
  std::memcpy(out, DIGIT_PAIRS + 2 * (cents % 100), 2);
  return out + 2;
}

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
  // Room for |n| characters written straight into the buffer at the
  // pointer returned; done() takes the end of what was written.
  char* room(std::size_t n) {
    if (buffer_.size() - end_ < n) make_room(n);
    return buffer_.data() + end_;
  }
  void done(const char* end) { end_ = static_cast<std::size_t>(end - buffer_.data()); }
  // "-1234.50": two decimals, a point, no separators.
  void amount(double amount) { this->amount(shown_amount(amount)); }
  void amount(ShownAmount amount) { done(write_amount(room(26), amount)); }
  void whole(std::int64_t n);
  // YYYY-MM-DD.
  void date(int year, int month, int day) { done(write_date(room(16), year, month, day)); }
  static char* write_date(char* out, int year, int month, int day);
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
