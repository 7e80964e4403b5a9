#include "platform/terminal_keys.h"

#include <iterator>
#include <vector>

using namespace std::string_view_literals;

namespace {
constexpr char ESC = '\x1b';

// The keys with forms of their own under Shift, Ctrl and Alt on a PC
// keyboard, with the scan code of each form (0: the keyboard has none).
enum class PcKey {
  home,
  up,
  page_up,
  left,
  centre,
  right,
  end,
  down,
  page_down,
  insert,
  del,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  back_tab,
};
struct ScanCodes {
  int plain, shift, ctrl, alt;
};
constexpr ScanCodes SCAN_CODES[] = {
    {71, 71, 119, 151}, {72, 72, 141, 152},   {73, 73, 132, 153},   {75, 75, 115, 155},
    {76, 76, 143, 0},   {77, 77, 116, 157},   {79, 79, 117, 159},   {80, 80, 145, 160},
    {81, 81, 118, 161}, {82, 82, 146, 162},   {83, 83, 147, 163},   {59, 84, 94, 104},
    {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},    {63, 88, 98, 108},
    {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},   {67, 92, 102, 112},
    {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140}, {15, 15, 15, 0},
};
static_assert(std::size(SCAN_CODES) == static_cast<std::size_t>(PcKey::back_tab) + 1);

// The modifier bits of xterm's parameter (1 + the bits): Shift 1, Alt 2,
// Ctrl 4, Meta 8 (taken as Alt).
constexpr int SHIFT = 1, ALT = 2, CTRL = 4, META = 8;

int modifier_bits(int parameter) {
  return parameter > 1 ? parameter - 1 : 0;
}

std::string extended(int scan_code) {
  return scan_code == 0 ? std::string() : std::string(1, '\0') + static_cast<char>(scan_code);
}

std::string pc_key(PcKey key, int bits) {
  const ScanCodes& s = SCAN_CODES[static_cast<int>(key)];
  if (bits & (ALT | META)) return extended(s.alt);
  if (bits & CTRL) return extended(s.ctrl);
  if (bits & SHIFT) return extended(s.shift);
  return extended(s.plain);
}

std::string function_key(int n, int bits) {
  return pc_key(static_cast<PcKey>(static_cast<int>(PcKey::f1) + n - 1), bits);
}

// Alt with a letter or a digit: the PC's scan code for that key; Alt with
// anything else gives nothing.
std::string alt_key(char c) {
  constexpr std::string_view ROWS[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr int ROW_START[] = {16, 30, 44};
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (int r = 0; r < 3; ++r) {
    if (const std::size_t at = ROWS[r].find(c); at != std::string_view::npos)
      return extended(ROW_START[r] + static_cast<int>(at));
  }
  if (c >= '1' && c <= '9') return extended(120 + c - '1');
  if (c == '0') return extended(129);
  return "";
}

std::string plain_key(unsigned char c) {
  if (c == 8 || c == 127) return "\b";
  // NUL would read as the first half of an extended key; bytes above 127 are
  // pieces of characters the PC keyboard cannot type.
  if (c == 0 || c > 127) return "";
  return std::string(1, static_cast<char>(c));
}

// The letter that ends a cursor key's CSI or SS3 sequence.
bool letter_key(char final, PcKey& key) {
  struct Lettered {
    char final;
    PcKey key;
  };
  constexpr Lettered LETTERED[] = {
      {'A', PcKey::up},       {'B', PcKey::down}, {'C', PcKey::right},  {'D', PcKey::left},
      {'H', PcKey::home},     {'F', PcKey::end},  {'E', PcKey::centre}, {'G', PcKey::centre},
      {'Z', PcKey::back_tab}, {'P', PcKey::f1},   {'Q', PcKey::f2},     {'R', PcKey::f3},
      {'S', PcKey::f4},
  };
  for (const Lettered& k : LETTERED) {
    if (k.final == final) {
      key = k.key;
      return true;
    }
  }
  return false;
}

// The number before '~' in the VT220 and rxvt forms.
bool numbered_key(int n, PcKey& key) {
  struct Numbered {
    int n;
    PcKey key;
  };
  constexpr Numbered NUMBERED[] = {
      {1, PcKey::home},    {2, PcKey::insert},    {3, PcKey::del},  {4, PcKey::end},
      {5, PcKey::page_up}, {6, PcKey::page_down}, {7, PcKey::home}, {8, PcKey::end},
      {11, PcKey::f1},     {12, PcKey::f2},       {13, PcKey::f3},  {14, PcKey::f4},
      {15, PcKey::f5},     {17, PcKey::f6},       {18, PcKey::f7},  {19, PcKey::f8},
      {20, PcKey::f9},     {21, PcKey::f10},      {23, PcKey::f11}, {24, PcKey::f12},
  };
  for (const Numbered& k : NUMBERED) {
    if (k.n == n) {
      key = k.key;
      return true;
    }
  }
  return false;
}

// What the keypad types in application mode (ESC O and a letter).
char keypad_char(char final) {
  if (final >= 'p' && final <= 'y') return static_cast<char>('0' + final - 'p');
  // Each letter and, in the same place, what it types.
  constexpr std::string_view LETTERS = "nMkmjolX", TYPED = ".\r+-*/,=";
  static_assert(LETTERS.size() == TYPED.size());
  if (const std::size_t at = LETTERS.find(final); at != std::string_view::npos) return TYPED[at];
  return 0;
}

bool is_parameter(char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool is_intermediate(char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool is_final(char c) {
  return c >= 0x40 && c <= 0x7E;
}

// Decimal numbers separated by ';' and nothing else (no private marker, no
// sub-parameters); an empty one counts as 0.
bool plain_numbers(std::string_view text, std::vector<int>& numbers) {
  numbers.assign(1, 0);
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (numbers.back() < 10000) numbers.back() = numbers.back() * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

// A sequence begun but not finished: wait for the rest, or drop what came
// once the terminal has gone quiet.
TerminalKey unfinished(std::size_t length, bool more_may_follow) {
  return more_may_follow ? TerminalKey{} : TerminalKey{length, ""};
}

std::string csi_key(const std::vector<int>& numbers, char final, int alt) {
  PcKey key;
  if (final == '~' || final == '^' || final == '@' || final == '$') {
    if (!numbered_key(numbers[0], key)) return "";
    // rxvt marks Ctrl with '^', Ctrl and Shift with '@', Shift with '$'.
    int bits = numbers.size() > 1 ? modifier_bits(numbers[1]) : 0;
    if (final == '^') bits |= CTRL;
    if (final == '@') bits |= CTRL | SHIFT;
    if (final == '$') bits |= SHIFT;
    return pc_key(key, bits | alt);
  }
  // rxvt's Shift with a cursor key: ESC [ a to ESC [ d.
  if (final >= 'a' && final <= 'd' && letter_key(static_cast<char>(final - 32), key))
    return pc_key(key, SHIFT | alt);
  if (!letter_key(final, key)) return "";
  // ESC [ 1 ; 5 H, or the older ESC [ 5 H.
  const int bits = modifier_bits(numbers.size() > 1 ? numbers[1] : numbers[0]);
  return pc_key(key, bits | alt);
}

// ESC [ parameters intermediates final.
TerminalKey control_sequence(std::string_view b, bool more_may_follow, int alt) {
  std::size_t i = 2;
  // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
  if (i < b.size() && b[i] == '[') {
    if (i + 1 >= b.size()) return unfinished(b.size(), more_may_follow);
    const char f = b[i + 1];
    return {i + 2, f >= 'A' && f <= 'E' ? function_key(f - 'A' + 1, alt) : ""};
  }
  while (i < b.size() && is_parameter(b[i])) ++i;
  const std::string_view parameters = b.substr(2, i - 2);
  std::vector<int> numbers;
  const bool plain = plain_numbers(parameters, numbers);
  // rxvt's Shift form ends in '$', where an intermediate byte would stand.
  if (i < b.size() && b[i] == '$' && plain && !parameters.empty())
    return {i + 1, csi_key(numbers, '$', alt)};
  const std::size_t intermediates = i;
  while (i < b.size() && is_intermediate(b[i])) ++i;
  if (i >= b.size()) return unfinished(b.size(), more_may_follow);
  // Broken off by a byte no sequence holds: what came before it is dropped
  // and that byte is read afresh.
  if (!is_final(b[i])) return {i, ""};
  if (!plain || i != intermediates) return {i + 1, ""};
  return {i + 1, csi_key(numbers, b[i], alt)};
}

// ESC O, an optional modifier, a final letter.
TerminalKey single_shift(std::string_view b, bool more_may_follow, int alt) {
  std::size_t i = 2;
  while (i < b.size() && b[i] >= '0' && b[i] <= '9') ++i;
  if (i >= b.size()) {
    // ESC O alone is Alt with O.
    if (i == 2 && !more_may_follow) return {2, alt != 0 ? "" : alt_key('O')};
    return unfinished(b.size(), more_may_follow);
  }
  if (!is_final(b[i])) return {i, ""};
  std::vector<int> numbers;
  plain_numbers(b.substr(2, i - 2), numbers);
  if (const char c = keypad_char(b[i])) return {i + 1, std::string(1, c)};
  PcKey key;
  // rxvt's Ctrl with a cursor key: ESC O a to ESC O d.
  if (b[i] >= 'a' && b[i] <= 'd' && letter_key(static_cast<char>(b[i] - 32), key))
    return {i + 1, pc_key(key, CTRL | alt)};
  if (!letter_key(b[i], key)) return {i + 1, ""};
  return {i + 1, pc_key(key, modifier_bits(numbers[0]) | alt)};
}

TerminalKey escape_sequence(std::string_view b, bool more_may_follow, int alt) {
  switch (b[1]) {
    case '[':
      return control_sequence(b, more_may_follow, alt);
    case 'O':
      return single_shift(b, more_may_follow, alt);
    case ESC: {
      // rxvt sends Alt with a cursor key as ESC and the key's own sequence;
      // any other ESC ESC is ESC pressed twice.
      if (alt == 0 && b.size() == 2 && more_may_follow) return {};
      if (alt == 0 && b.size() > 2 && (b[2] == '[' || b[2] == 'O')) {
        TerminalKey k = escape_sequence(b.substr(1), more_may_follow, ALT);
        if (k.length > 0) ++k.length;
        return k;
      }
      return {1, std::string(1, ESC)};
    }
    default:
      return {2, alt != 0 ? "" : alt_key(b[1])};
  }
}
}  // namespace

TerminalKey decode_terminal_key(std::string_view bytes, bool more_may_follow,
                                std::span<const DescribedKey> described) {
  if (bytes.empty()) return {};
  // A line feed is ENTER: tmux sends the keypad's Enter so while the keypad
  // is in its normal mode. The line feed of a CR LF (pasted text) belongs to
  // the CR's ENTER.
  if (bytes.starts_with("\r\n")) return {2, "\r"};
  if (bytes[0] == '\n') return {1, "\r"};
  if (bytes[0] != ESC) return {1, plain_key(static_cast<unsigned char>(bytes[0]))};
  const DescribedKey* best = nullptr;
  bool may_grow = false;
  for (const DescribedKey& d : described) {
    if (bytes.starts_with(d.sequence)) {
      if (best == nullptr || d.sequence.size() > best->sequence.size()) best = &d;
    } else if (std::string_view(d.sequence).starts_with(bytes)) {
      may_grow = true;
    }
  }
  if (may_grow && more_may_follow) return {};
  if (best != nullptr) return {best->sequence.size(), best->key};
  if (bytes.size() == 1) return more_may_follow ? TerminalKey{} : TerminalKey{1, "\x1b"};
  return escape_sequence(bytes, more_may_follow, 0);
}

bool takes_described_sequence(std::string_view sequence) {
  if (sequence.size() < 2 || sequence[0] != ESC) return false;
  return !(sequence.size() == 3 && sequence[1] == 'O' && keypad_char(sequence[2]) != 0);
}

std::span<const KeyCapability> key_capabilities() {
  static constexpr KeyCapability CAPABILITIES[] = {
      {"khome", "\0G"sv},   {"kcuu1", "\0H"sv},   {"kpp", "\0I"sv},   {"kcub1", "\0K"sv},
      {"kcuf1", "\0M"sv},   {"kend", "\0O"sv},    {"kcud1", "\0P"sv}, {"knp", "\0Q"sv},
      {"kich1", "\0R"sv},   {"kdch1", "\0S"sv},   {"kfnd", "\0G"sv},  {"kslt", "\0O"sv},
      {"kcbt", "\0\x0f"sv}, {"kent", "\r"sv},     {"kf1", "\0;"sv},   {"kf2", "\0<"sv},
      {"kf3", "\0="sv},     {"kf4", "\0>"sv},     {"kf5", "\0?"sv},   {"kf6", "\0@"sv},
      {"kf7", "\0A"sv},     {"kf8", "\0B"sv},     {"kf9", "\0C"sv},   {"kf10", "\0D"sv},
      {"kf11", "\0\x85"sv}, {"kf12", "\0\x86"sv},
  };
  return CAPABILITIES;
}
