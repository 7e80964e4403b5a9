// A session on the headless back end: queue keys, run the program until
// they run out, then read the screen, the bells and the printer.
#pragma once

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

#include "app/program.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "shell/palette.h"

// The headless back end of a session, which keeps the record of the runs
// made in it while the session asks for the round trip: every run follows a
// key read since the last start-up, which turns the record off without a
// loan file. Nothing is saved (no loan file is opened) and nothing else the
// program does changes.
class RecordingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  std::string read_key(const TextScreen& screen) override {
    keep_record();
    return HeadlessBackend::read_key(screen);
  }
  std::string wait_key(const TextScreen& screen) override {
    keep_record();
    return HeadlessBackend::wait_key(screen);
  }
  bool recording = true;
  // The record is on only because this back end turned it on: the program
  // after the session keeps none, as without a loan file.
  bool turned_on = false;

 private:
  void keep_record();
};

class Session {
 public:
  explicit Session(std::string today = "03-07-1992") : backend_(std::move(today)) {}

  // Each argument is one key, or (when longer than one character and not an
  // extended key) a text typed character by character.
  Session& keys(std::initializer_list<std::string> keys);
  Session& type(std::string_view text) {
    backend_.type(text);
    return *this;
  }

  // The whole program from start-up. With KESTRAM8_SEED_DIR set, the keys
  // are also written there as a seed for the fuzzer (make fuzz-seeds).
  // When the session ends with a calculated schedule, the loan the program
  // holds is saved and opened again in a new process, which must give the
  // same schedule, the same printer bytes and the same file text; a
  // difference is a test failure.
  ProgramOutcome run();
  // One routine with the state as it stands (after prepare(), or after
  // run() to go on from where it ended, with the same round trip).
  ProgramOutcome run_routine(const std::function<void()>& routine);
  // The round trip after each run and the record of the runs it needs, on
  // unless a test turns them off: to see what the program keeps without a
  // loan file, where no file can be written, or where the test made the
  // state by hand (terms the terms screen would not store, flags set).
  Session& round_trip(bool on) {
    backend_.recording = on;
    return *this;
  }
  // Installs the back end and resets the program's state, with the sample
  // loan loaded as start-up loads it, for tests that call routines directly.
  void prepare();

  // This session's own screen (its back end's), not whichever is installed.
  const TextScreen& screen() const { return backend_.screen(); }
  std::string row(int r, int col = 1, int len = 80) const;
  // The row without trailing blanks.
  std::string row_trimmed(int r) const;
  Colour colour_at(int r, int c) const { return screen().cell(r, c).colour; }
  unsigned char char_at(int r, int c) const { return screen().cell(r, c).ch; }
  int bells() const { return backend_.bells(); }
  const std::string& printed() const { return backend_.printer_output().bytes(); }
  HeadlessBackend& backend() { return backend_; }
  const ProgramOutcome& outcome() const { return outcome_; }
  // The whole screen as 25 lines, for failure messages.
  std::string dump() const;

 private:
  // The round trip after the session, and the record as the program left it.
  void after_session();

  RecordingBackend backend_;
  ProgramOutcome outcome_;
};

// A cell's colour against a palette entry, by name: EXPECT_EQ(s.colour_at(11, 1), palette::bar).
inline bool operator==(Colour c, ColourPair p) {
  return c.fg == p.fg && c.bg == p.bg;
}
// Failures show the pair and its letter in attribute maps: "7/4 (r)".
void PrintTo(const Colour& c, std::ostream* os);
void PrintTo(const ColourPair& p, std::ostream* os);
