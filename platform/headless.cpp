/*
 * Feeds input from one queue of scripted keys, which polling and blocking reads both empty from
 * the front through take_front, so keys_read_ counts each key once.
 */
#include "platform/headless.h"

void HeadlessBackend::type(std::string_view text) {
  for (char c : text) keys_.push_back({std::string(1, c), 0});
}

namespace {
std::string take_front(std::deque<HeadlessBackend::ScriptedKey>& keys, int& keys_read) {
  std::string key = std::move(keys.front().key);
  keys.pop_front();
  ++keys_read;
  return key;
}
}  // namespace

std::string HeadlessBackend::read_key(const TextScreen&) {
  if (keys_.empty()) return "";
  // With 2 here, two calls return empty and the third takes the key.
  if (keys_.front().polls_before > 0) {
    --keys_.front().polls_before;
    return "";
  }
  return take_front(keys_, keys_read_);
}

std::string HeadlessBackend::wait_key(const TextScreen&) {
  if (keys_.empty()) throw InputClosed{};
  return take_front(keys_, keys_read_);
}
