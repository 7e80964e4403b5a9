#pragma once

// Nearest cent, halves up, judged on the exact value of the double:
// k = floor(x * 100 + 0.5) computed without rounding the product, then k / 100.
double round_cents(double x);
