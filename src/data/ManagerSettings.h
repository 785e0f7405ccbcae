#pragma once
// The department's settings: the Day Type table, the blank-day hours, the
// work-start flags and the profile terms, kept as 211 text entries in
// RTV2MGR.DAT (or read once from the older RTVMGR.DAT) in the department's
// directory.

#include <array>
#include <string>

#include "util/FileSystem.h"

inline constexpr int kSettingsEntries = 211;
inline constexpr int kDayTypeRows = 24;

inline constexpr const char* kSettingsFile = "RTV2MGR.DAT";
inline constexpr const char* kLegacySettingsFile = "RTVMGR.DAT";

// Entry numbers outside the Day Type rows.
inline constexpr int kBlankDayStart1 = 193;   // 193..196: start 1, stop 1, start 2, stop 2
inline constexpr int kWorkStartSunday = 197;  // 197..203: Sunday..Saturday, "Y" or "N"
inline constexpr int kWorkStartSpecialEvent = 204;
inline constexpr int kClientType = 206;
inline constexpr int kSpecialEventName = 207;
inline constexpr int kReportClassification = 208;
inline constexpr int kDateReference = 209;
inline constexpr int kSpecialEventMark = 210;
inline constexpr int kWeekendMark = 211;

struct ManagerSettings {
  std::array<std::string, 213> managerSettings;  // entries 1..211
  int dayTypeCount = 0;
  int legendRows = 0;
};

// Reads the settings of deptDir ("RTV3DIR\\"): RTV2MGR.DAT, else the legacy
// file converted, else the initial table; then fills the defaults and the
// derived counts. Never throws for a missing, unreadable or damaged file.
void LoadManagerSettings(FileSystem& fs, ManagerSettings& s, const std::string& deptDir);

// Empties half-filled Day Type rows, sorts the rows by code (free rows
// last), replaces RTV2MGR.DAT and loads it again. A failed write throws
// RtvError and leaves the table as it was edited.
void SaveManagerSettings(FileSystem& fs, ManagerSettings& s, const std::string& deptDir);

// TRANSITIONAL (they go when the program holds the file system): the same
// on the process's current directory.
void LoadManagerSettings(ManagerSettings& s, const std::string& deptDir);
void SaveManagerSettings(ManagerSettings& s, const std::string& deptDir);

// One Day Type row (1..24): entries 6r-5 .. 6r.
template <class Text>
struct DayTypeRowView {
  Text& code;
  Text& name;
  Text& start1;
  Text& stop1;
  Text& start2;
  Text& stop2;
};

inline int DayTypeEntry(int row) {
  return 6 * row - 5;
}

inline DayTypeRowView<std::string> DayTypeRow(ManagerSettings& s, int row) {
  auto& m = s.managerSettings;
  const size_t e = static_cast<size_t>(DayTypeEntry(row));
  return {m.at(e), m.at(e + 1), m.at(e + 2), m.at(e + 3), m.at(e + 4), m.at(e + 5)};
}

inline DayTypeRowView<const std::string> DayTypeRow(const ManagerSettings& s, int row) {
  const auto& m = s.managerSettings;
  const size_t e = static_cast<size_t>(DayTypeEntry(row));
  return {m.at(e), m.at(e + 1), m.at(e + 2), m.at(e + 3), m.at(e + 4), m.at(e + 5)};
}

inline std::string& SettingsEntry(ManagerSettings& s, int entry) {
  return s.managerSettings.at(static_cast<size_t>(entry));
}
inline const std::string& SettingsEntry(const ManagerSettings& s, int entry) {
  return s.managerSettings.at(static_cast<size_t>(entry));
}

// The profile terms.
inline std::string& ClientType(ManagerSettings& s) {
  return SettingsEntry(s, kClientType);
}
inline const std::string& ClientType(const ManagerSettings& s) {
  return SettingsEntry(s, kClientType);
}
inline std::string& SpecialEventName(ManagerSettings& s) {
  return SettingsEntry(s, kSpecialEventName);
}
inline const std::string& SpecialEventName(const ManagerSettings& s) {
  return SettingsEntry(s, kSpecialEventName);
}
inline std::string& ReportClassification(ManagerSettings& s) {
  return SettingsEntry(s, kReportClassification);
}
inline const std::string& ReportClassification(const ManagerSettings& s) {
  return SettingsEntry(s, kReportClassification);
}
inline std::string& DateReference(ManagerSettings& s) {
  return SettingsEntry(s, kDateReference);
}
inline const std::string& DateReference(const ManagerSettings& s) {
  return SettingsEntry(s, kDateReference);
}
inline std::string& SpecialEventMark(ManagerSettings& s) {
  return SettingsEntry(s, kSpecialEventMark);
}
inline const std::string& SpecialEventMark(const ManagerSettings& s) {
  return SettingsEntry(s, kSpecialEventMark);
}
inline std::string& WeekendMark(ManagerSettings& s) {
  return SettingsEntry(s, kWeekendMark);
}
inline const std::string& WeekendMark(const ManagerSettings& s) {
  return SettingsEntry(s, kWeekendMark);
}

// Work-start flag of a weekday, 0 = Sunday .. 6 = Saturday: "Y" or "N".
inline const std::string& WorkStartFlag(const ManagerSettings& s, int weekday) {
  return SettingsEntry(s, kWorkStartSunday + weekday);
}

// "an " before a word whose first letter is a vowel, else "a ".
std::string Article(const std::string& word);
