// The engine's state: the schedule with its length, the due date cursor and
// the reworking options' entries.
#pragma once

void reset_engine_state();
