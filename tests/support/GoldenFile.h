#pragma once
// What the golden checks of screens and of report bytes share: the update
// switch, writing and reading a golden file, and its lines.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// ROTAVIA_UPDATE_GOLDEN=1: golden files are written, not compared.
bool GoldenUpdateRequested();

// Writes text as the golden file at path (its folder created): success
// saying so, or the failure to write.
::testing::AssertionResult RewriteGoldenFile(const std::string& path, const std::string& text);

// The golden file's text; nothing when there is no such file.
std::optional<std::string> ReadGoldenFile(const std::string& path);

// The failure for a missing golden file; what says what the file holds
// ("screen", "bytes") for the reviewer to check.
::testing::AssertionResult MissingGoldenFile(const std::string& path, const std::string& what);

std::vector<std::string> GoldenLines(const std::string& text);
