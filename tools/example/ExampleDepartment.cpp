/*
 * Turns a line-based text description of a department into the data files of a fresh working
 * directory. ReadSource cuts each line into a keyword and fields, and LineParser checks them and
 * gathers them in a Source, where the order matters: the year line comes before the first date,
 * and an employee line before the lines that describe that employee. Build then expands the
 * schedule lines into one code per day, and Write creates the files from the result. A fault in
 * the source throws SourceError, and all such checks are over before Write touches the disk.
 * GenerateExampleDepartment runs these stages and turns failures into a message and the result 1.
 */
#include "ExampleDepartment.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/NoteFiles.h"
#include "data/OptionsFile.h"
#include "data/Registry.h"
#include "util/Errors.h"
#include "util/FileSystem.h"
#include "util/Text.h"

namespace fs = std::filesystem;

namespace {

// Entering the department of this name sets the program's year to 1994, so
// its files are of no use under any other year.
constexpr const char* kExampleName = "Example Department";
constexpr int kExampleYear = 1994;

// A text over its width is refused by LineParser::Text, not cut.
constexpr size_t kDeptNameWidth = 23;
constexpr size_t kDayTypeNameWidth = 13;
constexpr size_t kMaxNoteLines = 4;
// Each Day Type row takes six settings entries: code, name and two start and stop pairs. The rows
// fill the entries from 1 up to this one, which is the range WriteSettings clears.
constexpr int kLastDayTypeEntry = 6 * kDayTypeRows;

// A fault in the source; line 0 is the file as a whole.
struct SourceError {
  int line = 0;
  std::string message;
};

// Checks rely on this not returning: the code after a call may assume that the condition held, and
// the lookup in Schedule has no return value for a failed search.
[[noreturn]] void Fail(int line, const std::string& message) {
  throw SourceError{line, message};
}

bool IsLeapYear(int y) {
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// The month must be 1 to 12, because it indexes the table directly; entry 0 only fills the place
// before January.
int DaysInMonth(int month, int year) {
  static const int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month];
}

// False for an empty text, a sign or a space, so std::stoi finds a number in whatever passes. The
// length is not limited here; callers check it themselves.
bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Changes only A to Z, so the result does not depend on the locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A real calendar date "MM-DD-YYYY"; month, day and year are set from it.
bool SplitDate(const std::string& text, int& month, int& day, int& year) {
  // The length is tested first, which makes the fixed positions and the substr calls below valid.
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  const std::string mm = text.substr(0, 2), dd = text.substr(3, 2), yyyy = text.substr(6, 4);
  if (!AllDigits(mm) || !AllDigits(dd) || !AllDigits(yyyy)) return false;
  month = std::stoi(mm);
  day = std::stoi(dd);
  year = std::stoi(yyyy);
  // The month range has to be tested before DaysInMonth, which indexes its table with it.
  // "02-29-1994" fails on the last test, as 29 is above 28. The output values are already set by
  // then, so a caller must not use them after false.
  return year >= 1901 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(month, year);
}

// The days of the working year in order; a schedule is one code per entry.
struct YearDays {
  // 0 means that no year line has been read yet; YearDate and ReadSource test for it.
  int year = 0;
  std::vector<std::pair<int, int>> dates;  // month, day

  explicit YearDays(int y = 0) : year(y) {
    if (y == 0) return;
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= DaysInMonth(m, y); ++d) dates.emplace_back(m, d);
  }
  int Count() const { return static_cast<int>(dates.size()); }
  // The position of a date of this year, counted from 0.
  int Ordinal(int month, int day) const {
    // Adds the full months before this one: March 1, 1994 gives 31 + 28 + 1 - 1 = 59. The date is
    // not checked here, so it must already be a real one.
    int n = 0;
    for (int m = 1; m < month; ++m) n += DaysInMonth(m, year);
    return n + day - 1;
  }
};

struct DayTypeDef {
  char code = ' ';
  std::string name;
  // In the order start, stop, start, stop; a pair left at "00:00" is a period that is not used.
  std::array<std::string, 4> times{"00:00", "00:00", "00:00", "00:00"};
  int line = 0;
};

// kRota repeats a pattern over its range, kSet puts one code on each day of the range, kReplace
// does so only on days that are not blank, and kHolidays changes the days of the holiday list that
// are not blank.
enum class StepKind { kRota, kSet, kReplace, kHolidays };

// One schedule line of an employee. codes is the rota pattern or the one
// code of the other kinds; '.' is a blank day.
struct Step {
  StepKind kind = StepKind::kSet;
  // A kHolidays step leaves both at 0, and Schedule does not read them for that kind.
  int from = 0, to = 0;  // ordinals, inclusive
  std::string codes;
  int line = 0;
};

struct NoteDef {
  int ordinal = 0;
  std::string text;  // 120 characters: four lines of 30
  int line = 0;
};

