// The note on the screens that show a schedule made from earlier terms;
// which terms those were is schedule_terms.cpp's to say, for screens and
// exports alike.
#include <string_view>

#include "engine/schedule_terms.h"
#include "shell/palette.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"

namespace {
constexpr std::string_view EARLIER_TERMS_NOTE =
    "Schedule from the terms before the last change: [I], then [END], recalculates.";
}  // namespace

void show_earlier_terms_note(const Loan& loan, int row) {
  if (rows_from_earlier_terms(loan)) show_aside(row, EARLIER_TERMS_NOTE, palette::normal);
}

void hold_earlier_terms_note(const Loan& loan) {
  if (rows_from_earlier_terms(loan)) hold_menu_line(EARLIER_TERMS_NOTE);
}
