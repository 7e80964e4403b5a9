// Figures and texts written for spreadsheets and scripts: amounts to the
// cent as the screen shows them, ISO dates, CSV fields (RFC 4180) and JSON
// texts, gathered in one reused buffer and written out in large blocks.
#pragma once

#include <array>
#include <bit>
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
// The amounts that need a closer look than shown_amount's first one.
ShownAmount shown_amount_closely(double amount);

// Nearly every amount of a schedule lies within a hair of a whole cent, and
// is told at a glance: below 1e13, p = |amount| * 100 rounded lies within
// 1/16 of the true hundredfold (p is below 2^50), and the 16 digits shown
// within 0.05 cent of the amount, so a fraction of p below 1/4 or above 3/4
// leaves the shown amount on the same side of the half cent. Anything else
// is looked at closely.
inline ShownAmount shown_amount(double amount) {
  const double m = amount < 0 ? -amount : amount;
  if (m < 1e13) {
    const double p = m * 100;
    const auto whole = static_cast<std::int64_t>(p);
    // Exact: p is below 2^50 and whole within a factor of two of it (or 0).
    const double fraction = p - static_cast<double>(whole);
    if (fraction < 0.25) return {whole, amount < 0};
    if (fraction > 0.75) return {whole + 1, amount < 0};
  }
  return shown_amount_closely(amount);
}

// The digits of every number 0 to 999, three by three: each entry holds
// the three digits with their leading zeros, then (in its fourth byte) how
// many digits the number has without them; and the same numbers as the
// last three digits of an amount in cents, "d.cc".
struct DigitGroups {
  std::array<std::uint32_t, 1000> groups{};
  std::array<std::uint32_t, 1000> with_point{};
};
inline constexpr DigitGroups DIGIT_GROUPS = [] {
  DigitGroups t;
  for (std::uint32_t i = 0; i < 1000; ++i) {
    const std::uint32_t hundreds = '0' + i / 100;
    const std::uint32_t tens = '0' + i / 10 % 10;
    const std::uint32_t ones = '0' + i % 10;
    const std::uint32_t count = i >= 100 ? 3 : i >= 10 ? 2 : 1;
    // The first character in the lowest byte, as memory holds them.
    t.groups[i] = hundreds | tens << 8 | ones << 16 | count << 24;
    t.with_point[i] = hundreds | std::uint32_t{'.'} << 8 | tens << 16 | ones << 24;
  }
  return t;
}();

// Each writer below puts a whole block of 4 bytes at a time at |out|
// whatever the count, and returns the end of the digits: what lies past
// the end (at most 3 bytes) is scratch, for the next write to overwrite.
static_assert(std::endian::native == std::endian::little, "the groups are read as numbers");

// The three digits of |g| below 1000, leading zeros included.
inline char* write_digit_group(char* out, std::uint32_t g) {
  std::memcpy(out, &DIGIT_GROUPS.groups[g], 4);
  return out + 3;
}

// The digits of |g| below 1000, without leading zeros.
inline char* write_leading_group(char* out, std::uint32_t g) {
  const std::uint32_t entry = DIGIT_GROUPS.groups[g];
  const std::uint32_t count = entry >> 24;
  const std::uint32_t digits = entry >> (8 * (3 - count));
  std::memcpy(out, &digits, 4);
  return out + count;
}

// Numbers of more than six digits.
char* write_many_digits(char* out, std::uint64_t n);

// The decimal digits of |n| at |out|.
inline char* write_digits(char* out, std::uint64_t n) {
  if (n < 1000) return write_leading_group(out, static_cast<std::uint32_t>(n));
  if (n >= 1000000) return write_many_digits(out, n);
  const auto m = static_cast<std::uint32_t>(n);
  out = write_leading_group(out, m / 1000);
  return write_digit_group(out, m % 1000);
}

// |s| at |out|; returns the end.
inline char* write_text(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
}

// "-1234.50": two decimals, a point, no separators; at most 24 characters.
inline char* write_amount(char* out, ShownAmount a) {
  // The minus is written always and kept only for a negative amount.
  *out = '-';
  out += a.negative ? 1 : 0;
  const auto cents = static_cast<std::uint64_t>(a.cents);
  if (cents >= 1000) out = write_digits(out, cents / 1000);
  std::memcpy(out, &DIGIT_GROUPS.with_point[cents % 1000], 4);
  return out + 4;
}

// "1,234.50": an amount grouped as Output::grouped_amount writes it.
std::string grouped_amount_text(ShownAmount amount);

// Writes the whole of |bytes| to the file descriptor |fd|, again after an
// interrupted or short write. The reason it failed, or empty.
std::string write_all(int fd, std::string_view bytes);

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
  void date(int year, int month, int day) { done(write_date(room(24), year, month, day)); }
  static char* write_date(char* out, int year, int month, int day) {
    if (year < 0 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99) {
      return write_other_date(out, year, month, day);
    }
    // The year's first digit, its last three, then the month and the day,
    // each the last two of a group after a hyphen.
    const auto pair = [](char* at, int n) {
      std::memcpy(at, reinterpret_cast<const char*>(&DIGIT_GROUPS.groups[n]) + 1, 2);
    };
    *out = static_cast<char>('0' + year / 1000);
    write_digit_group(out + 1, static_cast<std::uint32_t>(year % 1000));
    out[4] = '-';
    pair(out + 5, month);
    out[7] = '-';
    pair(out + 8, day);
    return out + 10;
  }
  // "-1,234.50": as amount(), with a comma between the groups of three
  // digits before the point, for a person to read.
  void grouped_amount(ShownAmount amount);
  // "-1,234": a whole number grouped alike.
  void grouped_whole(std::int64_t n);
  // A CSV field, quoted only where RFC 4180 needs it.
  void csv_field(std::string_view s);
  // A JSON text, quoted and escaped.
  void json_text(std::string_view s);
  // Text inside an XML or HTML element or attribute: the five markup
  // characters as references; a control character but tab and line feed,
  // a noncharacter (neither of which XML holds) and each byte that is not
  // part of UTF-8 as U+FFFD.
  void xml_text(std::string_view s);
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
  // An Output kept in memory emptied for its next use; its room stays.
  void clear() { end_ = 0; }

 private:
  // No date of a schedule: written as it stands.
  static char* write_other_date(char* out, int year, int month, int day);
  static constexpr std::size_t FLUSH_AT = 256 * 1024;
  void make_room(std::size_t n);
  int fd_;
  std::vector<char> buffer_;
  std::size_t end_ = 0;
  std::string error_;
};
