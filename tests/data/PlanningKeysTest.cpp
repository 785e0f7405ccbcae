// The planning keys' choice file: read strictly (only what the saver writes
// turns the keys off), written whole.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "data/OptionsFile.h"
#include "data/PlanningKeys.h"
#include "util/Errors.h"
#include "util/MemoryFileSystem.h"

// Runs the planning keys' load and save against an in-memory file system, where file bytes and
// disk faults can be set exactly. The loader is fed raw bytes, then saved choices are read back,
// and finally single file steps are made to fail.
TEST(PlanningKeys, TheFileIsReadStrictlyAndAnythingElseIsOn) {
  struct Case {
    const char* what;
    std::optional<std::string> bytes;
    bool on;
  };
  const Case cases[] = {
      {"no file", std::nullopt, true},
      {"Y", "Y\r\n", true},
      {"N", "N\r\n", false},
      {"N with LF alone", "N\n", false},
      {"lower case", "n\r\n", true},
      {"no line end", "N", true},
      {"a second line", "N\r\nN\r\n", true},
      {"blank before", " N\r\n", true},
      {"empty", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem m;
    // With nullopt nothing is planted, which keeps a missing file apart from an empty one.
    if (c.bytes) m.Plant(kPlanningKeysFile, *c.bytes);
    EXPECT_EQ(LoadPlanningKeys(m), c.on);
  }
}

TEST(PlanningKeys, SavedChoicesReadBackAndLeaveTheOptionsFileAlone) {
  MemoryFileSystem m;
  m.Plant(kOptionsFile, " 2             0 ");
  // Off, on, off: the later saves must replace an existing file in both directions.
  for (bool on : {false, true, false}) {
    SavePlanningKeys(m, on);
    EXPECT_EQ(LoadPlanningKeys(m), on);
    EXPECT_EQ(m.Peek(kPlanningKeysFile), on ? "Y\r\n" : "N\r\n");
  }
  EXPECT_EQ(m.Peek(kOptionsFile), " 2             0 ");
  EXPECT_FALSE(m.Peek("RTVPLN.TMP").has_value());
}

TEST(PlanningKeys, AFailedSaveThrowsAndKeepsTheOldChoice) {
  MemoryFileSystem m;
  // Off is saved because a missing file reads as on, so a lost choice would show below.
  SavePlanningKeys(m, false);
  m.ClearFaults();
  m.FailAt(1, ENOSPC, FileStepKind::kWrite);
  EXPECT_THROW(SavePlanningKeys(m, true), RtvError);
  m.ClearFaults();
  EXPECT_FALSE(LoadPlanningKeys(m));
  // An unreadable file counts as no file.
  m.ClearFaults();
  // The stored choice is still N, so on can come only from the failed read.
  m.FailAt(1, EIO);
  EXPECT_TRUE(LoadPlanningKeys(m));
}