// Opened by an employee line and filled by the lines after it. The steps keep their written order,
// because later ones overwrite earlier ones in Schedule.
struct EmployeeDef {
  EmployeeRecord record = NewEmployeeRecord();
  int line = 0;
  std::set<std::string> fieldsGiven;
  // The number of comment lines taken so far, which is also the index of the next one to fill.
  int comments = 0;
  std::vector<Step> steps;
  std::vector<NoteDef> notes;
};

struct HolidayDef {
  int ordinal = 0;
  std::string text;
  int line = 0;
};

// Everything read from the source. The initial values are what a department gets when the line for
// them is left out. Built keeps pointers to the notes in here, so a Source must outlive the Built
// made from it and stay unchanged.
struct Source {
  std::string name;
  YearDays days;
  std::vector<DayTypeDef> dayTypes;
  std::array<std::string, 4> blankDay{"00:00", "00:00", "00:00", "00:00"};
  std::string workStart = "YYYYYYY";  // Sunday .. Saturday
  std::string eventWork = "Y";
  std::map<int, std::string> profile;  // settings entry -> term
  std::vector<HolidayDef> holidays;
  std::vector<EmployeeDef> employees;
  std::set<std::string> onceGiven;  // department lines that may appear once
};

// Ties the word used in a profile line to its settings entry and the longest text accepted for it.
struct ProfileTerm {
  const char* key;
  int entry;
  size_t width;
};
constexpr ProfileTerm kProfileTerms[] = {
    {"clientType", kClientType, 14},
    {"specialEventName", kSpecialEventName, 17},
    {"reportClassification", kReportClassification, 23},
    {"dateReference", kDateReference, 20},
    {"specialEventMark", kSpecialEventMark, 1},
    {"weekendMark", kWeekendMark, 1},
};

// Checks one source line at a time and stores it in the Source it refers to. Parse puts the line
// number, keyword and fields into members, and the handlers and checks read them from there, so
// they are only meaningful during a Parse call.
class LineParser {
 public:
  explicit LineParser(Source& src) : src_(src) {}

  void Parse(int line, const std::string& keyword, const std::vector<std::string>& fields) {
    line_ = line;
    keyword_ = keyword;
    fields_ = fields;
    if (keyword == "department") return Department();
    if (keyword == "year") return Year();
    if (keyword == "daytype") return DayType();
    if (keyword == "blankday") return BlankDay();
    if (keyword == "workweek") return WorkWeek();
    if (keyword == "eventwork") return EventWork();
    if (keyword == "profile") return Profile();
    if (keyword == "holiday") return Holiday();
    if (keyword == "employee") return Employee();
    static const std::set<std::string> kEmployeeLines = {
        "street",   "city",   "id",      "hired", "phone", "emergency", "job",      "pay",
        "deferred", "earned", "comment", "rota",  "set",   "replace",   "holidays", "note"};
    // An unknown word is reported as such before the test for an employee, so that a misspelt
    // keyword at the top of the source does not get the message about its place.
    if (kEmployeeLines.count(keyword) == 0) Fail(line_, "unknown keyword \"" + keyword + "\"");
    if (src_.employees.empty())
      Fail(line_, "\"" + keyword + "\" belongs to an employee: put it after an employee line");
    // An employee line carries no end mark: the lines after it belong to the employee added last,
    // also when department lines stand between them.
    EmployeeLine(src_.employees.back());
  }

 private:
  // Handlers call this before they index fields_, so it is also what keeps those accesses in
  // range.
  void Count(size_t least, size_t most) {
    if (fields_.size() >= least && fields_.size() <= most) return;
    std::string want = least == most ? std::to_string(least)
                                     : std::to_string(least) + " to " + std::to_string(most);
    Fail(line_, "\"" + keyword_ + "\" takes " + want + (most == 1 ? " field" : " fields") +
                    (most > 1 ? " separated by |" : "") + ", found " +
                    std::to_string(fields_.size()));
  }

  // The insert reports false when the name is already in the set, so one call both tests and
  // records it.
  void Once(const std::string& what) {
    if (!src_.onceGiven.insert(what).second) Fail(line_, "\"" + what + "\" is given twice");
  }

  // Bytes can be counted as characters here, since ReadSource admits plain ASCII only.
  std::string Text(const std::string& value, size_t width, const std::string& what) {
    if (value.size() > width)
      Fail(line_,
           what + " \"" + value + "\" is longer than " + std::to_string(width) + " characters");
    return value;
  }

  // The settings file has no escape for a double quote.
  std::string SettingsText(const std::string& value, size_t width, const std::string& what) {
    if (value.empty()) Fail(line_, what + " is empty");
    if (value.find('"') != std::string::npos) Fail(line_, what + " cannot hold a double quote");
    return Text(value, width, what);
  }

