// The screen's rows and the printer's 80-column lines follow one line model:
// the same texts and tabs end their lines in the same places.
#include "platform/line_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/screen.h"

namespace {
struct Write {
  std::string text;  // written when tab is 0
  int tab = 0;       // the column tabbed to
};

struct Head {
  int column;
  bool pending;
  int line_ends;
  bool operator==(const Head&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Head& h) {
  return out << "column " << h.column << (h.pending ? " pending" : "") << ", " << h.line_ends
             << " line ends";
}

Head on_screen(const std::vector<Write>& writes) {
  TextScreen s;
  s.locate(1, 1);
  for (const Write& w : writes) {
    if (w.tab > 0) {
      s.tab_to(w.tab);
    } else {
      s.print_text(w.text);
    }
  }
  return {s.cursor_col(), s.move_pending(), s.cursor_row() - 1};
}

Head on_printer(const std::vector<Write>& writes) {
  MemoryPrinterPort port;
  LinePrinter p(port);
  for (const Write& w : writes) {
    if (w.tab > 0) {
      p.tab_to(w.tab);
    } else {
      p.printer_text(w.text);
    }
  }
  return {p.column(), p.pending(), port.lines_ended()};
}

std::string x(int n) {
  return std::string(static_cast<std::size_t>(n), 'x');
}
}  // namespace

TEST(LineModel, TheScreenAndThePrinterEndTheirLinesInTheSamePlaces) {
  struct Case {
    const char* what;
    std::vector<Write> writes;
    Head head;
  };
  const std::vector<Case> cases = {
      {"a full line leaves the move pending", {{x(80)}}, {80, true, 0}},
      {"the next character ends the line first", {{x(80)}, {"y"}}, {2, false, 1}},
      {"a text that does not fit starts on the next line", {{x(70)}, {x(11)}}, {12, false, 1}},
      {"a text that just fits stays on the line", {{x(70)}, {x(10)}}, {80, true, 0}},
      {"an empty line takes a text however long", {{x(85)}}, {6, false, 1}},
      {"a tab forward writes blanks up to its column", {{"ab"}, {"", 10}}, {10, false, 0}},
      {"a tab to where the head stands does nothing", {{x(9)}, {"", 10}}, {10, false, 0}},
      {"a tab back goes to its column on the next line", {{x(20)}, {"", 10}}, {10, false, 1}},
      {"a tab with the move pending ends the line first", {{x(80)}, {"", 80}}, {80, false, 1}},
      {"a tab beyond the line goes to its last column", {{"", 200}}, {80, false, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(on_screen(c.writes), c.head) << "screen: " << c.what;
    EXPECT_EQ(on_printer(c.writes), c.head) << "printer: " << c.what;
  }
}

// Only the printer's width changes: a head left beyond a narrower line ends
// that line before anything more is printed or tabbed.
TEST(LineModel, APrinterHeadBeyondANarrowerWidthEndsTheLineFirst) {
  for (const bool tab : {false, true}) {
    MemoryPrinterPort port;
    LinePrinter p(port);
    p.set_printer_width(132);
    p.printer_text(x(100));
    p.set_printer_width(80);
    EXPECT_EQ(p.column(), 101);
    if (tab) {
      p.tab_to(120);
      EXPECT_EQ(port.bytes(), x(100) + "\r\n" + std::string(79, ' '));
      EXPECT_EQ(p.column(), 80);
    } else {
      p.printer_text("z");
      EXPECT_EQ(port.bytes(), x(100) + "\r\nz");
      EXPECT_EQ(p.column(), 2);
    }
    // Bytes that take no column move no head and end no line.
    p.printer_text("\x12");
    EXPECT_EQ(port.lines_ended(), 1);
  }
}
