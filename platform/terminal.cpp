// The curses back end: the screen, the keys and the terminal's modes go
// through curses here only. Two files beside it use curses for less:
// terminal_type.cpp reads a terminal type's description (setupterm, tigetstr)
// and cp437.cpp takes curses' colour numbers.
#include "platform/terminal.h"

#include "platform/terminal_type.h"

#define _XOPEN_SOURCE_EXTENDED 1
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
// The program's own beep() (platform/console.h) has curses' name; the bell is
// rung through curses' screen-pointer form, beep_sp, instead.
#define beep curses_plain_beep
#include <curses.h>
#undef beep
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {
// Everything a signal handler touches is set up beforehand and lives here:
// the handlers only set flags, write to the wake-up pipe and (for a crash)
// write the saved exit sequence and the saved terminal modes back.
volatile std::sig_atomic_t closing_signal_number = 0;
volatile std::sig_atomic_t terminal_taken = 0;
int wake_pipe[2] = {-1, -1};
struct termios shell_modes;
char exit_sequence[512];
std::size_t exit_length = 0;

constexpr int CLOSING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
struct sigaction previous_closing[std::size(CLOSING_SIGNALS)];
struct sigaction previous_crash[std::size(CRASH_SIGNALS)];
struct sigaction previous_winch;
struct sigaction previous_pipe;
// The resize handler curses installed, called from ours.
struct sigaction curses_winch;

SCREEN* curses_screen = nullptr;
TerminalBackend* current = nullptr;

void wake_up() {
  const char byte = 1;
  if (wake_pipe[1] >= 0) {
    const ssize_t written = write(wake_pipe[1], &byte, 1);
    (void)written;  // a full pipe wakes the reader all the same
  }
}

extern "C" void on_closing_signal(int sig) {
  const int saved_errno = errno;
  closing_signal_number = sig;
  wake_up();
  errno = saved_errno;
}

extern "C" void on_resize_signal(int sig, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  if (curses_winch.sa_flags & SA_SIGINFO) {
    curses_winch.sa_sigaction(sig, info, context);
  } else if (curses_winch.sa_handler != SIG_DFL && curses_winch.sa_handler != SIG_IGN) {
    curses_winch.sa_handler(sig);
  }
  wake_up();
  errno = saved_errno;
}

// A crash leaves curses in an unknown state, so the terminal is put back by
// hand with what was saved when it was taken over; then the signal goes on
// to whatever handled it before (the default action, or a sanitizer's report).
extern "C" void on_crash_signal(int sig, siginfo_t* info, void*) {
  if (terminal_taken) {
    terminal_taken = 0;
    const ssize_t written = write(STDOUT_FILENO, exit_sequence, exit_length);
    (void)written;
    tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
  }
  for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i) {
    if (CRASH_SIGNALS[i] == sig) sigaction(sig, &previous_crash[i], nullptr);
  }
  // A fault the processor raised happens again as soon as this returns;
  // anything sent is sent again.
  if (info == nullptr || info->si_code <= 0 || sig == SIGABRT || sig == SIGQUIT) raise(sig);
}

