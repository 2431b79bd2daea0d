#pragma once
// Small text helpers shared by the file readers and the chart. ASCII only: file contents
// are byte strings, and the names compared here (sections, keys, colours) are ASCII.
#include <string>
#include <string_view>

// Control characters and the blank: what file readers strip from both ends of a value.
inline bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

// s without leading and trailing blanks and control characters.
std::string_view Trim(std::string_view s);
// Only the spaces at both ends.
std::string_view TrimBlanks(std::string_view s);

// ASCII lower case; other bytes (UTF-8 sequences included) stay as they are.
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string Lower(std::string_view s);

// Equal but for the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);
