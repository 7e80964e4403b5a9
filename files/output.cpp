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

Output::Output(int fd) : fd_(fd), buffer_(fd >= 0 ? BUFFER_BYTES : 256) {}

void Output::make_room(std::size_t n) {
  if (fd_ >= 0 && end_ > 0) flush();
  if (buffer_.size() - end_ < n) buffer_.resize(std::max(buffer_.size() * 2, end_ + n));
}

void Output::text(std::string_view s) {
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
