// Key codes as read_key delivers them: one character for an ordinary key,
// NUL plus the scan code for an extended key.
#pragma once

#include <string>

inline const std::string KEY_ENTER = "\r";
inline const std::string KEY_ESC = "\x1b";
inline const std::string KEY_BACKSPACE = "\b";
inline const std::string KEY_HOME = std::string("\0G", 2);    // scan code 71
inline const std::string KEY_UP = std::string("\0H", 2);      // 72
inline const std::string KEY_PGUP = std::string("\0I", 2);    // 73
inline const std::string KEY_LEFT = std::string("\0K", 2);    // 75
inline const std::string KEY_RIGHT = std::string("\0M", 2);   // 77
inline const std::string KEY_END = std::string("\0O", 2);     // 79
inline const std::string KEY_DOWN = std::string("\0P", 2);    // 80
inline const std::string KEY_PGDN = std::string("\0Q", 2);    // 81
inline const std::string KEY_INSERT = std::string("\0R", 2);  // 82
inline const std::string KEY_DELETE = std::string("\0S", 2);  // 83
inline const std::string KEY_F1 = std::string("\0;", 2);      // 59
