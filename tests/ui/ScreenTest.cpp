#include "ui/Screen.h"

#include <gtest/gtest.h>

#include "support/TestProgram.h"

TEST(Screen, PrintAtRunsPastColumn80) {
  TestProgram t;
  PrintAt(t.prog, "ABCDEFGHIJ", 0, 3, 75, 0x1E);
  EXPECT_EQ(t.Row(3).substr(74), "ABCDEF");
  EXPECT_EQ(t.Row(4).substr(0, 4), "GHIJ");
  EXPECT_EQ(CellAt(t.prog, 4, 4).attr, 0x1E);
}