void install_signal_handlers() {
  for (std::size_t i = 0; i < std::size(CLOSING_SIGNALS); ++i) {
    sigaction(CLOSING_SIGNALS[i], nullptr, &previous_closing[i]);
    // A signal ignored when the program started (nohup, a background job)
    // stays ignored.
    if (previous_closing[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_closing_signal;
    sigemptyset(&action.sa_mask);
    sigaction(CLOSING_SIGNALS[i], &action, nullptr);
  }
  for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i) {
    sigaction(CRASH_SIGNALS[i], nullptr, &previous_crash[i]);
    if (previous_crash[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_sigaction = on_crash_signal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(CRASH_SIGNALS[i], &action, nullptr);
  }
  sigaction(SIGWINCH, nullptr, &previous_winch);
  // A printer pipe whose reader has gone must fail the write ("Device
  // fault"), not end the program with the terminal still taken.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous_pipe);
}

// Curses catches SIGWINCH itself to report resizes as KEY_RESIZE; ours is
// put in front of it so that a resize also wakes a blocked wait.
void chain_resize_handler() {
  sigaction(SIGWINCH, nullptr, &curses_winch);
  const bool has_handler =
      (curses_winch.sa_flags & SA_SIGINFO) ||
      (curses_winch.sa_handler != SIG_DFL && curses_winch.sa_handler != SIG_IGN);
  if (!has_handler) return;
  struct sigaction action = curses_winch;
  action.sa_sigaction = on_resize_signal;
  action.sa_flags |= SA_SIGINFO;
  sigaction(SIGWINCH, &action, nullptr);
}

void restore_signal_handlers() {
  for (std::size_t i = 0; i < std::size(CLOSING_SIGNALS); ++i)
    sigaction(CLOSING_SIGNALS[i], &previous_closing[i], nullptr);
  for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
    sigaction(CRASH_SIGNALS[i], &previous_crash[i], nullptr);
  sigaction(SIGWINCH, &previous_winch, nullptr);
  sigaction(SIGPIPE, &previous_pipe, nullptr);
}

void open_wake_pipe() {
  if (pipe(wake_pipe) != 0) throw std::runtime_error("cannot create a pipe for the terminal");
  for (int fd : wake_pipe) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
}

void close_wake_pipe() {
  for (int& fd : wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void drain_wake_pipe() {
  char buffer[64];
  while (read(wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

// The sequences that leave the program's screen: plain attributes and
// colours, a visible cursor, the keypad in its normal mode, the shell's
// screen back. Saved for the crash handler, which cannot ask curses.
void save_exit_sequence() {
  exit_length = 0;
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
    if (!has_string_capability(name)) continue;
    const char* value = tigetstr(name);
    const std::size_t n = std::strlen(value);
    if (exit_length + n > sizeof exit_sequence) break;
    std::memcpy(exit_sequence + exit_length, value, n);
    exit_length += n;
  }
}

// Output flow control would let Ctrl-S freeze the screen until Ctrl-Q, and
// the driver's literal-next and discard characters (Ctrl-V, Ctrl-O on many
// systems) would swallow the key after them: while the program owns the
// terminal they are keys like any other control character. Curses keeps
// this as the program's mode, through a stop and continue too; leaving puts
// the user's own modes back.
void take_over_driver_keys() {
  struct termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();
}

extern "C" void restore_at_exit() {
  if (current != nullptr) current->restore();
}

attr_t video_attributes(const CellStyle& style) {
  attr_t a = A_NORMAL;
  if (style.bold) a |= A_BOLD;
  if (style.blink) a |= A_BLINK;
  if (style.reverse) a |= A_REVERSE;
  return a;
}

chtype line_drawing(LineGlyph glyph, unsigned char ch) {
  // In the order of LineGlyph; curses fills its alternate characters in at
  // start-up, so the table is made on each call.
  const chtype glyphs[] = {
      0,        ACS_VLINE, ACS_HLINE,  ACS_ULCORNER, ACS_URCORNER, ACS_LLCORNER, ACS_LRCORNER,
      ACS_LTEE, ACS_RTEE,  ACS_UARROW, ACS_DARROW};
  if (glyph == LineGlyph::none) return static_cast<unsigned char>(cp437_ascii(ch));
  return glyphs[static_cast<int>(glyph)];
}

// Breaks a text into lines of at most width characters at blanks.
std::vector<std::string> wrap_words(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
}  // namespace

TerminalBackend::TerminalBackend(std::string printer_path,
                                 std::chrono::milliseconds printer_timeout)
    : printer_(std::move(printer_path), printer_timeout) {
  if (current != nullptr) throw std::logic_error("the terminal is already in use");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  // Refused before curses writes or changes anything.
  if (const std::string refusal = terminal_type_refusal(std::getenv("TERM")); !refusal.empty())
    throw std::runtime_error(refusal);
  tcgetattr(STDIN_FILENO, &shell_modes);
  // Only the character set comes from the user's locale: curses needs it for
  // UTF-8, and the program's numbers keep their decimal point whatever the
  // locale's conventions.
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  open_wake_pipe();
  closing_signal_number = 0;
  // Ours go in first, so curses leaves SIGINT and SIGTERM to us.
  install_signal_handlers();
  curses_screen = newterm(nullptr, stdout, stdin);
  if (curses_screen == nullptr) {
    restore_signal_handlers();
    close_wake_pipe();
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal type '") +
                             (term != nullptr ? term : "") + "'");
  }
  set_term(curses_screen);
  active_ = true;
  current = this;
  save_exit_sequence();
  terminal_taken = 1;
  static bool exit_hook = false;
  if (!exit_hook) exit_hook = std::atexit(restore_at_exit) == 0;
  chain_resize_handler();

  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  take_over_driver_keys();
  // Keys are decoded here, not by curses (see platform/terminal_keys.h); the
  // keypad stays in its normal mode, where its digits type digits.
  keypad(stdscr, FALSE);
  nodelay(stdscr, TRUE);
  for (const KeyCapability& k : key_capabilities()) {
    if (!has_string_capability(k.name)) continue;
    const std::string sequence = tigetstr(k.name);
    if (takes_described_sequence(sequence))
      described_keys_.push_back({sequence, std::string(k.key)});
  }
  // ESC is a key of its own here; a user's ESCDELAY is left to curses.
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
  if (has_colors()) {
    start_color();
    colour_depth_ = COLORS >= 16 ? ColourDepth::sixteen : ColourDepth::eight;
    // The program paints every cell itself, so the pair curses returns to
    // after each update is made its background, white on blue: an update
    // then ends without resetting the colours it has just set, and a typed
    // character costs little more than itself.
    assume_default_colors(COLOR_WHITE, COLOR_BLUE);
  }
  can_blink_ = has_string_capability("blink");
}

TerminalBackend::~TerminalBackend() {
  restore();
}

void TerminalBackend::restore() {
  if (!active_) return;
  active_ = false;
  terminal_taken = 0;
  endwin();
  delscreen(curses_screen);
  curses_screen = nullptr;
  restore_signal_handlers();
  close_wake_pipe();
  current = nullptr;
}

int TerminalBackend::closing_signal() {
  return closing_signal_number;
}

bool TerminalBackend::too_small() const {
  return LINES < SCREEN_ROWS || COLS < SCREEN_COLS;
}

short TerminalBackend::colour_pair(short fg, short bg, bool plain) {
  if (colour_depth_ == ColourDepth::none) return 0;
  // Pair 0 is the program's background (see the constructor), for plain
  // cells only: curses ends video attributes with a reset that it takes to
  // leave pair 0 in place, which holds only for the terminal's own colours.
  if (plain && fg == COLOR_WHITE && bg == COLOR_BLUE) return 0;
  short& pair = pairs_[fg][bg];
  if (pair == 0 && next_pair_ < COLOR_PAIRS) {
    if (init_pair(next_pair_, fg, bg) == OK) pair = next_pair_++;
  }
  return pair;
}

void TerminalBackend::draw_cells(const TextScreen& s) {
  if (!valid_ || showing_notice_) werase(stdscr);
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int col = 1; col <= SCREEN_COLS; ++col) {
      const Cell& cell = s.cell(row, col);
      const CellStyle style = cell_style(cell.colour.fg, cell.colour.bg, colour_depth_, can_blink_);
      const attr_t attributes = video_attributes(style);
      if (utf8_) {
        const wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
        cchar_t wide;
        const short pair = colour_pair(style.fg, style.bg, attributes == A_NORMAL);
        setcchar(&wide, text, attributes, pair, nullptr);
        mvwadd_wch(stdscr, row - 1, col - 1, &wide);
      } else {
        const chtype ch = line_drawing(cp437_line_glyph(cell.ch), cell.ch);
        const attr_t all = attributes | (ch & A_ATTRIBUTES);
        const short pair = colour_pair(style.fg, style.bg, all == A_NORMAL);
        mvwaddch(stdscr, row - 1, col - 1, (ch & A_CHARTEXT) | all | COLOR_PAIR(pair));
      }
    }
  }
  drawn_revision_ = s.revision();
  showing_notice_ = false;
  valid_ = true;
}

void TerminalBackend::draw_size_notice() {
  werase(stdscr);
  const std::string text =
      "KESTRAM8 needs a terminal of at least 80 columns and 25 rows; this one is " +
      std::to_string(COLS) + "x" + std::to_string(LINES) + ". Enlarge it to carry on.";
  const int width = std::max(1, COLS - 2);
  const std::vector<std::string> lines = wrap_words(text, static_cast<std::size_t>(width));
  const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (int i = 0; i < static_cast<int>(lines.size()) && top + i < LINES; ++i) {
    const int left = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
    mvwaddnstr(stdscr, top + i, left, lines[i].c_str(), COLS - left);
  }
  showing_notice_ = true;
  valid_ = true;
}

void TerminalBackend::show(const TextScreen& s) {
  // Polling loops ask many times a second: what the terminal already shows
  // is not sent again, nor refreshed.
  if (too_small()) {
    if (valid_ && showing_notice_) return;
    draw_size_notice();
    curs_set(0);
  } else {
    const bool cells_shown = valid_ && !showing_notice_ && s.revision() == drawn_revision_;
    if (cells_shown && s.cursor_row() == shown_cursor_row_ && s.cursor_col() == shown_cursor_col_)
      return;
    if (!cells_shown) {
      draw_cells(s);
      curs_set(1);
    }
    wmove(stdscr, s.cursor_row() - 1, s.cursor_col() - 1);
    shown_cursor_row_ = s.cursor_row();
    shown_cursor_col_ = s.cursor_col();
  }
  wrefresh(stdscr);
}

void TerminalBackend::wait_for_input(int timeout_ms) {
  struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
  const int ready = poll(fds, 2, timeout_ms);
  if (ready < 0) {
    if (errno == EINTR) return;
    throw InputClosed{};
  }
  if (ready == 0) return;
  if (fds[1].revents & POLLIN) drain_wake_pipe();
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw InputClosed{};
  int waiting = 0;
  // Readable with nothing to read: the terminal is gone.
  if ((fds[0].revents & POLLIN) && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0)
    throw InputClosed{};
}

void TerminalBackend::take_input() {
  for (;;) {
    const int c = wgetch(stdscr);
    if (c == ERR) return;
    if (c == KEY_RESIZE) {
      valid_ = false;
    } else if (c >= 0 && c <= 255) {
      pending_ += static_cast<char>(c);
      last_input_ = std::chrono::steady_clock::now();
    }
  }
}

std::string TerminalBackend::next_key(const TextScreen& s, bool block) {
  for (;;) {
    if (closing_signal_number != 0) throw InputClosed{};
    show(s);
    take_input();
    int timeout_ms = -1;
    while (!pending_.empty()) {
      const auto quiet = std::chrono::steady_clock::now() - last_input_;
      const auto delay = std::chrono::milliseconds(get_escdelay());
      const TerminalKey k = decode_terminal_key(pending_, quiet < delay, described_keys_);
      if (k.length == 0) {
        // A begun sequence: wait for the rest until the terminal goes quiet.
        timeout_ms =
            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(delay - quiet).count());
        break;
      }
      pending_.erase(0, k.length);
      // Behind the size notice the program's keys would act unseen; a resize
      // read with them is seen to by the next show().
      if (!k.key.empty() && !too_small()) return k.key;
    }
    // A begun sequence is waited for even when not blocking, as curses does:
    // an ESC read during a long job must not wait for the next prompt.
    if (timeout_ms >= 0) {
      wait_for_input(timeout_ms);
      continue;
    }
    if (!block) return "";
    wait_for_input(-1);
  }
}

std::string TerminalBackend::read_key(const TextScreen& s) {
  return next_key(s, false);
}

std::string TerminalBackend::wait_key(const TextScreen& s) {
  return next_key(s, true);
}

void TerminalBackend::beep() {
  beep_sp(curses_screen);
}

std::string TerminalBackend::today() {
  return system_date();
}
