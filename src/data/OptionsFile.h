#pragma once
// The program-wide options file RTVATR.DAT in the working directory: printer
// type, auto advance, sound off, alternate date, alternate currency.

#include "util/FileSystem.h"
#include "util/Options.h"

inline constexpr const char* kOptionsFile = "RTVATR.DAT";

// Sets the defaults (printer 1, auto advance on, sound on, decimal point;
// optAltDate keeps its value), then reads the file's five values in order.
// A missing or unreadable file, or a value that is not a number in range,
// ends the reading there without a message: the values so far stay.
void LoadOptions(FileSystem& fs, Options& o);

// Replaces the file with the five values. A failed write throws RtvError.
void SaveOptions(FileSystem& fs, const Options& o);

// TRANSITIONAL (they go when the program holds the file system): the same
// on the process's current directory.
void LoadOptions(Options& o);
void SaveOptions(const Options& o);
