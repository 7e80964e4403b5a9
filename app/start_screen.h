#pragma once

// The framed start screen (first showing: returns after ENTER) and the exit
// screen (every later showing: ENTER ends the program).
void start_exit_screen();
