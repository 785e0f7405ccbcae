#pragma once
// The numbered messages of line 25, the "Working..." window shown during
// long operations, and the notice for an empty employee file.

#include <string>

#include "ui/Ui.h"

// The text of message `number`: param is the caller's text for messages 7
// and 16, and the department directory for 17. Numbers without a text of
// their own (21, 24 and above) give the previous message's text again.
std::string MessageText(const Ui& ui, int number, const std::string& param);

// Shows the message centred on line 25 in attrError with the error beep.
// Callers set messageNumber so that the next keystroke in a field clears it.
void ShowMessage(Ui& ui, int number, const std::string& param = "");

void OpenWorkingWindow(Ui& ui);
void CloseWorkingWindow(Ui& ui);

// Tells the user that the year's file holds nobody yet and waits for a key;
// the caller redraws. clientWord is the profile's word for the scheduled
// people (settings entry 206).
void ShowEmptyFileNotice(Ui& ui, const std::string& yearText, const std::string& clientWord);
