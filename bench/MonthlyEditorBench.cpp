// Time per key in the monthly schedule editor over a full department: 100
// employees, every day of the year coded, on the headless platform. Each key
// is followed by the hand-over of the screen to the console, as before every
// real key read.

#include <benchmark/benchmark.h>

#include <string>

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "main/MonthlyEditor.h"
#include "platform/Headless.h"
#include "state/Leaving.h"
#include "state/Program.h"
#include "ui/Colours.h"
#include "ui/Screen.h"
#include "util/Dates.h"
#include "util/MemoryFileSystem.h"

namespace {

struct FullDepartment {
  HeadlessPlatform hp;
  MemoryFileSystem files;
  Program prog{hp.platform, files, "."};
  MonthlyEditorState st;

  FullDepartment() {
    hp.clock.Set(1994, 6, 15);
    LoadDefaultColours(prog.ui, 1);
    SetColours(prog.ui, prog.ui.colourTable[1], prog.ui.colourTable[2], prog.ui.colourTable[2]);
    prog.dept.deptName = "Bench Department";
    prog.dept.currentYearText = "1994";
    prog.dept.deptDir = "RTV1DIR\\";
    // Defaults only: there is no department directory here.
    LoadManagerSettings(prog.fs, prog.dept.settings, "RTVNODIR\\");
    BuildTodayText(prog);
    BuildMonthTables(prog.calendar.months, prog.dept.currentYearText);
    ResetWindowStack(prog.ui);
    const std::string codes = "V23S";
    for (int n = 1; n <= kMaxEmployeeRecords; ++n) {
      EmployeeRecord r = NewEmployeeRecord();
      r.lastName = "Employee" + std::to_string(n);
      r.firstName = "Bench";
      std::string stored(kDayIndexCount, ' ');
      for (size_t k = 0; k < stored.size(); ++k) {
        char c = codes[(k + static_cast<size_t>(n)) % codes.size()];
        if ((k + static_cast<size_t>(n)) % 11 == 0) c = static_cast<char>(c + 128);  // a note
        stored[k] = c;
      }
      r.dayCodes = YearCodes::FromStored(stored);
      st.employees.push_back(YearEntry{n, DisplayName(r), r});
    }
    st.month = 6;
    st.day = 15;
    StartMonthlyEditing(prog, st);
    FlushScreen(prog.ui);
  }

  void Key(::Key k) {
    MonthlyEditorKey(prog, st, k);
    FlushScreen(prog.ui);
  }
};

// Keys in pairs that bring the editor back to where it was, so every
// iteration does the same work.
void RunPair(benchmark::State& state, Key first, Key second) {
  FullDepartment d;
  for (auto _ : state) {
    d.Key(first);
    d.Key(second);
  }
  state.SetItemsProcessed(2 * state.iterations());
  state.counters["ns/key"] =
      benchmark::Counter(static_cast<double>(2 * state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CursorRightLeft(benchmark::State& state) {
  RunPair(state, Key::Ext(kScanRight), Key::Ext(kScanLeft));
}
void BM_CursorDownUp(benchmark::State& state) {
  RunPair(state, Key::Ext(kScanDown), Key::Ext(kScanUp));
}
void BM_PgDnPgUp(benchmark::State& state) {
  RunPair(state, Key::Ext(kScanPgDn), Key::Ext(kScanPgUp));
}
void BM_CtrlRightCtrlLeft(benchmark::State& state) {
  RunPair(state, Key::Ext(kScanCtrlRight), Key::Ext(kScanCtrlLeft));
}

// A typed code moves on a day; the day is put back without a key.
void BM_TypedCode(benchmark::State& state) {
  FullDepartment d;
  const Key typed[] = {Key::Char('v'), Key::Char('s')};
  size_t i = 0;
  for (auto _ : state) {
    d.Key(typed[i++ & 1]);
    d.st.day = 15;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["ns/key"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole screen drawn from scratch, for comparison with a key.
void BM_FullRedraw(benchmark::State& state) {
  FullDepartment d;
  for (auto _ : state) {
    DrawMonthlyFrame(d.prog.ui, d.prog.dept, d.prog.calendar, d.st);
    DrawMonthlyGrid(d.prog.ui, d.st);
    ShowMonthlyCursor(d.prog.ui, d.st);
    FlushScreen(d.prog.ui);
  }
}

}  // namespace

BENCHMARK(BM_CursorRightLeft);
BENCHMARK(BM_CursorDownUp);
BENCHMARK(BM_TypedCode);
BENCHMARK(BM_PgDnPgUp);
BENCHMARK(BM_CtrlRightCtrlLeft);
BENCHMARK(BM_FullRedraw);
