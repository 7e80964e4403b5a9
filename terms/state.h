// The terms folder's state: the loan terms and the terms screen's markers.
#pragma once

void reset_terms_state();
