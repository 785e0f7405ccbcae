#pragma once
// Golden byte streams: what a report sent to the printer, compared with a
// file kept beside the test (tests/<layer>/golden/<name>.bytes).
//
// The file is the stream escaped into ASCII text: printable ASCII as it is,
// a backslash as \\, CR as \r, LF as \n followed by a real line end, form
// feed as \f, ESC as \e and every other byte as \xNN (code page 437
// characters included). Each printed line is one line of the file, so a
// changed report reads as a diff of its lines.
//
// On a mismatch the check fails with the first differing line. With
// ROTAVIA_UPDATE_GOLDEN=1 the file is written from the bytes instead; a
// missing file fails and says how to create it.

#include <gtest/gtest.h>

#include <string>

// The escaped text of a byte stream.
std::string EscapeBytes(const std::string& bytes);

::testing::AssertionResult MatchesGoldenBytesFile(const std::string& bytes,
                                                  const std::string& path);

#ifdef ROTAVIA_SOURCE_DIR
// relPath is relative to the tests directory: "report/golden/monthly.bytes".
inline ::testing::AssertionResult MatchesGoldenBytes(const std::string& bytes,
                                                     const std::string& relPath) {
  return MatchesGoldenBytesFile(bytes, std::string(ROTAVIA_SOURCE_DIR) + "/tests/" + relPath);
}
#endif
