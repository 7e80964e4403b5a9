#include "files/output.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "shell/picture.h"

namespace {
constexpr std::size_t BUFFER_BYTES = 512 * 1024;

// The exact rounding error of m * 100 in doubles (Dekker's product: 100
// has few bits, so each partial product is exact). Needs m below 1e13.
double product_error(double m, double p) {
  const double split = 134217729.0 * m;
  const double high = split - (split - m);
  const double low = m - high;
  return (high * 100 - p) + low * 100;
}

// The screen's own way (shown_digits): the magnitude with 16 significant
// digits, those rounded half up to the cent. An amount of more than 16
// digits before the point is beyond every cent an int64 holds here.
std::int64_t cents_from_digits(double m) {
  const ShownDigits digits = shown_digits(m, 2);
  if (digits.whole.size() > 16) return std::numeric_limits<std::int64_t>::max();
  std::int64_t cents = 0;
  for (char c : digits.whole + digits.fraction) cents = cents * 10 + (c - '0');
  return cents;
}
}  // namespace

ShownAmount shown_amount_closely(double amount) {
  ShownAmount shown;
  shown.negative = amount < 0;
  const double m = std::fabs(amount);
  // Below 1e13 the sixteenth digit lies below the cent, so rounding to it
  // can change only an amount whose cents end within a hair of a half:
  // anything further from the half rounds the same from its exact value.
  if (m < 1e13) {
    const double p = m * 100;
    const auto whole = static_cast<std::int64_t>(p);
    const double fraction = (p - static_cast<double>(whole)) + product_error(m, p);
    const double hair = (p + 1) * 1e-15;
    if (std::fabs(fraction - 0.5) > hair) {
      shown.cents = whole + (fraction >= 0.5 ? 1 : 0);
      return shown;
    }
  }
  shown.cents = cents_from_digits(m);
  return shown;
}

char* write_many_digits(char* out, std::uint64_t n) {
  out = write_digits(out, n / 1000);
  return write_digit_group(out, static_cast<std::uint32_t>(n % 1000));
}

namespace {
// The digits of |n| with a comma before each group of three.
char* write_grouped_digits(char* out, std::uint64_t n) {
  if (n < 1000) return write_leading_group(out, static_cast<std::uint32_t>(n));
  out = write_grouped_digits(out, n / 1000);
  *out++ = ',';
  return write_digit_group(out, static_cast<std::uint32_t>(n % 1000));
}

// The length of the UTF-8 sequence at the start of |s|, or 0 for a byte
// that starts none (a sequence cut short, overlong or of a surrogate is
// none either, as a browser decodes it).
std::size_t utf8_length(std::string_view s) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = at(0);
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (n == 0 || s.size() < n || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  return n;
}

// A character XML and HTML hold as text: no C1 control (U+0080 to
// U+009F) and neither noncharacter U+FFFE nor U+FFFF.
bool text_character(std::string_view c) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(c[i]); };
  if (c.size() == 2) return !(at(0) == 0xC2 && at(1) < 0xA0);
  return !(c.size() == 3 && at(0) == 0xEF && at(1) == 0xBF && at(2) >= 0xBE);
}
}  // namespace

Output::Output(int fd) : fd_(fd), buffer_(fd >= 0 ? BUFFER_BYTES : 256) {}

void Output::make_room(std::size_t n) {
  if (fd_ >= 0 && end_ > 0) flush();
  if (buffer_.size() - end_ < n) buffer_.resize(std::max(buffer_.size() * 2, end_ + n));
}

void Output::text(std::string_view s) {
  // An empty view may hold no pointer at all.
  if (s.empty()) return;
  if (buffer_.size() - end_ < s.size()) make_room(s.size());
  std::memcpy(buffer_.data() + end_, s.data(), s.size());
  end_ += s.size();
}

void Output::whole(std::int64_t n) {
  char* out = room(24);
  if (n < 0) *out++ = '-';
  done(
      write_digits(out, n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n)));
}

char* Output::write_other_date(char* out, int year, int month, int day) {
  const auto part = [&](int n, char* at) { return std::to_chars(at, at + 7, n).ptr; };
  out = part(year, out);
  *out++ = '-';
  out = part(month, out);
  *out++ = '-';
  return part(day, out);
}

void Output::csv_field(std::string_view s) {
  if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
    text(s);
    return;
  }
  put('"');
  for (char c : s) {
    if (c == '"') put('"');
    put(c);
  }
  put('"');
}

void Output::json_text(std::string_view s) {
  static constexpr char HEX[] = "0123456789abcdef";
  put('"');
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      put('\\');
      put(c);
    } else if (u < 0x20) {
      text("\\u00");
      put(HEX[u >> 4]);
      put(HEX[u & 15]);
    } else {
      put(c);
    }
  }
  put('"');
}

std::string grouped_amount_text(ShownAmount amount) {
  Output o;
  o.grouped_amount(amount);
  return std::string(o.written());
}

void Output::grouped_amount(ShownAmount a) {
  char* out = room(40);
  *out = '-';
  out += a.negative ? 1 : 0;
  const auto cents = static_cast<std::uint64_t>(a.cents);
  out = write_grouped_digits(out, cents / 100);
  *out++ = '.';
  *out++ = static_cast<char>('0' + cents % 100 / 10);
  *out++ = static_cast<char>('0' + cents % 10);
  done(out);
}

void Output::grouped_whole(std::int64_t n) {
  char* out = room(40);
  if (n < 0) *out++ = '-';
  done(write_grouped_digits(
      out, n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n)));
}

void Output::xml_text(std::string_view s) {
  static constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
  std::size_t i = 0;
  while (i < s.size()) {
    const auto u = static_cast<unsigned char>(s[i]);
    std::string_view reference;
    switch (s[i]) {
      case '&':
        reference = "&amp;";
        break;
      case '<':
        reference = "&lt;";
        break;
      case '>':
        reference = "&gt;";
        break;
      case '"':
        reference = "&quot;";
        break;
      case '\'':
        reference = "&#39;";
        break;
      default:
        break;
    }
    if (!reference.empty()) {
      text(reference);
      ++i;
    } else if (u >= 0x80) {
      const std::size_t n = std::max<std::size_t>(utf8_length(s.substr(i)), 1);
      const std::string_view c = s.substr(i, n);
      text(n > 1 && text_character(c) ? c : REPLACEMENT);
      i += n;
    } else if ((u < 0x20 && u != '\t' && u != '\n') || u == 0x7F) {
      text(REPLACEMENT);
      ++i;
    } else {
      put(s[i]);
      ++i;
    }
  }
}

std::string write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? std::strerror(errno) : "nothing written";
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

bool Output::flush() {
  if (fd_ < 0) return error_.empty();
  if (error_.empty()) error_ = write_all(fd_, written());
  // What could not be written is dropped: the run has failed.
  end_ = 0;
  return error_.empty();
}
