#pragma once
// The numbered messages of line 25, the "Working..." window shown during
// long operations, and the notice for an empty employee file.

#include <optional>
#include <string>

#include "ui/PopUp.h"
#include "ui/Ui.h"

// The messages by number (the number is what messageNumber holds while the
// message is shown).
enum class Message {
  kNone = 0,
  kBadDayMonth = 1,
  kMandatoryField = 2,
  kCurrentYearHistory = 3,
  kLastNameNotFound = 4,  // param: the letters searched for
  kStartAfterEnd = 5,
  kTooManyRecords = 6,
  kDiskProblem = 7,  // param: the directory
  kBadTime = 8,
  kStartOrStopMissing = 9,
  kLaterThan24 = 10,
  kOver24Hours = 11,
  kMidnightStart = 12,
  kBadDate = 13,
  kCheckPrinter = 14,
  kStartBeforeDecember26 = 15,
  kNameInUse = 16,    // param: the name
  kPathMissing = 17,  // param: the directory
  kDuplicateDayType = 18,
  kBlankLine = 19,
  kDepartmentNameMissing = 20,
  kRepeat = 21,  // the previous message's text again
  kBlankLine2 = 22,
  kOutOfMemory = 23,
  kDepartmentInUse = 30,  // param: the department's name
  kReadOnly = 31,         // param: what cannot be changed ("Department", "data directory")
  kCannotWriteReport = 32,  // message 14 for a report that goes to a file
};

// The text of a message. Numbers without a text of their own (21, 24 to 29,
// above 32) give the previous message's text again.
std::string MessageText(const Ui& ui, Message message, const std::string& param);

// Shows the message centred on line 25 in attrError with the error beep,
// and keeps its number in messageNumber, so that the next keystroke in a
// field clears the line.
void ShowMessage(Ui& ui, Message message, const std::string& param = "");

// "Working..." over the screen while it lives; the screen comes back when
// it ends.
class WorkingWindow {
 public:
  explicit WorkingWindow(Ui& ui);

 private:
  PopUp popUp_;
};

// Tells the user that the year's file holds nobody yet and waits for a key;
// the caller redraws. clientWord is the profile's word for the scheduled
// people (settings entry 206).
void ShowEmptyFileNotice(Ui& ui, const std::string& yearText, const std::string& clientWord);
