// The terms folder's state: the terms of the program's loan and the terms
// screen's markers.
#pragma once

void reset_terms_state();
