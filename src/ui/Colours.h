#pragma once
// The user's colours: four built-in sets, the colour file, and the named
// attributes computed from the 40 colour numbers.

#include <array>
#include <string>

#include "ui/Ui.h"
#include "util/FileSystem.h"

// Built-in set 1 to 4 as a table (entries 1..40; entry 0 unused).
std::array<int, 41> DefaultColourSet(int set);
// Fills colourTable[1..40] from built-in set 1 to 4, then recomputes.
void LoadDefaultColours(Ui& ui, int set);
void ComputeAttributes(Ui& ui);

// The colour file in the working directory into the table. False, with the
// table untouched, when there is none (the usual case until colours are
// chosen, so no exception is thrown for it); fewer than 40 numbers, or one
// that is not a number: throws error 62; a file that cannot be read throws
// its error.
bool ReadColourFile(FileSystem& fs, Ui& ui);
// Reads 40 numbers from the file's bytes into the table (same errors).
void ParseColourFile(const std::string& bytes, std::array<int, 41>& table);
// The file's bytes for the current table.
std::string FormatColourFile(const std::array<int, 41>& table);
// Stores the table for the next starts: a table equal to set 1 removes the
// file (start-up then uses set 1), any other replaces it whole. A failure
// throws RtvError; the file is then as it was.
void SaveColourFile(FileSystem& fs, const std::array<int, 41>& table);

inline constexpr const char* kColourFile = "RTVCOL.DAT";
