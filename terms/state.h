// The terms folder's state: the loan terms, the frequency table and the
// terms screen's markers.
#pragma once

void reset_terms_state();
