// A back end without a terminal: scripted keys, a fixed date, an in-memory
// printer and a count of bells. When the keys run out, input closes.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"

class HeadlessBackend : public Backend {
 public:
  // A queued key, and how many read_key polls find nothing before it.
  struct ScriptedKey {
    std::string key;
    int polls_before = 0;
  };

  explicit HeadlessBackend(std::string date = "03-07-1992") : date_(std::move(date)) {}

  // Queue keys: each text is one key (a character or NUL plus scan code).
  void press(const std::string& key) { keys_.push_back({key, 0}); }
  // Queue a key that read_key gives only at its (polls + 1)th call from when
  // the key reaches the front: the calls before find no key waiting. wait_key
  // takes it at once.
  void press_after_polls(const std::string& key, int polls) { keys_.push_back({key, polls}); }
  // Queue every character of a text as its own key.
  void type(std::string_view text);
  std::size_t keys_left() const { return keys_.size(); }
  const std::deque<ScriptedKey>& queued_keys() const { return keys_; }

  std::string read_key(const TextScreen& screen) override;
  std::string wait_key(const TextScreen& screen) override;
  void beep() override { ++bells_; }
  std::string today() override { return date_; }
  PrinterPort& printer_port() override { return chosen_printer_ ? *chosen_printer_ : printer_; }
  // Prints to another port (a file, as the terminal back end does) instead
  // of the in-memory one; it must outlive every run that uses it.
  void print_to(PrinterPort& port) { chosen_printer_ = &port; }

  void set_today(std::string date) { date_ = std::move(date); }
  int bells() const { return bells_; }
  int keys_read() const { return keys_read_; }
  const MemoryPrinterPort& printer_output() const { return printer_; }
  MemoryPrinterPort& printer_output() { return printer_; }

 private:
  std::deque<ScriptedKey> keys_;
  std::string date_;
  MemoryPrinterPort printer_;
  PrinterPort* chosen_printer_ = nullptr;
  int bells_ = 0;
  int keys_read_ = 0;
};
