// Numeric pictures: runs of "#" (with an optional point) stand for digits,
// "\  \" for a text field, everything else is copied as it stands.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

class PictureValue {
 public:
  PictureValue(double v) : number_(v) {}
  PictureValue(float v) : number_(v) {}
  PictureValue(int v) : number_(v) {}
  PictureValue(long v) : number_(static_cast<double>(v)) {}
  PictureValue(std::string v) : text_(std::move(v)), is_text_(true) {}
  PictureValue(const char* v) : text_(v), is_text_(true) {}
  PictureValue(std::string_view v) : text_(v), is_text_(true) {}

  bool is_text() const { return is_text_; }
  double number() const { return number_; }
  const std::string& text() const { return text_; }

 private:
  double number_ = 0;
  std::string text_;
  bool is_text_ = false;
};

// A finite magnitude (0 or more) as the screen shows it with |decimals|
// decimals: written with 16 significant digits, those rounded half up to
// the decimals. The one rounding of every figure shown, printed or
// exported.
struct ShownDigits {
  std::string whole;     // the digits before the point; none below 1
  std::string fraction;  // |decimals| digits
};
ShownDigits shown_digits(double magnitude, int decimals);

// Lays the values into the picture's fields in order. Output stops before the
// first field left without a value; a number too wide for its field is shown
// whole after a "%".
std::string format_picture(std::string_view picture, std::initializer_list<PictureValue> values);

// The picture of a payment, " #.## " to " ######.## ": it grows with the
// payment's size.
std::string_view payment_picture(double payment);
