#pragma once
// Golden printer byte streams: a report's bytes compared with a file kept
// beside the test, tests/rep/golden/<name>.golden.
//
// The file is the stream as readable text: printable ASCII as itself, a
// backslash as "\\", every other byte as "\xHH" (so "\x0D\x0A" is a line
// end and "\x0C" a form feed), and a real line break after each LF and
// each form feed so the file reads line by line like the printed page.
// On a mismatch the check names the first differing line. With
// ROTAVIA_UPDATE_GOLDEN=1 the file is written from the bytes instead;
// review the diff before committing it.

#include <gtest/gtest.h>

#include <string>

std::string ReadableBytes(const std::string& bytes);

// relPath is relative to tests/rep/golden: "posting-type2.golden".
::testing::AssertionResult MatchesReportGolden(const std::string& bytes, const std::string& name);