  // Returns the ordinal that schedules and notes work with. A real date of another year is
  // refused, as its ordinal would point at a day of the wrong calendar.
  int YearDate(const std::string& text) {
    if (src_.days.year == 0) Fail(line_, "the year line must come before the first date");
    int m = 0, d = 0, y = 0;
    if (!SplitDate(text, m, d, y) || y != src_.days.year)
      Fail(line_, "\"" + text + "\" is not a date MM-DD-YYYY of " + std::to_string(src_.days.year));
    return src_.days.Ordinal(m, d);
  }

  // "HH:MM" with minutes on the quarter hour; 24:00 only as a stop.
  std::string Time(const std::string& text, bool isStart) {
    // The length test guards the fixed positions after it. When the shape is wrong, hh and mm get
    // placeholders and std::stoi is not called on a text that may hold no number.
    const bool shaped = text.size() == 5 && text[2] == ':' && AllDigits(text.substr(0, 2)) &&
                        AllDigits(text.substr(3, 2));
    const int hh = shaped ? std::stoi(text.substr(0, 2)) : -1;
    const std::string mm = shaped ? text.substr(3, 2) : "";
    if (!shaped || hh > 24 || (mm != "00" && mm != "15" && mm != "30" && mm != "45"))
      Fail(line_,
           "time \"" + text + "\" is not HH:MM with HH 00 to 24 and minutes 00, 15, 30 or 45");
    // By now hh is at most 24, so "24:15" ends here, while "24:00" goes on and is refused only as
    // a start.
    if (hh == 24 && mm != "00") Fail(line_, "time \"" + text + "\" is later than 24:00");
    if (hh == 24 && isStart) Fail(line_, "a period that starts at midnight starts at 00:00");
    return text;
  }

  // "HH:MM-HH:MM"; the stop may be earlier than the start (over midnight).
  void Period(const std::string& text, std::string& start, std::string& stop) {
    // Spaces around the dash are allowed, since both halves are trimmed before Time sees them.
    const size_t dash = text.find('-');
    if (dash == std::string::npos) Fail(line_, "period \"" + text + "\" is not HH:MM-HH:MM");
    start = Time(Trim(text.substr(0, dash)), true);
    stop = Time(Trim(text.substr(dash + 1)), false);
    // A stop of "00:00" would be read as no time in Periods. Written as "24:00" it stays distinct,
    // so "00:00-24:00" is a valid period of a whole day.
    if (stop == "00:00") Fail(line_, "a period that ends at midnight ends at 24:00");
    if (start == stop) Fail(line_, "period \"" + text + "\" has no length");
  }

  // The periods as the Day Type screen accepts them on save, and in an order
  // the 24-hour view shows whole. "00:00" is no time.
  void Periods(std::array<std::string, 4>& t, size_t firstField) {
    // Zero, one or two periods may be given; the times of a missing one keep the "00:00" they came
    // with.
    for (size_t p = 0; p < 2 && firstField + p < fields_.size(); ++p)
      Period(fields_[firstField + p], t[2 * p], t[2 * p + 1]);
    // Period refuses "00:00" as a stop, so a last stop of "00:00" can only mean that there is no
    // second period.
    if (t[3] == "00:00") return;
    if (t[2] == "00:00") Fail(line_, "the second period cannot start at 00:00");
    // Times are compared as text. This gives the order of the clock because each has two digits, a
    // colon and two digits.
    const bool firstOverMidnight = t[1] < t[0];
    if (!firstOverMidnight && t[2] < t[1])
      Fail(line_, "the second period starts before the first one ends");
    // Each drop from one time to the next is a passage over midnight, and one is allowed if the
    // last stop does not pass the first start. 22:00-02:00 with 03:00-06:00 has one drop, and
    // 06:00 is not after 22:00, so it passes. 08:00-12:00 with 20:00-09:00 also has one drop, but
    // 09:00 is after 08:00, so it fails.
    const int descents = (t[1] < t[0]) + (t[2] < t[1]) + (t[3] < t[2]);
    if (descents > 1 || (descents == 1 && t[3] > t[0]))
      Fail(line_, "the two periods add up to more than 24 hours");
  }

  void Department() {
    Count(1, 1);
    Once("department");
    src_.name = Text(fields_[0], kDeptNameWidth, "the department name");
    if (src_.name.empty()) Fail(line_, "the department name is empty");
    CheckExampleYear();
  }

  void Year() {
    Count(1, 1);
    Once("year");
    const std::string& y = fields_[0];
    // The tests for four digits stand first, so std::stoi only sees a short number.
    if (y.size() != 4 || !AllDigits(y) || std::stoi(y) < 1950 || std::stoi(y) > 2099)
      Fail(line_, "the year \"" + y + "\" is not a year from 1950 to 2099");
    src_.days = YearDays(std::stoi(y));
    CheckExampleYear();
  }

