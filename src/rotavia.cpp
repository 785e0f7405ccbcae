// Rotavia: builds the file system of the working directory and the terminal
// platform and runs the program over them, or, when arguments are given,
// runs the command line without any screen.

#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "cli/CommandLine.h"
#include "platform/Terminal.h"
#include "report/ReportOutput.h"
#include "shell/StartUp.h"
#include "util/Errors.h"
#include "util/FileSystem.h"

namespace {
std::string ExecutableDir() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  return std::filesystem::path(buf).parent_path().string();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return RunCommandLine(argc, argv);
  // A screen that frees its data (the monthly editor's hundred records on
  // leaving) keeps the memory for the next instead of handing it back to
  // the system and asking for it again: no brk calls on the way out of a
  // save. The peak stays what it was.
  mallopt(M_TRIM_THRESHOLD, 1 << 20);
  int status = 0;
  std::string farewell;
  {
    // The working directory is taken once, now: everything after reaches it
    // through this descriptor, wherever the process's directory goes.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    std::unique_ptr<DiskFileSystem> work;
    try {
      work = std::make_unique<DiskFileSystem>(ec ? std::filesystem::path(".") : here);
    } catch (const RtvError& e) {
      std::fprintf(stderr, "rotavia: the working directory cannot be opened (%s)\n", e.what());
      return 1;
    }
    TerminalPlatform terminal;
    Program prog(terminal.platform(), *work, ExecutableDir());
    // Reports go where the set-up choices send them.
    ChosenReportOutput reports(*work);
    try {
      StartUp(prog, reports);
    } catch (const ProgramEnds& end) {
      status = end.status;
      farewell = end.farewell;
    } catch (const std::exception& e) {
      terminal.Restore();
      std::fprintf(stderr, "rotavia: %s\n", e.what());
      return 2;
    }
  }
  // The last word of a failed run is an error message.
  if (!farewell.empty()) std::fprintf(status != 0 ? stderr : stdout, "%s\n", farewell.c_str());
  return status;
}
