#pragma once
// Printed pages as a PDF: one page per printed page, a monospaced font with
// the line-drawing characters, compressed pitch narrower so that 136
// columns take the width of 80. Cairo is loaded the first time a PDF is
// made, so a program that prints no PDF never maps it.

#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "report/ReportText.h"

struct PaperSize {
  double width = 595.276;  // points; A4
  double height = 841.89;
  std::string media = "iso_a4_210x297mm";  // the print service's name; "" when it has none
};

// "a4", "letter", ... as /etc/papersize writes them, ignoring case.
std::optional<PaperSize> PaperSizeNamed(const std::string& name);
// A media name of the print service ("iso_a4_210x297mm", "na_letter_8.5x11in").
std::optional<PaperSize> PaperSizeOfMedia(const std::string& media);
// The paper the system names: /etc/papersize, else the paper of the locale,
// else A4.
PaperSize SystemPaperSize();
// The paper a destination was given ("" or unknown: the system's).
PaperSize ChosenPaperSize(const std::string& name);

// The width of one printed column on the page, in points: 80 normal or 136
// compressed columns fill the width inside the margins.
double PdfColumnWidth(const PaperSize& paper, bool compressed);

// A page is turned to lie across when it holds compressed print: a report
// prints compressed only for lines wider than a normal one (the notes' 130
// columns, the posting schedule's 136), which then take the page's long
// side, on every page, however many of those columns a page fills.
bool IsLandscapePage(const PrintedPage& page);
struct PageLayout {
  double width = 0, height = 0;  // the page as drawn, points
  double normalCell = 0, compressedCell = 0;
  double normalIndent = 0;  // where a line that starts in normal print starts, after the margin
};
PageLayout PdfPageLayout(const PaperSize& paper, bool landscape);

// Writes the PDF to an open file, titled `title` (UTF-8), its creator
// Rotavia. kOk, kOutOfPaper for a full disk, kDeviceUnavailable when cairo
// cannot be loaded, kDeviceFault otherwise.
PrinterStatus RenderPdf(const std::vector<PrintedPage>& pages, const PaperSize& paper, int fd,
                        const std::string& title);
// The same PDF appended to `bytes` (kOk, or kDeviceUnavailable without cairo).
PrinterStatus RenderPdf(const std::vector<PrintedPage>& pages, const PaperSize& paper,
                        std::string& bytes, const std::string& title);