  // Both the department and the year line call this, as either may come first. It does nothing
  // until both are known.
  void CheckExampleYear() {
    if (src_.name == kExampleName && src_.days.year != 0 && src_.days.year != kExampleYear)
      Fail(line_, std::string("the ") + kExampleName + " is kept in " +
                      std::to_string(kExampleYear) +
                      ": the program switches to that year when it is entered");
  }

  // Fields are the code, the name and up to two periods. The full table is reported only after the
  // test for a duplicate code, so a repeated code gets the message that names the earlier line.
  void DayType() {
    Count(2, 4);
    const std::string& code = fields_[0];
    if (code.size() != 1 || code[0] < '!' || code[0] > '~' || code == "." || code == "\"")
      Fail(line_, "the Day Type code \"" + code +
                      "\" is not one visible character (\".\" and the double quote are taken)");
    if (code[0] >= 'a' && code[0] <= 'z')
      Fail(line_,
           "the Day Type code \"" + code + "\" is lower case; the schedule stores upper case");
    DayTypeDef dt;
    dt.code = code[0];
    dt.line = line_;
    for (const DayTypeDef& other : src_.dayTypes)
      if (other.code == dt.code)
        Fail(line_, "the Day Type code " + code + " is already defined on line " +
                        std::to_string(other.line));
    if (src_.dayTypes.size() == static_cast<size_t>(kDayTypeRows))
      Fail(line_, "more than " + std::to_string(kDayTypeRows) + " Day Types");
    dt.name = SettingsText(fields_[1], kDayTypeNameWidth, "the Day Type name");
    Periods(dt.times, 2);
    src_.dayTypes.push_back(dt);
  }

  void BlankDay() {
    Count(0, 2);
    Once("blankday");
    Periods(src_.blankDay, 0);
  }

