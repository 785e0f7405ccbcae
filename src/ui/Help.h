#pragma once
// The help viewer: F1 on a screen shows the help text of that screen's topic
// in a pop-up window.

#include <string>

#include "ui/Ui.h"

inline constexpr const char* kHelpIndexFile = "RTVHELP.IND";
inline constexpr const char* kHelpTextFile = "RTVHELP.DOC";
constexpr int kHelpLineBytes = 52;
constexpr int kHelpMaxEntries = 50;
constexpr int kHelpMaxLines = 17;

// Reads the help index from the working directory, else from installDir,
// else from installDir/../share/rotavia, and remembers where the help text
// file beside it is. No index in any of them throws error 53; an index that
// is not a list of whole numbers in threes throws 13 or 62.
void LoadHelpIndex(Ui& ui, const std::string& installDir);

// One line for the end of the program when a help file it needs is missing:
// which one and every place it was looked for ("rotavia: help files
// RTVHELP.IND and RTVHELP.DOC not found in ..."); empty when the index and
// the text file beside it are there.
std::string MissingHelpFiles(const Ui& ui, const std::string& installDir);

// Shows the topic's help window until a key is pressed and restores the
// screen under it. Topic 0 or an unknown topic shows "No help available".
// A missing help text file throws 53, one too short for the topic throws 62.
void ShowHelp(Ui& ui, int topic);
