#include "platform/headless.h"

void HeadlessBackend::type(std::string_view text) {
  for (char c : text) keys_.emplace_back(1, c);
}

std::string HeadlessBackend::read_key(const TextScreen&) {
  if (keys_.empty()) return "";
  std::string key = keys_.front();
  keys_.pop_front();
  ++keys_read_;
  return key;
}

std::string HeadlessBackend::wait_key(const TextScreen& screen) {
  if (keys_.empty()) throw InputClosed{};
  return read_key(screen);
}