  void WorkWeek() {
    Count(0, 1);
    Once("workweek");
    static const char* const kDays[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    // A given line replaces the default of seven working days, so only the weekdays it lists
    // count: "Mon Tue" gives "NYYNNNN", and a line without weekdays leaves none.
    src_.workStart = "NNNNNNN";
    std::istringstream words(fields_.empty() ? "" : fields_[0]);
    for (std::string w; words >> w;) {
      const auto* hit = std::find(std::begin(kDays), std::end(kDays), Lower(w));
      if (hit == std::end(kDays))
        Fail(line_, "\"" + w + "\" is not a weekday (Sun Mon Tue Wed Thu Fri Sat)");
      // kDays starts at Sunday, as WriteSettings expects when it writes the letters to consecutive
      // entries from kWorkStartSunday.
      src_.workStart[static_cast<size_t>(hit - std::begin(kDays))] = 'Y';
    }
  }

  void EventWork() {
    Count(1, 1);
    Once("eventwork");
    const std::string v = Lower(fields_[0]);
    if (v != "yes" && v != "no") Fail(line_, "eventwork is yes or no");
    src_.eventWork = v == "yes" ? "Y" : "N";
  }

  void Profile() {
    Count(2, 2);
    for (const ProfileTerm& t : kProfileTerms) {
      if (fields_[0] != t.key) continue;
      // The prefix keeps a term apart from the other names in onceGiven, and each term may be
      // given once on its own line.
      Once(std::string("profile ") + t.key);
      const std::string value = SettingsText(fields_[1], t.width, t.key);
      if (t.width == 1 && value == ".") Fail(line_, std::string(t.key) + " cannot be \".\"");
      src_.profile[t.entry] = value;
      return;
    }
    // Reached only when no term matched; the list of valid words goes into the message.
    std::string keys;
    for (const ProfileTerm& t : kProfileTerms)
      keys += std::string(keys.empty() ? "" : ", ") + t.key;
    Fail(line_, "unknown profile term \"" + fields_[0] + "\" (one of " + keys + ")");
  }

  void Holiday() {
    Count(1, 1);
    // The text is kept along with the ordinal: the ordinal serves for comparing and sorting, the
    // text is what WriteHolidays stores.
    HolidayDef h{YearDate(fields_[0]), fields_[0], line_};
    for (const HolidayDef& other : src_.holidays)
      if (other.ordinal == h.ordinal)
        Fail(line_, fields_[0] + " is already listed on line " + std::to_string(other.line));
    if (src_.holidays.size() == static_cast<size_t>(kHolidaySlots))
      Fail(line_, "more than " + std::to_string(kHolidaySlots) + " Special Event dates");
    src_.holidays.push_back(h);
  }

  void Employee() {
    Count(1, 2);
    // Tested before the new employee is added, so the list never grows past the limit.
    if (src_.employees.size() == static_cast<size_t>(kMaxEmployeeRecords))
      Fail(line_, "more than " + std::to_string(kMaxEmployeeRecords) + " employees");
    EmployeeDef e;
    e.line = line_;
    if (fields_[0].empty()) Fail(line_, "the last name is empty");
    e.record.lastName = Text(fields_[0], 20, "the last name");
    if (fields_.size() > 1) e.record.firstName = Text(fields_[1], 10, "the first name");
    src_.employees.push_back(e);
  }

  // Digits with at most `decimals` places after a point, in units of the
  // last place: "12.5" with 2 decimals is 1250.
  long Amount(const std::string& text, int decimals, long most) {
    // Without a point, substr up to npos takes the whole text as the whole part.
    const size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string frac = point == std::string::npos ? "" : text.substr(point + 1);
    // Digits are required on both sides of a point, so "12." and ".5" are refused.
    const bool shaped = AllDigits(whole) && whole.size() <= 9 &&
                        (point == std::string::npos || AllDigits(frac)) &&
                        frac.size() <= static_cast<size_t>(decimals);
    if (!shaped)
      Fail(line_, "\"" + keyword_ + "\" needs a number with at most " + std::to_string(decimals) +
                      " decimal" + (decimals == 1 ? "" : "s") + ", found \"" + text + "\"");
    // Zeros fill the missing places, so joining the parts gives the value in the smallest unit:
    // with 2 decimals "12.5" becomes "12" and "50", and then 1250.
    frac.resize(static_cast<size_t>(decimals), '0');
    const long value = std::stol(whole + frac);
    // Callers pass the largest value of the type they store, which keeps their casts from changing
    // the number. For a 16-bit field with one decimal, "3276.8" becomes 32768 and is refused, as
    // 32767 is the limit.
    if (value > most) Fail(line_, "\"" + text + "\" is too large for " + keyword_);
    return value;
  }

  std::string Phone(const std::string& text) {
    if (!text.empty() && !AllDigits(text))
      Fail(line_, "\"" + keyword_ + "\" takes digits only, found \"" + text + "\"");
    return Text(text, 10, "the phone number");
  }

  // The Day Type codes of a schedule line: '.' or a code; they are checked
  // against the Day Types once the whole source is read.
  std::string Codes(const std::string& text, bool single) {
    // Spaces only group the pattern for the reader: "AAAAA .." gives seven codes, the last two
    // blank days.
    std::string codes;
    for (char c : text)
      if (c != ' ') codes += c;
    if (codes.empty()) Fail(line_, "\"" + keyword_ + "\" needs a Day Type code or \".\"");
    if (single && codes.size() != 1)
      Fail(line_, "\"" + keyword_ + "\" takes one Day Type code, found \"" + text + "\"");
    return codes;
  }

  // codesField is the index of the field with the codes, and so the number of dates before it.
  // With one date, to becomes -1, which no ordinal can be, and the caller chooses the end.
  void Range(Step& s, size_t codesField) {
    s.from = YearDate(fields_[0]);
    s.to = codesField == 2 ? YearDate(fields_[1]) : -1;
    if (s.to != -1 && s.to < s.from) Fail(line_, "the period ends before it starts");
  }

  // Handles one line by comparing the keyword with each kind in turn. Keywords that may appear
  // once per employee share the count and the duplicate test at the top; the others check their
  // own fields.
  void EmployeeLine(EmployeeDef& e) {
    EmployeeRecord& r = e.record;
    const std::string& k = keyword_;
    const bool single = k == "street" || k == "city" || k == "id" || k == "hired" || k == "phone" ||
                        k == "emergency" || k == "job" || k == "pay" || k == "deferred" ||
                        k == "earned";
    if (single) {
      Count(1, 1);
      if (!e.fieldsGiven.insert(k).second) Fail(line_, "\"" + k + "\" is given twice");
    }
    // Taken before the field count of the remaining keywords is checked, hence the test for an
    // empty list.
    const std::string v = fields_.empty() ? "" : fields_[0];
    if (k == "street") r.street = Text(v, 32, "the street");
    if (k == "city") r.cityStateZip = Text(v, 32, "city, state and zip");
    if (k == "id") r.idText = Text(v, 15, "the ID");
    if (k == "job") r.jobCode = Text(v, 3, "the job code");
    if (k == "phone" || k == "emergency") (k == "phone" ? r.phone : r.emergencyPhone) = Phone(v);
    // Pay is stored in hundredths, the two day counts below in tenths.
    if (k == "pay") r.payRate = static_cast<int32_t>(Amount(v, 2, INT32_MAX));
    if (k == "deferred") r.deferredDays = static_cast<int16_t>(Amount(v, 1, INT16_MAX));
    if (k == "earned") r.earnedVacation = static_cast<int16_t>(Amount(v, 1, INT16_MAX));
    if (k == "hired") {
      // The parts are needed only for the check; the text itself is stored. Unlike schedule dates,
      // this one may lie outside the working year.
      int m = 0, d = 0, y = 0;
      if (!SplitDate(v, m, d, y)) Fail(line_, "\"" + v + "\" is not a date MM-DD-YYYY");
      r.referenceDate = v;
    }
    if (k == "comment") {
      Count(1, 1);
      std::string* lines[3] = {&r.comment1, &r.comment2, &r.comment3};
      if (e.comments == 3) Fail(line_, "an employee has at most 3 comment lines");
      *lines[e.comments++] = Text(v, 60, "the comment");
    }
    if (k == "rota" || k == "set") {
      Count(2, 3);
      Step s;
      s.kind = k == "rota" ? StepKind::kRota : StepKind::kSet;
      s.line = line_;
      // Two fields are a date and the codes, three have an end date as well, so the last index
      // tells Range how many dates there are.
      Range(s, fields_.size() - 1);
      // Without an end date a rota runs to the last day of the year, ordinal 364 in 1994, while a
      // set covers its one day.
      if (s.to == -1) s.to = s.kind == StepKind::kRota ? src_.days.Count() - 1 : s.from;
      s.codes = Codes(fields_.back(), s.kind == StepKind::kSet);
      e.steps.push_back(s);
    }
    if (k == "replace") {
      Count(3, 3);
      Step s;
      s.kind = StepKind::kReplace;
      s.line = line_;
      Range(s, 2);
      s.codes = Codes(fields_[2], true);
      e.steps.push_back(s);
    }
    if (k == "holidays") {
      Count(1, 1);
      Step s;
      s.kind = StepKind::kHolidays;
      s.line = line_;
      s.codes = Codes(v, true);
      e.steps.push_back(s);
    }
    if (k == "note") Note(e);
  }

  void Note(EmployeeDef& e) {
    Count(2, 1 + kMaxNoteLines);
    NoteDef n;
    n.ordinal = YearDate(fields_[0]);
    n.line = line_;
    for (const NoteDef& other : e.notes)
      if (other.ordinal == n.ordinal)
        Fail(line_, "the employee already has a note on " + fields_[0] + " (line " +
                        std::to_string(other.line) + ")");
    // Each line is padded to full width, so the next one starts at a fixed position in the joined
    // text. A short first line would otherwise pull the second one up into it.
    for (size_t i = 1; i < fields_.size(); ++i) {
      std::string text = Text(fields_[i], kNoteLineLength, "the note line");
      text.resize(kNoteLineLength, ' ');
      n.text += text;
    }
    n.text.resize(kNoteTextLength, ' ');
    // Tested after the padding, so a note made only of empty fields is refused too.
    if (Trim(n.text).empty()) Fail(line_, "the note has no text");
    e.notes.push_back(n);
  }

  Source& src_;
  int line_ = 0;
  std::string keyword_;
  std::vector<std::string> fields_;
};

Source ReadSource(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(0, "cannot be read");
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();

  Source src;
  LineParser parser(src);
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Blank and comment lines count too, so the number in a message matches the one an editor
    // shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line) {
      if (c == '\t') c = ' ';
      // Plain ASCII only: the program's texts are code page 437 bytes, and
      // anything beyond ASCII would arrive there as other characters.
      if (c < ' ' || c > '~') Fail(number, "only plain ASCII characters are allowed");
    }
    line = Trim(line);
    // Only a # at the start of the trimmed line makes a comment; further on it is part of the
    // text.
    if (line.empty() || line[0] == '#') continue;
    const size_t gap = line.find(' ');
    const std::string keyword = line.substr(0, gap);
    const std::string rest = gap == std::string::npos ? "" : Trim(line.substr(gap));
    std::vector<std::string> fields;
    if (!rest.empty()) {
      std::istringstream parts(rest);
      for (std::string f; std::getline(parts, f, '|');) fields.push_back(Trim(f));
      // std::getline gives no field after a final separator. Adding it makes "a|" two fields, the
      // second empty, so that Count sees what was written.
      if (rest.back() == '|') fields.push_back("");
    }
    parser.Parse(number, keyword, fields);
  }
  if (src.name.empty()) Fail(0, "has no department line");
  if (src.days.year == 0) Fail(0, "has no year line");
  if (src.dayTypes.empty()) Fail(0, "defines no Day Type");
  if (src.employees.empty()) Fail(0, "lists no employee");
  return src;
}

