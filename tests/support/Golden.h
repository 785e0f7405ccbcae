#pragma once
// Golden screens: the headless console (what the user would see) compared
// with a file kept beside the test, tests/<layer>/golden/<name>.golden.
//
// The file is UTF-8 text with '\n' line ends, in four blocks:
//
//   text
//   |<row 1: 80 characters>|        25 rows, code page 437 shown as Unicode
//   ...                             (byte 0 shows as a blank); the bars keep
//   |<row 25>|                      trailing blanks visible
//   attributes
//   |<row 1: 80 letters>|           25 rows, one letter per cell: its
//   ...                             attribute byte, named in the legend
//   legend
//   A 07                            letter and attribute byte in hex, one a
//   B 1F                            line, letters given in order of first
//   ...                             appearance (row by row)
//   cursor 14 44 lines 5-7          row, column and scan lines; or
//   cursor hidden
//
// On a mismatch the check fails with the first differing lines. With
// ROTAVIA_UPDATE_GOLDEN=1 in the environment the file is written from the
// screen instead (the check passes and says so); review the diff before
// committing it. A missing file fails and says how to create it.

#include <gtest/gtest.h>

#include <string>

#include "platform/Headless.h"

// The golden text of a console.
std::string GoldenScreen(const HeadlessConsole& console);

// Compares the console with the file at path (or rewrites it, see above).
::testing::AssertionResult MatchesGoldenFile(const HeadlessConsole& console,
                                             const std::string& path);

#ifdef ROTAVIA_SOURCE_DIR
// relPath is relative to the tests directory: "shell/golden/title.golden".
inline ::testing::AssertionResult MatchesGolden(const HeadlessConsole& console,
                                                const std::string& relPath) {
  return MatchesGoldenFile(console, std::string(ROTAVIA_SOURCE_DIR) + "/tests/" + relPath);
}
#endif
