#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
std::string extended(int scan_code) {
  return std::string(1, '\0') + static_cast<char>(scan_code);
}

struct Case {
  std::string bytes;
  std::size_t length;
  std::string key;
};

void expect_keys(const std::vector<Case>& cases, bool more_may_follow) {
  for (const Case& c : cases) {
    std::string shown;
    for (const char ch : c.bytes) shown += ch == '\x1b' ? std::string("ESC") : std::string(1, ch);
    SCOPED_TRACE(shown);
    const TerminalKey k = decode_terminal_key(c.bytes, more_may_follow);
    EXPECT_EQ(k.length, c.length);
    EXPECT_EQ(k.key, c.key);
  }
}

TEST(TerminalKeys, CursorAndEditingKeysInTheirXtermVtRxvtAndConsoleForms) {
  expect_keys(
      {
          // CSI and SS3 cursor keys, Home and End (xterm normal and
          // application cursor modes).
          {"\x1b[A", 3, extended(72)},
          {"\x1b[B", 3, extended(80)},
          {"\x1b[C", 3, extended(77)},
          {"\x1b[D", 3, extended(75)},
          {"\x1b[H", 3, extended(71)},
          {"\x1b[F", 3, extended(79)},
          {"\x1bOA", 3, extended(72)},
          {"\x1bOH", 3, extended(71)},
          {"\x1bOF", 3, extended(79)},
          // VT220, tmux and the Linux console: ESC [ n ~; rxvt's 7~ and 8~.
          {"\x1b[1~", 4, extended(71)},
          {"\x1b[4~", 4, extended(79)},
          {"\x1b[7~", 4, extended(71)},
          {"\x1b[8~", 4, extended(79)},
          {"\x1b[5~", 4, extended(73)},
          {"\x1b[6~", 4, extended(81)},
          {"\x1b[2~", 4, extended(82)},
          {"\x1b[3~", 4, extended(83)},
          // Function keys: SS3 P-S, the VT220 numbers, the console's [[A.
          {"\x1bOP", 3, extended(59)},
          {"\x1b[15~", 5, extended(63)},
          {"\x1b[21~", 5, extended(68)},
          {"\x1b[23~", 5, extended(133)},
          {"\x1b[24~", 5, extended(134)},
          {"\x1b[[A", 4, extended(59)},
          {"\x1b[[E", 4, extended(63)},
          {"\x1b[Z", 3, extended(15)},
      },
      true);
}

TEST(TerminalKeys, ModifiedKeysGiveThePcCodesOfShiftCtrlAndAlt) {
  expect_keys(
      {
          // Shift leaves a cursor key as it is, as on a PC.
          {"\x1b[1;2H", 6, extended(71)},
          {"\x1b[1;2F", 6, extended(79)},
          {"\x1b[5;2~", 6, extended(73)},
          {"\x1b[2A", 4, extended(72)},
          {"\x1bO2B", 4, extended(80)},
          // Ctrl and Alt: keys of their own, which the program has no use for
          // but which never turn into ESC and letters.
          {"\x1b[1;5H", 6, extended(119)},
          {"\x1b[1;5F", 6, extended(117)},
          {"\x1b[1;3A", 6, extended(152)},
          {"\x1b[6;5~", 6, extended(118)},
          {"\x1b[1;9D", 6, extended(155)},
          {"\x1b[1;7C", 6, extended(157)},
          {"\x1b[1;2P", 6, extended(84)},
          {"\x1bO5P", 4, extended(94)},
          // rxvt: '^' Ctrl, '@' Ctrl and Shift, '$' Shift; ESC before a
          // cursor key's sequence is Alt.
          {"\x1b[7^", 4, extended(119)},
          {"\x1b[8@", 4, extended(117)},
          {"\x1b[7$", 4, extended(71)},
          {"\x1bOd", 3, extended(115)},
          {"\x1b[a", 3, extended(72)},
          {"\x1b\x1b[A", 4, extended(152)},
          {"\x1b\x1bOH", 4, extended(151)},
      },
      true);
}

