// The line the program leaves on standard error when it ends for want of a
// help file: which file, and every place it was looked for.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestProgram.h"
#include "ui/Help.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

// Runs in a temporary tree with inst/bin as the program's directory and work as the working
// directory. The files are looked for in the working directory, in the program's directory and in
// share/rotavia next to that directory. When the index is found but the text file is not, only the
// index's directory is named, because the text file belongs beside it.
TEST(MissingHelpFiles, NamesTheMissingFileAndWhereItWasLookedFor) {
  enum class Said { kNothing, kBothFiles, kTextFile };
  struct Case {
    const char* what;
    bool index, doc;  // in the working directory
    bool installed;   // both files in the share directory of the install
    Said said;
  };
  const Case cases[] = {
      {"nowhere", false, false, false, Said::kBothFiles},
      {"text file missing beside the index", true, false, false, Said::kTextFile},
      {"both in the working directory", true, true, false, Said::kNothing},
      {"both installed", false, false, true, Said::kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkDir dir;
    // An absolute path, taken before the working directory changes below, so that it stays valid
    // afterwards.
    const fs::path install = fs::current_path() / "inst";
    fs::create_directories(install / "bin");
    fs::create_directories("work");
    if (c.installed) {
      fs::create_directories(install / "share" / "rotavia");
      // These names are relative to the top of the tree, so they must be written before the move
      // into work.
      WriteTestFile("inst/share/rotavia/RTVHELP.IND", "3,1,1\n");
      WriteTestFile("inst/share/rotavia/RTVHELP.DOC", std::string(52, 'x'));
    }
    fs::current_path("work");
    const fs::path work = fs::current_path();
    if (c.index) WriteTestFile("RTVHELP.IND", "3,1,1\n");
    if (c.doc) WriteTestFile("RTVHELP.DOC", std::string(52, 'x'));

    TestProgram t;
    try {
      LoadHelpIndex(t.prog.ui, (install / "bin").string());
      // A load without an exception is only right if an index exists in one of the two places.
      // Otherwise the loader throws, and the message is asked for after the failure.
      EXPECT_TRUE(c.index || c.installed);
    } catch (const RtvError& e) {
      EXPECT_EQ(e.number(), kErrFileNotFound);
    }
    const std::string line = MissingHelpFiles(t.prog.ui, (install / "bin").string());
    switch (c.said) {
      case Said::kNothing:
        EXPECT_EQ(line, "");
        break;
      case Said::kBothFiles:
        EXPECT_EQ(line, "rotavia: help files RTVHELP.IND and RTVHELP.DOC not found in " +
                            work.string() + ", " + (install / "bin").string() + ", " +
                            (install / "share" / "rotavia").string());
        break;
      case Said::kTextFile:
        EXPECT_EQ(line, "rotavia: help file RTVHELP.DOC not found in " + work.string());
        break;
    }
    // Leaves work before dir goes out of scope, as work lies within the temporary tree.
    fs::current_path(dir.path());
  }
}

// Here the program's directory is also the working directory, so the first two places coincide and
// only one may be printed. The share directory hangs from the parent: for /a/b it is
// /a/share/rotavia.
TEST(MissingHelpFiles, ThePlaceOfTheWorkingDirectoryIsNamedOnce) {
  TempWorkDir dir;
  TestProgram t;
  const fs::path here = fs::current_path();
  EXPECT_THROW(LoadHelpIndex(t.prog.ui, here.string()), RtvError);
  EXPECT_EQ(MissingHelpFiles(t.prog.ui, here.string()),
            "rotavia: help files RTVHELP.IND and RTVHELP.DOC not found in " + here.string() + ", " +
                (here.parent_path() / "share" / "rotavia").string());
}