// The day codes of one employee for every day of the year, from the
// schedule lines in the order they are written.
std::vector<char> Schedule(const Source& src, const EmployeeDef& e) {
  std::vector<char> codes(static_cast<size_t>(src.days.Count()), ' ');
  // Turns a code from the source into the one stored for a day: '.' becomes a space, a defined Day
  // Type code stays as it is, and anything else is a fault on the line of the step.
  auto code = [&](char c, int line) {
    if (c == '.') return ' ';
    for (const DayTypeDef& dt : src.dayTypes)
      if (dt.code == c) return c;
    Fail(line, std::string("\"") + c + "\" is not the code of a Day Type");
  };
  for (const Step& s : e.steps) {
    // Looks at each code of the step, also those the loop below may not reach because the pattern
    // is longer than its range. Codes refuses an empty text, so the first code exists and the
    // modulo below has no zero divisor.
    for (char c : s.codes) code(c, s.line);
    const char one = code(s.codes[0], s.line);
    // Works on the schedule as the earlier steps left it. Days still blank at this point stay
    // blank, and later steps may overwrite the result.
    if (s.kind == StepKind::kHolidays) {
      for (const HolidayDef& h : src.holidays)
        if (codes[static_cast<size_t>(h.ordinal)] != ' ')
          codes[static_cast<size_t>(h.ordinal)] = one;
      continue;
    }
    // The rota pattern starts at the first day of its range, not of the year: with seven codes
    // from ordinal 2, ordinal 9 gives (9 - 2) % 7 = 0 and so the first code again.
    for (int i = s.from; i <= s.to; ++i) {
      char& day = codes[static_cast<size_t>(i)];
      if (s.kind == StepKind::kRota)
        day = code(s.codes[static_cast<size_t>(i - s.from) % s.codes.size()], s.line);
      else if (s.kind == StepKind::kSet || day != ' ')
        day = one;
    }
  }
  return codes;
}

