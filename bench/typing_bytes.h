// Bytes the real binary sends to the terminal for each character typed.
#pragma once

#include <string>

void typing_bytes(const std::string& binary);
