// The bytes a terminal sends for its keys, turned into the keys a PC
// keyboard delivers: one character for an ordinary key, NUL plus the scan
// code for an extended key. Pure: the back end feeds it what it has read.
//
// The usual xterm, VT, rxvt and Linux console forms of the cursor and
// editing keys (CSI and SS3, with or without modifiers) are known whatever
// the terminal type says; any other complete CSI or SS3 sequence, and ESC
// followed by a key (Alt and that key), mean no key of the program and are
// dropped whole. ESC is a key of its own only when nothing follows it. The
// keypad's digits, point and Enter type themselves in either keypad mode.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// A sequence the terminal's own description gives for a key, tried before
// the usual forms (a VT52's ESC A for Up, the Linux console's ESC [ [ A).
struct DescribedKey {
  std::string sequence;
  std::string key;
};

struct TerminalKey {
  // Bytes taken from the front of the input; 0 while they are the start of
  // a sequence that may still be completed.
  std::size_t length = 0;
  // The key as the program reads it; empty when the bytes are no key of the
  // program and are dropped.
  std::string key;
};

// The first key in |bytes| (not empty). With |more_may_follow| false the
// terminal has gone quiet: whatever begun sequence there is ends here.
TerminalKey decode_terminal_key(std::string_view bytes, bool more_may_follow,
                                std::span<const DescribedKey> described = {});

// Whether a sequence from the terminal's description is taken: it must
// begin with ESC, and the keypad's application forms (ESC O p to ESC O y,
// ESC O n, ESC O M, ...) stay the keypad's even where the description calls
// them function keys, as vt100's does.
bool takes_described_sequence(std::string_view sequence);

// The keys a terminal description can name, by their terminfo capability
// names, with the program's key for each. The keypad's corner and centre
// keys (ka1, kc1, ...) are left out: on most terminals they are the keypad
// digits in application mode, which type digits here.
struct KeyCapability {
  const char* name;
  std::string_view key;
};
std::span<const KeyCapability> key_capabilities();
