#include <gtest/gtest.h>

#include <string>

#include "RepTestSupport.h"
#include "data/ReportDestination.h"
#include "platform/Headless.h"
#include "report/Destination.h"
#include "report/FileDestination.h"
#include "support/TestProgram.h"
#include "util/Errors.h"
#include "util/FileSystem.h"

TEST(DestinationChoice, SavedChoicesLoadBack) {
  TempWorkDir work;
  EXPECT_EQ(LoadDestination(work.disk), DestinationChoice{});  // no file: a text file per report
  const DestinationChoice choices[] = {{DestinationKind::kPdfFile, ""},
                                       {DestinationKind::kPrintQueue, "Office_Laser-2"},
                                       {DestinationKind::kDevice, "/dev/usb/lp0"},
                                       {DestinationKind::kTextFile, ""},
                                       {DestinationKind::kPdfFile, "", false, 1, "letter"},
                                       {DestinationKind::kPrintQueue, "lp", true, 1, ""},
                                       {DestinationKind::kPrintQueue, "lp", false, 99, "a5"},
                                       {DestinationKind::kDevice, "/dev/" + std::string(250, 'x')}};
  for (const DestinationChoice& c : choices) {
    SaveDestination(work.disk, c);
    EXPECT_EQ(LoadDestination(work.disk), c);
  }
  // What older programs wrote stays readable; the choices follow in order.
  const std::pair<DestinationChoice, std::string> files[] = {
      {{DestinationKind::kPrintQueue, "lp"}, "QUEUE\r\nlp\r\n"},
      {{DestinationKind::kPrintQueue, "lp", true, 3, "legal"},
       "QUEUE\r\nlp\r\nRAW\r\nCOPIES 3\r\nPAPER legal\r\n"},
      {{DestinationKind::kPdfFile, "", false, 1, "a4"}, "PDF\r\nPAPER a4\r\n"},
  };
  for (const auto& [choice, bytes] : files) {
    SaveDestination(work.disk, choice);
    EXPECT_EQ(ReadTestFile(work.path(), kDestinationFile), bytes);
  }
}

TEST(DestinationChoice, TheLongestFileFitsTheLimitAndALongerOneIsNotRead) {
  TempWorkDir work;
  const DestinationChoice longest{DestinationKind::kDevice, "/dev/" + std::string(250, 'x')};
  SaveDestination(work.disk, longest);
  EXPECT_LE(ReadTestFile(work.path(), kDestinationFile).size(), kDestinationFileLimit);
  const DestinationChoice queue{DestinationKind::kPrintQueue, std::string(127, 'q'), true, 99,
                                "executive"};
  SaveDestination(work.disk, queue);
  EXPECT_LE(ReadTestFile(work.path(), kDestinationFile).size(), kDestinationFileLimit);
  EXPECT_EQ(LoadDestination(work.disk), queue);

  // A valid start followed by a mass of bytes is damaged, not read whole.
  WriteTestFile(work.path(), kDestinationFile,
                "PDF\r\n" + std::string(1024 * 1024, '\n'));
  EXPECT_EQ(LoadDestination(work.disk), DestinationChoice{});
  WriteTestFile(work.path(), kDestinationFile,
                "PDF\r\n" + std::string(kDestinationFileLimit, '\n'));
  EXPECT_EQ(LoadDestination(work.disk), DestinationChoice{});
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
      "TEXT\r\nPAPER a4\r\n",                  // a text file has no paper
      "PDF\r\nRAW\r\n",                        // only a queue is raw
      "PDF\r\nCOPIES 2\r\n",                   // or makes copies
      "DEVICE\r\n/dev/lp0\r\nPAPER a4\r\n",  // a device takes its own paper
      "QUEUE\r\nlp\r\nPAPER napkin\r\n",     // an unknown paper
      "QUEUE\r\nlp\r\nPAPER A4\r\n",         // names as written: lower case
      "QUEUE\r\nlp\r\nPAPER \r\n",
      "QUEUE\r\nlp\r\nCOPIES 1\r\n",         // one copy is no line
      "QUEUE\r\nlp\r\nCOPIES 0\r\n",
      "QUEUE\r\nlp\r\nCOPIES 100\r\n",
      "QUEUE\r\nlp\r\nCOPIES 05\r\n",
      "QUEUE\r\nlp\r\nCOPIES x\r\n",
      "QUEUE\r\nlp\r\nCOPIES 2\r\nRAW\r\n",  // out of order
      "QUEUE\r\nlp\r\nRAW\r\nRAW\r\n",       // twice
  };
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes);
    WriteTestFile(work.path(), kDestinationFile, "PDF\r\n");
    ASSERT_EQ(LoadDestination(work.disk).kind, DestinationKind::kPdfFile);
    WriteTestFile(work.path(), kDestinationFile, bytes);
    EXPECT_EQ(LoadDestination(work.disk), DestinationChoice{});
  }
  WriteTestFile(work.path(), kDestinationFile, "DEVICE\n/dev/lp0\n");  // LF line ends are read too
  EXPECT_EQ(LoadDestination(work.disk), (DestinationChoice{DestinationKind::kDevice, "/dev/lp0"}));
}

TEST(DestinationChoice, AChoiceTheReaderWouldRefuseIsNotWritten) {
  TempWorkDir work;
  SaveDestination(work.disk, {DestinationKind::kPdfFile, ""});
  for (const DestinationChoice& c : {DestinationChoice{DestinationKind::kPrintQueue, ""},
                                     DestinationChoice{DestinationKind::kDevice, "/etc/passwd"},
                                     DestinationChoice{DestinationKind::kTextFile, "x"}}) {
    try {
      SaveDestination(work.disk, c);
      ADD_FAILURE() << "saved " << c.target;
    } catch (const RtvError& e) {
      EXPECT_EQ(e.number(), kErrIllegalFunction);
    }
  }
  EXPECT_EQ(ReadTestFile(work.path(), kDestinationFile), "PDF\r\n");
}

TEST(RunReport, ThePlatformChannelGetsTheBytesAsPrinted) {
  HeadlessPrinter headless;
  ChannelDestination dest(headless);
  ReportPrinter printer;
  ScriptedRecovery recovery;
  auto result =
      RunReport(printer, dest, recovery, {"Schedule", "Nursing", 3, "", ""}, [](ReportPrinter& p) {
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
  bool ran = false;
  EXPECT_FALSE(RunReport(printer, dest, giveUp, {}, [&](ReportPrinter&) { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(giveUp.asked, std::vector<int>{68});
}

TEST(RunReport, OtherErrorsLeaveNoFileAndPassOn) {
  TempWorkDir work;
  FileDestination dest(FileDestination::Format::kText, work.path().string());
  ReportPrinter printer;
  ScriptedRecovery recovery;
  EXPECT_THROW(RunReport(printer, dest, recovery, {"Notes", "Nursing", 1, "", ""},
                         [](ReportPrinter& p) {
                           p.WriteText("half");
                           throw RtvError(kErrInputPastEnd, "EIND1994.DAT");
                         }),
               RtvError);
  EXPECT_TRUE(std::filesystem::is_empty(work.path() / "reports"));
  // The printer is free for the next report.
  EXPECT_THROW(printer.WriteText("x"), std::logic_error);
}
