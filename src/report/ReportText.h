#pragma once
// The printer byte stream as text: code page 437 shown as Unicode, the
// control strings of the printer type taken out (each remembered as the
// pitch of the characters after it), CR LF as a line end and each form feed
// kept as a page break.

#include <string>
#include <vector>

#include "report/Destination.h"

struct PrintedText {
  std::u32string text;           // characters, '\n' line ends, '\f' page breaks
  std::vector<bool> compressed;  // per character: printed in compressed pitch
};

PrintedText ReadPrinterStream(const std::string& bytes, int printerType);

// The text as a text file holds it: UTF-8, without the blanks at the ends
// of lines.
std::string PlainText(const PrintedText& text);

// The pages of a text: split at every form feed. The part after the last
// form feed is a page only when it holds something other than blanks and
// line ends, so a report that ends with its form feed has exactly as many
// pages as form feeds. Each page is a list of lines (the line ends taken off;
// a page's last line end does not start another line).
struct PrintedPage {
  std::vector<std::u32string> lines;
  std::vector<std::vector<bool>> compressed;
};
std::vector<PrintedPage> SplitPages(const PrintedText& text);

// A path no longer than `width` characters: its end, where the file's name
// stands, after "...".
std::string ShortenPathLeft(const std::string& path, size_t width);

// A report's title for its PDF and its print job: the report, the
// department and the year, in UTF-8.
std::string ReportTitle(const ReportStart& start);

// The name of a report's file in the reports folder: report, department and
// time, made only of letters, digits, '-' and '_', plus the extension.
std::string ReportFileName(const ReportStart& start, const std::string& extension);
// The full title of a report by its short name, as the reports menu names
// it ("Monthly schedule", clientType + " register", ...); the short name
// itself for one it does not know.
std::string ReportFullTitle(const std::string& reportName, const std::string& clientType);

// The text for line 25 after a report, at most 80 characters.
std::string ReportResultLine(const ReportResult& result);
