// The whole program over a test's key script; linked only into the tests
// of the shell, the one layer that may start the program.

#include "report/ReportOutput.h"
#include "shell/StartUp.h"
#include "support/TestProgram.h"
#include "util/Errors.h"

int RunProgram(TestProgram& t) {
  ChannelReportOutput reports(t.hp.printer);
  return RunProgram(t, reports);
}

int RunProgram(TestProgram& t, ReportOutput& reports) {
  try {
    StartUp(t.prog, reports);
  } catch (const ProgramEnds& end) {
    return end.status;
  } catch (const ScriptEnded&) {
    return -1;
  }
  return -2;
}