TEST(TerminalKeys, TheKeypadTypesItsDigitsPointAndEnterInApplicationMode) {
  expect_keys(
      {
          {"\x1bOp", 3, "0"},
          {"\x1bOq", 3, "1"},
          {"\x1bOu", 3, "5"},
          {"\x1bOw", 3, "7"},
          {"\x1bOy", 3, "9"},
          {"\x1bOn", 3, "."},
          {"\x1bOM", 3, "\r"},
          {"\x1bOk", 3, "+"},
          {"\x1bOm", 3, "-"},
          {"\x1bOj", 3, "*"},
          {"\x1bOo", 3, "/"},
          {"\x1bOl", 3, ","},
          // The centre key in the cursor forms is a key with no use here.
          {"\x1bOE", 3, extended(76)},
          {"\x1b[E", 3, extended(76)},
      },
      true);
}

TEST(TerminalKeys, AltWithAKeyIsNeverEscAndTheKey) {
  expect_keys(
      {
          // Alt and a letter or digit: the PC's extended codes, which no
          // prompt takes; with anything else: nothing at all.
          {"\x1b"
           "e",
           2, extended(18)},
          {"\x1b"
           "E",
           2, extended(18)},
          {"\x1bx", 2, extended(45)},
          {"\x1bi", 2, extended(23)},
          {"\x1bq", 2, extended(16)},
          {"\x1bm", 2, extended(50)},
          {"\x1b"
           "1",
           2, extended(120)},
          {"\x1b"
           "0",
           2, extended(129)},
          {"\x1b\r", 2, ""},
          {"\x1b\x7f", 2, ""},
          {"\x1b.", 2, ""},
          {"\x1b\xc3", 2, ""},
          // ESC ESC that starts no cursor key is ESC pressed twice.
          {"\x1b\x1bx", 1, "\x1b"},
      },
      true);
}

TEST(TerminalKeys, UnknownCompleteSequencesAreDroppedWhole) {
  expect_keys(
      {
          // Focus reports, a mouse report, a key under modifyOtherKeys, a
          // kitty key, numbers no key sends, SS3 letters no key sends.
          {"\x1b[I", 3, ""},
          {"\x1b[O", 3, ""},
          {"\x1b[<0;12;5M", 10, ""},
          {"\x1b[27;5;13~", 10, ""},
          {"\x1b[97;5u", 7, ""},
          {"\x1b[99~", 5, ""},
          {"\x1b[?1;2c", 7, ""},
          {"\x1b[1 q", 5, ""},
          {"\x1bOz", 3, ""},
          // Only the first key is taken; what follows is left for the next.
          {"\x1b[A\x1b[B", 3, extended(72)},
          {"\x1b[1;5Hx", 6, extended(119)},
          // Broken off by a byte that belongs to no sequence: the begun part
          // is dropped and that byte read afresh.
          {"\x1b[1\r", 3, ""},
          {"\x1b[1;\x1b[A", 4, ""},
      },
      true);
}

TEST(TerminalKeys, PlainBytesAndTheirPcMeanings) {
  expect_keys(
      {
          {"a", 1, "a"},
          {"Z", 1, "Z"},
          {"7", 1, "7"},
          {" ", 1, " "},
          {"~", 1, "~"},
          {"\r", 1, "\r"},
          // A line feed (tmux's keypad Enter, Ctrl-J) is ENTER; with the CR
          // before it (pasted text) it is one ENTER.
          {"\n", 1, "\r"},
          {"\r\n", 2, "\r"},
          {"\n\n", 1, "\r"},
          {"\r\r", 1, "\r"},
          {"\b", 1, "\b"},
          {"\x7f", 1, "\b"},
          {"\t", 1, "\t"},
          // Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O reach the program as themselves.
          {"\x13", 1, "\x13"},
          {"\x11", 1, "\x11"},
          {"\x16", 1, "\x16"},
          {"\x0f", 1, "\x0f"},
          {"ab", 1, "a"},
          // NUL and the bytes of characters a PC keyboard cannot type: dropped.
          {std::string(1, '\0'), 1, ""},
          {"\xc3\xa9", 1, ""},
      },
      true);
}

