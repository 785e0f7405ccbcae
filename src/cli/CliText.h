#pragma once
// Texts between the stored files (code page 437) and the outside world
// (UTF-8): what the exports write, and names typed on the command line.

#include <optional>
#include <string>

// UTF-8 of a code page 437 text. Byte 0 (a never-written field) is a blank;
// the control bytes 1-31 and 127, which no screen lets anyone type, become
// U+FFFD, so no stray control character reaches a calendar or a spreadsheet.
std::string Cp437ToUtf8(const std::string& text);

// Code page 437 of a UTF-8 text; no value when it is not UTF-8 or holds a
// character code page 437 lacks.
std::optional<std::string> Utf8ToCp437(const std::string& text);

// Trimmed, runs of blanks made one, ASCII letters in upper case: the form
// in which typed names are compared with stored ones.
std::string NameKey(const std::string& cp437);
