/*
 * Makes readable text out of the printer's bytes and words the names and messages that go with a
 * report. ReadPrinterStream comes first: it yields characters with a pitch flag for each, which
 * PlainText turns into UTF-8 and SplitPages into pages of lines. The other functions build file
 * names, titles and the result line from the values they are given and keep no state.
 */
#include "report/ReportText.h"

#include <algorithm>
#include <cctype>

#include "platform/Cp437.h"
#include "platform/Utf8.h"
#include "report/PrinterTypes.h"
#include "util/Text.h"

PrintedText ReadPrinterStream(const std::string& bytes, int printerType) {
  const PrinterType& type = PrinterTypeFor(printerType);
  struct Control {
    const std::string* bytes;
    int pitch;  // 1 compressed, 0 normal
  };
  const Control controls[] = {
      {&type.compressedPitch, 1}, {&type.normalPitch, 0}, {&type.printerReset, 0}};
  PrintedText out;
  bool compressed = false;
  // Text and pitch grow together, one flag per character; SplitPages reads both with the same
  // index.
  auto put = [&](char32_t c) {
    out.text += c;
    out.compressed.push_back(compressed);
  };
  for (size_t i = 0; i < bytes.size();) {
    bool matched = false;
    for (const Control& c : controls) {
      const std::string& s = *c.bytes;
      // An empty control string would match everywhere and leave i where it is, so the loop would
      // not end.
      if (!s.empty() && bytes.compare(i, s.size(), s) == 0) {
        compressed = c.pitch == 1;
        i += s.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    unsigned char b = static_cast<unsigned char>(bytes[i++]);
    if (b == 13) {
      // CR LF gives one line end; a CR without LF is dropped, and what follows stays on the same
      // line.
      if (i < bytes.size() && bytes[i] == '\n') {
        ++i;
        put(U'\n');
      }
    } else if (b == 10) {
      put(U'\n');
    } else if (b == 12) {
      put(U'\f');
    } else if (b >= 32 && b != 127) {
      put(Cp437ToUnicode(b));
    }
    // Other control bytes move the print head or set the printer up; they
    // have no place in a text.
  }
  return out;
}

std::string PlainText(const PrintedText& text) {
  std::u32string out;
  out.reserve(text.text.size());
  for (char32_t c : text.text) {
    // Blanks go when the line end or page break arrives; the last line, which may have neither, is
    // trimmed after the loop.
    if (c == U'\n' || c == U'\f')
      while (!out.empty() && out.back() == U' ') out.pop_back();
    out += c;
  }
  while (!out.empty() && out.back() == U' ') out.pop_back();
  return Utf8(out);
}

std::vector<PrintedPage> SplitPages(const PrintedText& text) {
  std::vector<PrintedPage> pages;
  PrintedPage page;
  std::u32string line;
  std::vector<bool> pitch;
  bool visible = false;  // the page in progress holds more than blanks
  auto endLine = [&] {
    page.lines.push_back(std::move(line));
    page.compressed.push_back(std::move(pitch));
    // A moved-from string or vector has unspecified contents, so both are cleared before the next
    // line.
    line.clear();
    pitch.clear();
  };
  for (size_t i = 0; i < text.text.size(); ++i) {
    char32_t c = text.text[i];
    if (c == U'\n') {
      endLine();
    } else if (c == U'\f') {
      // A line end just before the form feed has already closed its line, so no empty line is
      // added to the page for it.
      if (!line.empty()) endLine();
      pages.push_back(std::move(page));
      page = PrintedPage{};
      visible = false;
    } else {
      line += c;
      pitch.push_back(text.compressed[i]);
      visible = visible || c != U' ';
    }
  }
  if (visible) {
    if (!line.empty()) endLine();
    pages.push_back(std::move(page));
  }
  return pages;
}

namespace {

// Letters and digits of a code page 437 text (accented letters as their base
// letter); every other run of characters becomes one '_'.
std::string SafePart(const std::string& text, size_t maxLength, const char* fallback) {
  std::string s;
  for (char ch : text) {
    unsigned char b = static_cast<unsigned char>(ch);
    char c = b >= 128 ? Cp437ToAscii(b) : static_cast<char>(b);
    // The cast keeps isalnum from getting a negative value, which is undefined; the test below 128
    // holds back letters a locale might add.
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128) {
      s += c;
    } else if (!s.empty() && s.back() != '_') {
      s += '_';
    }
    // The limit counts '_' too, and a '_' left at the cut is taken off below. " A & B. " becomes
    // "A_B".
    if (s.size() >= maxLength) break;
  }
  while (!s.empty() && s.back() == '_') s.pop_back();
  return s.empty() ? fallback : s;
}

std::string Digits(const std::string& text, size_t count) {
  std::string d;
  for (char c : text)
    if (c >= '0' && c <= '9') d += c;
  // A date or time with another number of digits becomes zeros, so the substr calls in
  // ReportFileName stay in range.
  return d.size() == count ? d : std::string(count, '0');
}

}  // namespace

// With the year first, the names of one report and department sort by time: date "03-15-2024" and
// time "14:05:09" give "20240315-140509".
std::string ReportFileName(const ReportStart& start, const std::string& extension) {
  std::string date = Digits(start.date, 8);  // MMDDYYYY
  std::string time = Digits(start.time, 6);
  return SafePart(start.report, 24, "Report") + "-" + SafePart(start.deptName, 40, "Department") +
         "-" + date.substr(4, 4) + date.substr(0, 4) + "-" + time + extension;
}

std::string ReportFullTitle(const std::string& reportName, const std::string& clientType) {
  const std::string client = TrimRight(clientType);
  if (reportName == "Schedule") return "Monthly schedule";
  if (reportName == "Posting") return "7 day schedule for posting";
  if (reportName == "Statistics") return "Statistics";
  if (reportName == "EmployeeSchedule") return client + " schedule with statistics";
  if (reportName == "Notes") return "Summary of notes";
  if (reportName == "EmployeeNotes") return client + " summary of notes";
  if (reportName == "Register") return client + " register";
  return reportName;
}

std::string ReportTitle(const ReportStart& start) {
  std::string title = start.title.empty() ? start.report : start.title;
  title += " - " + start.deptName;
  if (!start.year.empty()) title += " - " + start.year;
  // Reading the title as a printer stream turns its code page 437 characters into Unicode and
  // drops control bytes.
  return Utf8(ReadPrinterStream(title, 4).text);
}

std::string ShortenPathLeft(const std::string& path, size_t width) {
  if (path.size() <= width) return path;
  // So small a width has no room for the dots and a piece of the path, so the bare end is
  // returned.
  if (width <= 3) return path.substr(path.size() - width);
  return "..." + path.substr(path.size() - (width - 3));
}

std::string ReportResultLine(const ReportResult& result) {
  if (!result.file.empty()) {
    // The file's name must show: a long path loses its start.
    const std::string lead = "Report written to ";
    // The 18 characters of the lead and the full stop leave 61 for the path, 80 in all.
    return lead + ShortenPathLeft(result.file, 80 - lead.size() - 1) + ".";
  }
  std::string line;
  if (!result.queue.empty()) {
    const std::string job = ", job " + std::to_string(result.job);
    if (!result.stopped.empty())
      line = "Report queued on " + result.queue + job + "; the queue is stopped: " + result.stopped;
    else
      line = "Report sent to print queue " + result.queue + job + ".";
  } else if (!result.device.empty()) {
    const std::string lead = "Report sent to ";
    return lead + ShortenPathLeft(result.device, 80 - lead.size() - 1) + ".";
  }
  // Only the queue texts can be too long here, as the other two return above. The cut takes their
  // end, so the queue's name at the front survives longest.
  if (line.size() > 80) line = line.substr(0, 77) + "...";
  return line;
}
