// Key codes as read_key delivers them: one character for an ordinary key,
// NUL plus the scan code for an extended key.
#pragma once

#include <string>

// In their own namespace: curses defines KEY_ names of its own.
namespace key {

inline const std::string ENTER = "\r";
inline const std::string ESC = "\x1b";
inline const std::string BACKSPACE = "\b";
inline const std::string HOME = std::string("\0G", 2);    // scan code 71
inline const std::string UP = std::string("\0H", 2);      // 72
inline const std::string PGUP = std::string("\0I", 2);    // 73
inline const std::string LEFT = std::string("\0K", 2);    // 75
inline const std::string RIGHT = std::string("\0M", 2);   // 77
inline const std::string END = std::string("\0O", 2);     // 79
inline const std::string DOWN = std::string("\0P", 2);    // 80
inline const std::string PGDN = std::string("\0Q", 2);    // 81
inline const std::string INSERT = std::string("\0R", 2);  // 82
inline const std::string DELETE = std::string("\0S", 2);  // 83
inline const std::string F1 = std::string("\0;", 2);      // 59
}  // namespace key
