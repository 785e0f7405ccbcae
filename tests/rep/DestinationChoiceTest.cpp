/*
 * Checks that a saved report destination loads back unchanged, that damaged settings give the
 * default choice, and that RunReport delivers a report's bytes and deals with failures. The first
 * three tests share one file, kDestinationFile in a temporary working directory, written either by
 * SaveDestination or as raw bytes by WriteTestFile. The last two drive RunReport with a scripted
 * recovery in the user's place; its `asked` list shows which error numbers were put to the user.
 */
#include <gtest/gtest.h>

#include <string>

#include "RepTestSupport.h"
#include "data/ReportDestination.h"
#include "platform/Headless.h"
#include "rep/Destination.h"
#include "rep/FileDestination.h"
#include "support/TestProgram.h"
#include "util/Errors.h"
#include "util/FileSystem.h"

TEST(DestinationChoice, SavedChoicesLoadBack) {
  TempWorkDir work;
  EXPECT_EQ(LoadDestination(DiskFileSystem::WorkingDirectory()),
            DestinationChoice{});  // no file: a text file per report
  const DestinationChoice choices[] = {{DestinationKind::kPdfFile, ""},
                                       {DestinationKind::kPrintQueue, "Office_Laser-2"},
                                       {DestinationKind::kDevice, "/dev/usb/lp0"},
                                       {DestinationKind::kTextFile, ""}};
  // Each save goes over the file of the round before. The text choice comes last, after a device
  // with a target, so a save that left the old second line behind would load wrongly and fail
  // here.
  for (const DestinationChoice& c : choices) {
    SaveDestination(DiskFileSystem::WorkingDirectory(), c);
    EXPECT_EQ(LoadDestination(DiskFileSystem::WorkingDirectory()), c);
  }
  SaveDestination(DiskFileSystem::WorkingDirectory(), {DestinationKind::kPrintQueue, "lp"});
  EXPECT_EQ(ReadTestFile(kDestinationFile), "QUEUE\r\nlp\r\n");
}

TEST(DestinationChoice, AnythingButWhatIsWrittenGivesTheDefault) {
  TempWorkDir work;
  const std::string damaged[] = {
      "",
      "PDF",                               // no line end
      "pdf\r\n",                           // not upper case
      "PDF\r\nextra\r\n",                  // a target where none belongs
      "QUEUE\r\n",                         // a queue without a name
      "QUEUE\r\nmy queue\r\n",             // a blank in the name
      "QUEUE\r\na/b\r\n",                  // a slash
      "QUEUE\r\nlp\r\nmore\r\n",           // a third line
      "DEVICE\r\n/tmp/lp0\r\n",            // not below /dev
      "DEVICE\r\n/dev/../etc/passwd\r\n",  // a ".." part
      "DEVICE\r\n/dev/usb//lp0\r\n",       // an empty part
      "DEVICE\r\n/dev/\r\n",
      "TEXT\r\r\n",  // a stray carriage return
      std::string("QUEUE\r\nl\0p\r\n", 11),
  };
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes);
    // A valid choice is written and loaded first. It shows that the file is really read, so the
    // default found afterwards comes from the damaged bytes and not from a loader that looks
    // elsewhere.
    WriteTestFile(kDestinationFile, "PDF\r\n");
    ASSERT_EQ(LoadDestination(DiskFileSystem::WorkingDirectory()).kind, DestinationKind::kPdfFile);
    WriteTestFile(kDestinationFile, bytes);
    EXPECT_EQ(LoadDestination(DiskFileSystem::WorkingDirectory()), DestinationChoice{});
  }
  WriteTestFile(kDestinationFile, "DEVICE\n/dev/lp0\n");  // LF line ends are read too
  EXPECT_EQ(LoadDestination(DiskFileSystem::WorkingDirectory()),
            (DestinationChoice{DestinationKind::kDevice, "/dev/lp0"}));
}

TEST(DestinationChoice, AChoiceTheReaderWouldRefuseIsNotWritten) {
  TempWorkDir work;
  // This good choice must outlive the three refused saves. The read at the end finds it byte for
  // byte, so a refused save may neither empty nor replace the file.
  SaveDestination(DiskFileSystem::WorkingDirectory(), {DestinationKind::kPdfFile, ""});
  for (const DestinationChoice& c : {DestinationChoice{DestinationKind::kPrintQueue, ""},
                                     DestinationChoice{DestinationKind::kDevice, "/etc/passwd"},
                                     DestinationChoice{DestinationKind::kTextFile, "x"}}) {
    try {
      SaveDestination(DiskFileSystem::WorkingDirectory(), c);
      ADD_FAILURE() << "saved " << c.target;
    } catch (const RtvError& e) {
      EXPECT_EQ(e.number(), kErrIllegalFunction);
    }
  }
  EXPECT_EQ(ReadTestFile(kDestinationFile), "PDF\r\n");
}

TEST(RunReport, ThePlatformChannelGetsTheBytesAsPrinted) {
  HeadlessPrinter headless;
  ChannelDestination dest(headless);
  ReportPrinter printer;
  ScriptedRecovery recovery;
  auto result =
      RunReport(printer, dest, recovery, {"Schedule", "Nursing", 3, "", ""}, [](ReportPrinter& p) {
        // The literal is split because a hex escape takes in all the hex digits after it: "\x1bE"
        // would be read as the single number 1BE.
        p.SendControl(
            "\x1b"
            "E");
        p.WriteText("abc");
        p.EndLine();
        p.SendControl("\f");
      });
  ASSERT_TRUE(result);
  EXPECT_EQ(headless.bytes,
            "\x1b"
            "Eabc\r\n\f");
  EXPECT_TRUE(result->file.empty());

  // A printer that is not there: asked once, abandoned, nothing printed.
  headless.bytes.clear();
  headless.status = PrinterStatus::kDeviceUnavailable;
  ScriptedRecovery giveUp({false});
  // The failure has to show before the body starts, so `ran` stays false and no page of a report
  // is prepared for nothing.
  bool ran = false;
  EXPECT_FALSE(RunReport(printer, dest, giveUp, {}, [&](ReportPrinter&) { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(giveUp.asked, std::vector<int>{68});
}

TEST(RunReport, OtherErrorsLeaveNoFileAndPassOn) {
  TempWorkDir work;
  FileDestination dest(FileDestination::Format::kText);
  ReportPrinter printer;
  ScriptedRecovery recovery;
  EXPECT_THROW(RunReport(printer, dest, recovery, {"Notes", "Nursing", 1, "", ""},
                         [](ReportPrinter& p) {
                           p.WriteText("half");
                           throw RtvError(kErrInputPastEnd, "EIND1994.DAT");
                         }),
               RtvError);
  // The body had already written "half" when it threw, so an empty folder proves that the part
  // written so far is gone. The folder must exist, as is_empty throws for a missing path.
  EXPECT_TRUE(std::filesystem::is_empty("reports"));
  // The printer is free for the next report.
  EXPECT_THROW(printer.WriteText("x"), std::logic_error);
}
