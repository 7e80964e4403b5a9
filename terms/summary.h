// The current terms box beside the fields: the loan's figures brought up to
// date with the texts and shown in rows 4 to 8, columns 45 to 78.
#pragma once

// Derives the loan's figures from its texts and redraws the box.
void show_current_terms();
// Blanks from the cursor through column 78.
void clear_to_col78();