TEST(TerminalKeys, BegunSequencesWaitForTheRestUntilTheTerminalGoesQuiet) {
  const std::vector<std::string> begun = {"\x1b",   "\x1b[",  "\x1b[1",   "\x1b[1;5",  "\x1bO",
                                          "\x1bO5", "\x1b[[", "\x1b\x1b", "\x1b\x1b[1"};
  for (const std::string& b : begun) {
    SCOPED_TRACE(b.substr(1));
    EXPECT_EQ(decode_terminal_key(b, true).length, 0u);
  }
  // Quiet: ESC alone is ESC; any begun sequence is dropped whole, and ESC O
  // and ESC [ are Alt with O and with [.
  expect_keys(
      {
          {"\x1b", 1, "\x1b"},
          {"\x1b\x1b", 1, "\x1b"},
          {"\x1b[", 2, ""},
          {"\x1b[1;5", 5, ""},
          {"\x1bO", 2, extended(24)},
          {"\x1bO5", 3, ""},
          {"\x1b[[", 3, ""},
          {"\x1b\x1b[1", 4, ""},
      },
      false);
}

TEST(TerminalKeys, TheTerminalsOwnSequencesComeFirst) {
  // A VT52's cursor keys are ESC and a letter; the ansi type's Insert is
  // ESC [ L.
  const std::vector<DescribedKey> described = {
      {"\x1b"
       "A",
       extended(72)},
      {"\x1b[L", extended(82)},
      {"\x1b[2~", extended(82)},
      {"\x1b[2~~", extended(83)},
  };
  EXPECT_EQ(decode_terminal_key("\x1b"
                                "A",
                                true, described)
                .key,
            extended(72));
  EXPECT_EQ(decode_terminal_key("\x1b[L", true, described).key, extended(82));
  // The longest one that matches wins; one that may still grow is waited for.
  EXPECT_EQ(decode_terminal_key("\x1b[2~~", true, described).length, 5u);
  EXPECT_EQ(decode_terminal_key("\x1b[2~", true, described).length, 0u);
  EXPECT_EQ(decode_terminal_key("\x1b[2~", false, described).key, extended(82));
  // Everything else as without them.
  EXPECT_EQ(decode_terminal_key("\x1b"
                                "B",
                                true, described)
                .key,
            extended(48));
  EXPECT_EQ(decode_terminal_key("\x1b[4~", true, described).key, extended(79));
}

TEST(TerminalKeys, ADescriptionNeverTakesTheKeypadsApplicationForms) {
  // vt100 calls the keypad's 7 and 8 F9 and F10.
  EXPECT_FALSE(takes_described_sequence("\x1bOw"));
  EXPECT_FALSE(takes_described_sequence("\x1bOx"));
  EXPECT_FALSE(takes_described_sequence("\x1bOM"));
  EXPECT_FALSE(takes_described_sequence("\x7f"));
  EXPECT_FALSE(takes_described_sequence("\x1b"));
  EXPECT_TRUE(takes_described_sequence("\x1bOP"));
  EXPECT_TRUE(takes_described_sequence("\x1b[[A"));
  EXPECT_TRUE(
      takes_described_sequence("\x1b"
                               "A"));
}

TEST(TerminalKeys, CapabilitiesNameTheKeysOfTheCursorBlockAndTheFunctionKeys) {
  std::vector<std::string> names;
  for (const KeyCapability& c : key_capabilities()) {
    names.emplace_back(c.name);
    // The keypad's corners are digits, so no capability of theirs is taken.
    EXPECT_NE(std::string(c.name).substr(0, 2), "ka");
    EXPECT_FALSE(c.key.empty());
  }
  for (const char* n : {"khome", "kend", "kcuu1", "kcud1", "kpp", "knp", "kent", "kf1", "kf12"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}
}  // namespace
