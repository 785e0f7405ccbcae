#pragma once
// The small department of the golden screens (tests/support/
// FixtureDepartment.h) made ready for the report bodies: settings, holidays
// and the calendar of 1994 loaded, every record of the year file read, the
// clock on December 21, 1994; a printer over a recording channel; and the
// screen's side of printing as a script (the poll that answers "stop").

#include <string>
#include <vector>

#include "RepTestSupport.h"
#include "data/EmployeeFile.h"
#include "report/ReportFacts.h"
#include "report/ReportPrinter.h"
#include "support/TestProgram.h"

struct ReportFixture {
  explicit ReportFixture(int printerType = 1);
  TempWorkDir work;
  TestProgram t{work.disk};
  std::vector<EmployeeRecord> records;
  // The facts of the fixture's program as they stand (a test may change its
  // options or settings first).
  ReportFacts Facts() const;
  EmployeeRecord& Employee(const std::string& lastName);
  // Sets a day code of an employee in memory.
  void SetCode(const std::string& lastName, int month, int day, char code);
};

struct RecordingPrinter {
  RecordingPrinter() { printer.Connect(channel, recovery); }
  FailingChannel channel;
  ScriptedRecovery recovery;
  ReportPrinter printer;
};

// Answers the suspend polls: "stop" at poll number stopAt (never when 0).
struct ScriptedControl {
  explicit ScriptedControl(int stopAtPoll = 0) : stopAt(stopAtPoll) {}
  int stopAt;
  int polls = 0;
  int statusShown = 0;
  // Printer bytes sent before each poll, to see where a stop lands.
  const FailingChannel* channel = nullptr;
  std::vector<size_t> bytesAtPoll;
  PrintingControl Control();
};
