#include "data/Holidays.h"

#include <optional>

#include "util/Errors.h"

namespace {

std::string HolidayFile(const std::string& deptDir, const std::string& yearText) {
  return deptDir + "HOL" + yearText + ".DAT";
}

// MM-DD-YYYY <-> DD-MM-YYYY: the same exchange both ways.
std::string ExchangeDayMonth(const std::string& date) {
  return date.substr(3, 2) + "-" + date.substr(0, 2) + "-" + date.substr(6, 4);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The line's item: up to the first comma, without surrounding blanks.
std::string ReadItem(const std::string& line) {
  std::string item = line.substr(0, line.find(','));
  size_t first = item.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  size_t last = item.find_last_not_of(' ');
  return item.substr(first, last - first + 1);
}

// Month and day of a month-first date; nothing for a text that is not one.
// A damaged line must not hand month 0 or day 45 to the calendar code.
std::optional<std::pair<int, int>> MonthAndDay(const std::string& date) {
  if (date.size() != 10 || date[2] != '-' || date[5] != '-') return std::nullopt;
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!IsDigit(date[i])) return std::nullopt;
  }
  int month = (date[0] - '0') * 10 + (date[1] - '0');
  int day = (date[3] - '0') * 10 + (date[4] - '0');
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return std::pair{month, day};
}

void LoadHolidayBytes(HolidayList& list, const std::string& bytes, int optAltDate);

}  // namespace

void LoadHolidays(FileSystem& fs, HolidayList& list, const std::string& deptDir,
                  const std::string& yearText, int optAltDate) {
  list = HolidayList{};
  std::optional<std::string> bytes;
  try {
    bytes = fs.ReadWhole(HolidayFile(deptDir, yearText));
  } catch (const RtvError&) {
    return;
  }
  if (bytes) LoadHolidayBytes(list, *bytes, optAltDate);
}

namespace {

void LoadHolidayBytes(HolidayList& list, const std::string& text, int optAltDate) {
  const std::string* bytes = &text;

  // Dates go to positions 1, 2, 3, ... without gaps, so that consumers can
  // walk 1..holidayCount; a blank or damaged line takes no position.
  size_t pos = 0;
  while (pos < bytes->size() && list.holidayCount < kHolidaySlots) {
    size_t end = bytes->find_first_of("\r\n", pos);
    std::string line = bytes->substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (end == std::string::npos) {
      pos = bytes->size();
    } else {
      pos = end + 1;
      if ((*bytes)[end] == '\r' && pos < bytes->size() && (*bytes)[pos] == '\n') ++pos;
    }
    std::string date = ReadItem(line);
    auto md = MonthAndDay(date);
    if (!md) continue;
    size_t k = static_cast<size_t>(++list.holidayCount);
    list.holidayMonth[k] = md->first;
    list.holidayDay[k] = md->second;
    list.holidayDates[k] = optAltDate ? ExchangeDayMonth(date) : date;
  }
}

}  // namespace

void SaveHolidays(FileSystem& fs, HolidayList& list, const std::string& deptDir,
                  const std::string& yearText, int optAltDate) {
  std::string bytes;
  for (size_t k = 1; k <= kHolidaySlots; ++k) {
    const std::string& date = list.holidayDates[k];
    if (date.size() != 10) continue;
    bytes += (optAltDate ? ExchangeDayMonth(date) : date) + "\r\n";
  }
  fs.ReplaceWhole(HolidayFile(deptDir, yearText), bytes);
  // Loaded again from what was just written (the file holds these bytes).
  list = HolidayList{};
  LoadHolidayBytes(list, bytes, optAltDate);
}

void LoadHolidays(HolidayList& list, const std::string& deptDir, const std::string& yearText,
                  int optAltDate) {
  LoadHolidays(DiskFileSystem::WorkingDirectory(), list, deptDir, yearText, optAltDate);
}

void SaveHolidays(HolidayList& list, const std::string& deptDir, const std::string& yearText,
                  int optAltDate) {
  SaveHolidays(DiskFileSystem::WorkingDirectory(), list, deptDir, yearText, optAltDate);
}