// The vectors run in parallel: notes[i] belongs to records[i]. The notes are pointers into the
// Source.
struct Built {
  std::vector<EmployeeRecord> records;
  std::vector<std::vector<const NoteDef*>> notes;
  int noteCount = 0;
};

Built Build(const Source& src) {
  Built b;
  for (const EmployeeDef& e : src.employees) {
    EmployeeRecord r = e.record;
    const std::vector<char> codes = Schedule(src, e);
    for (int i = 0; i < src.days.Count(); ++i) {
      // The codes and the dates share the same ordinals, so one index finds both the month and day
      // and the code for them.
      const auto [m, d] = src.days.dates[static_cast<size_t>(i)];
      r.dayCodes.Day(m, d) = DayCode::Of(codes[static_cast<size_t>(i)]);
    }
    std::vector<const NoteDef*> notes;
    for (const NoteDef& n : e.notes) notes.push_back(&n);
    b.noteCount += static_cast<int>(notes.size());
    b.records.push_back(r);
    b.notes.push_back(notes);
  }
  return b;
}

void WriteSettings(FileSystem& fs, const Source& src, const std::string& deptDir) {
  ManagerSettings s;
  // The initial table supplies every default the source leaves out; its
  // Day Types make way for the source's.
  LoadManagerSettings(fs, s, deptDir);
  // All rows are cleared, not only those about to be filled; otherwise default Day Types would
  // remain after a source that defines fewer.
  for (int e = 1; e <= kLastDayTypeEntry; ++e) SettingsEntry(s, e).clear();
  for (size_t i = 0; i < src.dayTypes.size(); ++i) {
    const DayTypeDef& dt = src.dayTypes[i];
    // Rows count from 1, the vector from 0.
    auto row = DayTypeRow(s, static_cast<int>(i) + 1);
    row.code = std::string(1, dt.code);
    row.name = dt.name;
    row.start1 = dt.times[0];
    row.stop1 = dt.times[1];
    row.start2 = dt.times[2];
    row.stop2 = dt.times[3];
  }
  for (int i = 0; i < 4; ++i)
    SettingsEntry(s, kBlankDayStart1 + i) = src.blankDay[static_cast<size_t>(i)];
  for (int d = 0; d < 7; ++d)
    SettingsEntry(s, kWorkStartSunday + d) = std::string(1, src.workStart[static_cast<size_t>(d)]);
  SettingsEntry(s, kWorkStartSpecialEvent) = src.eventWork;
  // Terms the source does not give keep the value that was loaded.
  for (const auto& [entry, term] : src.profile) SettingsEntry(s, entry) = term;
  SaveManagerSettings(fs, s, deptDir);
}

void WriteHolidays(FileSystem& fs, const Source& src, const std::string& deptDir,
                   const std::string& year) {
  // Sorted in a copy, as the source is constant and its dates may be written in any order.
  std::vector<HolidayDef> sorted = src.holidays;
  std::sort(sorted.begin(), sorted.end(),
            [](const HolidayDef& a, const HolidayDef& b) { return a.ordinal < b.ordinal; });
  HolidayList list;
  // The dates go in from index 1. The parser has limited their number to kHolidaySlots.
  for (size_t i = 0; i < sorted.size(); ++i) list.holidayDates[i + 1] = sorted[i].text;
  SaveHolidays(fs, list, deptDir, year, 0);
}

void WriteEmployees(FileSystem& fs, const Source& src, const Built& b, const std::string& deptDir,
                    const std::string& year) {
  RecordFile yearFile = OpenYearFile(fs, deptDir, year);
  RecordFile indexFile = OpenNoteIndexFile(fs, deptDir, year);
  RecordFile noteFile = OpenNoteFile(fs, deptDir, year);
  RecordFile freeSlotFile = OpenFreeSlotFile(fs, deptDir, year);
  for (size_t i = 0; i < b.records.size(); ++i) {
    // A copy, because the note flags are set in it below while the built records stay unchanged.
    EmployeeRecord r = b.records[i];
    NoteIndexRecord index;
    // Each note is on disk before the pointer and the flag that name it.
    for (const NoteDef* n : b.notes[i]) {
      const auto [m, d] = src.days.dates[static_cast<size_t>(n->ordinal)];
      const int k = DayIndex(m, d);
      const int slot = AllocateNoteSlot(freeSlotFile, noteFile);
      NoteRecord note;
      note.noteText = n->text;
      noteFile.Write(slot, SerialiseNoteRecord(note));
      noteFile.Sync();
      // The index and the record are changed only in memory here; AddEmployee gets them once all
      // notes of the employee have been written and synced.
      index.pointer[static_cast<size_t>(k)] = static_cast<int16_t>(slot);
      DayCode& code = r.dayCodes.Day(k);
      code = code.WithNote(true);
    }
    if (!AddEmployee(yearFile, indexFile, r, index))
      throw RtvError(kErrBadRecordNumber, YearFilePath(deptDir, year));
  }
}

// Returns 0 after writing and 1 when the target is refused, with the message set in both cases;
// faults during the writing arrive as exceptions. The tests for existing data come before the
// first department file is created.
int Write(const Source& src, const Built& built, const fs::path& target, std::string& message) {
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec) {
    message = target.string() + ": cannot be created: " + ec.message();
    return 1;
  }
  DiskFileSystem disk(target);
  if (disk.Kind("RTVORG.DAT") != EntryKind::kNone) {
    message = (target / "RTVORG.DAT").string() +
              " already exists; the department is written only into a working directory "
              "without departments. Nothing was changed.";
    return 1;
  }
  // With no registry the department becomes record 1; files left in that
  // record's directory would be taken as its own.
  const std::string dir = Trim(DirectoryNameFor(1));
  const EntryKind kind = disk.Kind(dir);
  // An absent or an empty directory will do; a file of that name or a directory with content is
  // refused.
  if (kind != EntryKind::kNone &&
      !(kind == EntryKind::kDirectory && disk.List(dir + "\\", "*").empty())) {
    message = (target / dir).string() +
              " already exists and is not an empty directory. Nothing was changed.";
    return 1;
  }

  const std::string year = std::to_string(src.days.year);
  // This comes first because it yields the directory into which the settings, holidays and
  // employees are then written.
  const NewDepartment dept = AddDepartment(disk, src.name);
  const std::string deptDir = dept.deptDir + "\\";
  WriteSettings(disk, src, deptDir);
  WriteHolidays(disk, src, deptDir, year);
  WriteEmployees(disk, src, built, deptDir, year);
  // The options are program-wide; a directory that has them keeps its own.
  if (disk.Kind(kOptionsFile) == EntryKind::kNone) SaveOptions(disk, Options{});

  message = src.name + " (" + dept.deptDir + ") written to " + target.string() + ": " + year +
            ", " + std::to_string(built.records.size()) + " employees, " +
            std::to_string(src.dayTypes.size()) + " Day Types, " +
            std::to_string(src.holidays.size()) + " Special Event dates, " +
            std::to_string(built.noteCount) + " notes";
  return 0;
}

}  // namespace

// CMake hands the compiler absolute source paths, so this names the file
// wherever the build directory is.
fs::path DefaultExampleSource() {
  // Goes up two directories from the one that holds this source file: /p/tools/example becomes /p,
  // and the result is /p/examples/example-department.txt.
  return (fs::path(__FILE__).parent_path() / ".." / ".." / "examples" / "example-department.txt")
      .lexically_normal();
}

// Returns 0 on success and 1 on a reported failure. Both paths are made absolute first, so the
// messages name them in full whatever the current directory is.
int GenerateExampleDepartment(const fs::path& targetDir, const fs::path& sourceFile,
                              std::string& message) {
  const fs::path source = fs::absolute(sourceFile);
  const fs::path target = fs::absolute(targetDir);
  try {
    // Has to stay alive until Write returns, since built points to notes inside it.
    const Source src = ReadSource(source);
    // The schedules are built, and their codes checked, before any write.
    const Built built = Build(src);
    return Write(src, built, target, message);
  } catch (const SourceError& e) {
    message =
        source.string() + (e.line > 0 ? ", line " + std::to_string(e.line) : "") + ": " + e.message;
  } catch (const RtvError& e) {
    message = "writing " + target.string() + " failed: " + e.what();
  } catch (const fs::filesystem_error& e) {
    message = e.what();
  }
  return 1;
}
