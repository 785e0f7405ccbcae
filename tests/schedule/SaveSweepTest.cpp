// Every save of the program, stopped at every step through the memory file
// system: killed there (and, from each such state, killed again at every
// step of the next opening), losing power there (unflushed directory
// changes lost, unflushed sectors kept, lost or torn), and failing there
// with ENOSPC, EIO and EACCES. Every case must end, once the files are opened
// again, with each file wholly old or wholly new (the two 768-byte files of
// a year together), no leftover .BAK or temporary, note flags, pointers,
// notes and free slots that agree, and an error for every injected error.

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <iostream>
#include <optional>
#include <set>

#include "StoreFixture.h"
#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/OptionsFile.h"
#include "data/Registry.h"
#include "schedule/DepartmentYear.h"
#include "util/Errors.h"

using namespace store_fixture;
using Snapshot = MemoryFileSystem::Snapshot;

namespace {

struct Save {
  const char* name;
  std::function<void(MemoryFileSystem&)> plant;
  std::function<void(FileSystem&)> run;
  // What the next run does before it uses the files (none: nothing).
  std::function<void(FileSystem&)> reopen;
  // Files that must be old together or new together.
  std::vector<std::string> together;
  // Further checks on the reopened files; `old` tells whether the save's
  // own target came out old.
  std::function<void(MemoryFileSystem&, const Snapshot& before, const std::string& where)> check;
  // Temporaries of the working directory are only removed by the next save
  // of their file: the sweep then saves again and checks that.
  bool temporariesWaitForNextSave = false;
};

std::optional<std::string> At(const Snapshot& s, const std::string& path) {
  auto it = s.find(path);
  if (it == s.end()) return std::nullopt;
  return it->second;
}

bool IsLeftover(const std::string& path) {
  return MatchesPattern(path, "*.BAK") || MatchesPattern(path, "*.TMP");
}

// The year files agree: flags with pointers, pointers with notes, free
// slots with both.
void CheckYear(MemoryFileSystem& m, const std::string& dept, const std::string& where) {
  const std::string year = m.Peek(dept + "RTV1994.DAT").value_or("");
  const std::string index = m.Peek(dept + "EIND1994.DAT").value_or("");
  const std::string notes = m.Peek(dept + "WIN1994.DAT").value_or("");
  const std::string slots = m.Peek(dept + "OVER1994.DAT").value_or("");
  const int noteCount = static_cast<int>(notes.size() / 128);
  auto blankNote = [&](int p) {
    return notes.substr(static_cast<size_t>(p - 1) * 128, 120).find_first_not_of(' ') ==
           std::string::npos;
  };
  std::set<int> used;
  for (size_t r = 0; r < year.size() / 768; ++r) {
    const NoteIndexRecord x =
        ParseNoteIndexRecord(r * 768 < index.size() ? index.substr(r * 768, 768) : "");
    for (int k = 1; k <= kDayIndexCount; ++k) {
      const int p = x.pointer[static_cast<size_t>(k)];
      const bool flag = DayCode::FromStored(year[r * 768 + 327 + static_cast<size_t>(k - 1)]).HasNote();
      ASSERT_EQ(flag, p > 0) << where << ": record " << r + 1 << " day " << k;
      if (p <= 0) continue;
      ASSERT_TRUE(p <= noteCount && !blankNote(p)) << where << ": pointer to no note " << p;
      ASSERT_TRUE(used.insert(p).second) << where << ": note " << p << " named twice";
    }
  }
  std::set<int> listed;
  for (size_t i = 0; i + 1 < slots.size(); i += 2) {
    const int s = GetInt16(slots, i);
    if (s <= 0 || s > noteCount) continue;
    ASSERT_TRUE(blankNote(s)) << where << ": free slot " << s << " holds a note";
    ASSERT_FALSE(used.count(s)) << where << ": free slot " << s << " is in use";
    listed.insert(s);
  }
  // No note is leaked: each is named or free for the next.
  for (int n = 1; n <= noteCount; ++n)
    EXPECT_TRUE(used.count(n) || listed.count(n)) << where << ": note " << n << " is leaked";
}

// Which of the sectors written since their file's last flush reach the
// disk when the power goes: none, all, and each one alone or all but it.
struct TearPattern {
  std::string what;
  MemoryFileSystem::KeepSector keep;
};

std::vector<TearPattern> TearPatterns(const std::vector<MemoryFileSystem::DirtySector>& dirty) {
  using Sector = MemoryFileSystem::DirtySector;
  std::vector<TearPattern> patterns = {{"no unflushed sector kept", nullptr}};
  if (dirty.empty()) return patterns;
  patterns.push_back({"every unflushed sector kept", [](const Sector&) { return true; }});
  if (dirty.size() == 1) return patterns;
  for (const Sector& d : dirty) {
    const std::string name = d.path + " sector " + std::to_string(d.sector);
    patterns.push_back({"only " + name + " kept", [d](const Sector& s) { return s == d; }});
    patterns.push_back({"all but " + name + " kept", [d](const Sector& s) { return !(s == d); }});
  }
  return patterns;
}

class Sweep {
 public:
  explicit Sweep(const Save& save) : save_(save) {}

  // Returns the number of cases tried.
  int Run() {
    MemoryFileSystem& m = m_;
    save_.plant(m);
    before_ = m.Take();
    m.ClearFaults();
    save_.run(m);
    const int steps = m.Steps();
    after_ = m.Take();
    EXPECT_NE(after_, before_) << save_.name << " changes nothing: the sweep proves nothing";
    EXPECT_GT(steps, 0);
    int cases = 0;
    int powerCases = 0;
    for (int n = 1; n <= steps; ++n) {
      {
        const std::string where = std::string(save_.name) + ": killed at step " + std::to_string(n);
        Start();
        m.CrashAt(n, MemoryFileSystem::Crash::kKill);
        EXPECT_THROW(save_.run(m), SimulatedCrash) << where;
        m.Restart();
        ++cases;
        cases += KillTheReopening(where);
        Reopen();
        Check(where);
      }
      // The power lost there: the directories as last flushed, and the
      // sectors written since their file's flush each kept or lost.
      std::vector<TearPattern> patterns;
      for (size_t p = 0;; ++p) {
        Start();
        m.CrashAt(n, MemoryFileSystem::Crash::kPowerLoss);
        EXPECT_THROW(save_.run(m), SimulatedCrash) << save_.name << ": power lost at " << n;
        if (p == 0) patterns = TearPatterns(m.DirtySectors());
        if (p == patterns.size()) {
          m.Restart();
          break;
        }
        const std::string where = std::string(save_.name) + ": power lost at step " +
                                  std::to_string(n) + ", " + patterns[p].what;
        m.Restart(patterns[p].keep);
        ++cases;
        ++powerCases;
        Reopen();
        Check(where);
      }
      for (int err : {ENOSPC, EIO, EACCES}) {
        const std::string where = std::string(save_.name) + ": errno " + std::to_string(err) +
                                  " at step " + std::to_string(n);
        Start();
        m.FailAt(n, err);
        int number = 0;
        try {
          save_.run(m);
        } catch (const RtvError& e) {
          number = e.number();
        }
        EXPECT_EQ(number, FileErrorNumber(err, FailedAt::kEntry)) << where << ": no error shown";
        m.ClearFaults();
        Reopen();
        Check(where);
        ++cases;
      }
    }
    std::cout << save_.name << ": " << steps << " steps, " << cases << " cases (" << powerCases
              << " after a power loss)\n";
    return cases;
  }

 private:
  void Start() {
    m_.Put(before_);
    m_.ClearFaults();
  }

  void Reopen() {
    if (save_.reopen) save_.reopen(m_);
  }

  // From the crashed state, the next opening killed at each of its steps,
  // then opened once more.
  int KillTheReopening(const std::string& where) {
    if (!save_.reopen) return 0;
    const Snapshot crashed = m_.Take();
    int cases = 0;
    for (int k = 1;; ++k) {
      m_.Put(crashed);
      m_.ClearFaults();
      m_.CrashAt(k);
      try {
        save_.reopen(m_);
        break;
      } catch (const SimulatedCrash&) {
      }
      m_.Restart();
      ++cases;
      Reopen();
      Check(where + ", reopening killed at step " + std::to_string(k));
    }
    m_.Put(crashed);
    m_.ClearFaults();
    return cases;
  }

  void Check(const std::string& where) {
    Snapshot now = m_.Take();
    std::set<std::string> paths;
    for (const Snapshot* s : {&before_, &after_, &now})
      for (const auto& [p, bytes] : *s) paths.insert(p);
    for (const std::string& p : paths) {
      if (IsLeftover(p)) {
        // Leftovers of the planted state may stay while the save did not
        // get to them; the save's own must not.
        if (At(now, p) == At(before_, p)) continue;
        if (!save_.temporariesWaitForNextSave || MatchesPattern(p, "*.BAK")) {
          EXPECT_FALSE(At(now, p).has_value()) << where << ": " << p << " left";
        }
        continue;
      }
      const auto is = At(now, p);
      EXPECT_TRUE(is == At(before_, p) || is == At(after_, p))
          << where << ": " << p << " is neither old nor new";
    }
    if (!save_.together.empty()) {
      bool allOld = true, allNew = true;
      for (const std::string& p : save_.together) {
        allOld = allOld && At(now, p) == At(before_, p);
        allNew = allNew && At(now, p) == At(after_, p);
      }
      EXPECT_TRUE(allOld || allNew) << where << ": the files that go together are a mix";
    }
    if (save_.check) save_.check(m_, before_, where);
    if (save_.temporariesWaitForNextSave) {
      m_.ClearFaults();
      save_.run(m_);
      for (const auto& [p, bytes] : m_.Take())
        EXPECT_FALSE(IsLeftover(p)) << where << ": the next save left " << p;
    }
  }

  const Save& save_;
  MemoryFileSystem m_;
  Snapshot before_, after_;
};

void OpenYear(FileSystem& fs) {
  DepartmentYear::Open(fs, kDept, kYear);
}

auto YearInvariants() {
  return [](MemoryFileSystem& m, const Snapshot&, const std::string& where) {
    CheckYear(m, kDept, where);
  };
}

std::string OrgBytes(int n, const std::string& name) {
  OrgRecord r;
  r.directory = DirectoryNameFor(n);
  r.name = Padded(name, 23);
  r.spare = std::string(23, ' ');
  return SerialiseOrgRecord(r);
}

std::string BlankOrgBytes() {
  OrgRecord r;
  r.directory = std::string(8, ' ');
  r.name = std::string(23, ' ');
  r.spare = std::string(23, ' ');
  return SerialiseOrgRecord(r);
}

// Changes bytes in both sectors record 2 touches (768..1023, 1024..1535),
// so a torn write of it would show.
EmployeeRecord Review() {
  EmployeeRecord r = ParseEmployeeRecord(Employee("Browning"));
  r.street = "1 New Street";
  r.comment3 = "moved house";
  return r;
}

// Note 300's pointer on record 2, day index 128, sits at bytes 1023 and
// 1024 of the note index file: across a sector edge, both bytes changing.
void PlantManyNotes(MemoryFileSystem& m) {
  PlantYear(m);
  std::string notes = m.Peek(kNoteDat).value();
  std::vector<int> free = {300, 3};
  for (int n = 5; n <= 300; ++n) {
    notes += Note("", "");
    if (n < 300) free.push_back(n);
  }
  std::string slots;
  for (int f : free) slots += Slots({f});
  m.Plant(kNoteDat, notes);
  m.Plant(kSlotDat, slots);
}

const std::vector<std::string> kYearPair = {kYearDat, kIndexDat};

// Brown moved from department 1 to department 2, whose year has one
// employee and no note file.
Save TransferSave(const char* name, bool targetFirst) {
  return {
      name,
      [](MemoryFileSystem& m) {
        PlantYear(m);
        m.Plant("RTV2DIR\\RTV1994.DAT", Employee("Zed"));
        m.Plant("RTV2DIR\\EIND1994.DAT", Index({}));
      },
      [](FileSystem& fs) {
        DepartmentYear target = DepartmentYear::Open(fs, "RTV2DIR\\", kYear);
        DepartmentYear::Open(fs, kDept, kYear).TransferTo(target, 2);
      },
      [targetFirst](FileSystem& fs) {
        // Either department may be the first opened after the crash.
        for (const std::string& dir : targetFirst ? std::vector<std::string>{"RTV2DIR\\", kDept}
                                                  : std::vector<std::string>{kDept, "RTV2DIR\\"})
          DepartmentYear::Open(fs, dir, kYear);
      },
      {},
      [](MemoryFileSystem& m, const Snapshot& before, const std::string& where) {
        CheckYear(m, kDept, where);
        CheckYear(m, "RTV2DIR\\", where);
        // Brown is in exactly one department, with both notes.
        const bool stillHere = m.Peek(kYearDat) == At(before, kYearDat);
        const std::string there = m.Peek("RTV2DIR\\RTV1994.DAT").value_or("");
        const bool moved = there.size() == 2 * 768u;
        EXPECT_NE(stillHere, moved) << where << ": Brown in " << (moved ? "both" : "neither");
        if (moved) {
          EXPECT_EQ(m.Peek(kYearDat).value_or("").size(), 2 * 768u) << where;
          EXPECT_EQ(m.Peek("RTV2DIR\\WIN1994.DAT"), Note("Brown day 3") + Note("Brown day 5"))
              << where;
          EXPECT_EQ(ParseEmployeeRecord(there.substr(768)).lastName.substr(0, 5), "Brown") << where;
        } else {
          EXPECT_EQ(m.Peek(kNoteDat), At(before, kNoteDat)) << where;
        }
        for (const char* dir : {"RTV1DIR\\", "RTV2DIR\\"})
          EXPECT_FALSE(m.Peek(std::string(dir) + "RTVMOVE.DAT").has_value()) << where << " " << dir;
      }};
}

std::vector<Save> Saves() {
  return {
      {"monthly F10 (SaveDayCodes)",
       PlantYear,
       [](FileSystem& fs) {
         DepartmentYear::Open(fs, kDept, kYear)
             .SaveDayCodes({{1, YearCodes::FromStored("VVV")},
                            {2, YearCodes::FromStored("SSSSS")},
                            {3, YearCodes::FromStored("D2D2")}});
       },
       OpenYear,
       {kYearDat},
       YearInvariants()},
      {"monthly F10 after the editor's read (no read again)",
       PlantYear,
       [](FileSystem& fs) {
         DepartmentYear year = DepartmentYear::Open(fs, kDept, kYear);
         year.Employees();
         year.SaveDayCodes({{1, YearCodes::FromStored("VVV")},
                            {2, YearCodes::FromStored("SSSSS")},
                            {3, YearCodes::FromStored("D2D2")}});
       },
       OpenYear,
       {kYearDat},
       YearInvariants()},
      {"employee add", PlantYear,
       [](FileSystem& fs) { DepartmentYear::Open(fs, kDept, kYear).Add(Review()); }, OpenYear,
       kYearPair, YearInvariants()},
      {"employee review", PlantYear,
       [](FileSystem& fs) { DepartmentYear::Open(fs, kDept, kYear).Update(2, Review()); }, OpenYear,
       kYearPair, YearInvariants()},
      {"employee delete", PlantYear,
       [](FileSystem& fs) { DepartmentYear::Open(fs, kDept, kYear).Delete(2); }, OpenYear,
       kYearPair,
       [](MemoryFileSystem& m, const Snapshot& before, const std::string& where) {
         CheckYear(m, kDept, where);
         // While Brown is listed, every note of Brown's is there.
         if (m.Peek(kYearDat) == At(before, kYearDat)) {
           EXPECT_EQ(m.Peek(kNoteDat), At(before, kNoteDat)) << where;
         }
       }},
      {"note created",
       PlantYear,
       [](FileSystem& fs) { DepartmentYear::Open(fs, kDept, kYear).SaveNote(3, 40, "new", DayCode::FromStored('S')); },
       OpenYear,
       {},
       YearInvariants()},
      {"note created across a sector edge of the index",
       PlantManyNotes,
       [](FileSystem& fs) {
         DepartmentYear::Open(fs, kDept, kYear).SaveNote(2, 128, "across", DayCode::FromStored(' '));
       },
       OpenYear,
       {},
       [](MemoryFileSystem& m, const Snapshot&, const std::string& where) {
         CheckYear(m, kDept, where);
         const std::string index = m.Peek(kIndexDat).value_or("");
         const int p = GetInt16(index, 768 + 2 * 128 - 1);
         EXPECT_TRUE(p == 0 || p == 300) << where << ": pointer " << p;
       }},
      {"note changed",
       PlantYear,
       [](FileSystem& fs) {
         DepartmentYear::Open(fs, kDept, kYear).SaveNote(2, 3, "changed", DayCode::FromStored(Flagged('V')));
       },
       OpenYear,
       {},
       YearInvariants()},
      {"note removed",
       PlantYear,
       [](FileSystem& fs) {
         DepartmentYear::Open(fs, kDept, kYear).SaveNote(2, 5, "", DayCode::FromStored(Flagged(' ')));
       },
       OpenYear,
       {},
       YearInvariants()},
      {"listing order", PlantYear,
       [](FileSystem& fs) {
         DepartmentYear::Open(fs, kDept, kYear).RewriteInOrder({3, 1, 2});
       },
       OpenYear, kYearPair, YearInvariants()},
      {"new year from the working year",
       [](MemoryFileSystem& m) {
         PlantYear(m);
         // The year switch has opened the new year's (empty) file.
         m.Plant("RTV1DIR\\RTV1995.DAT", "");
       },
       [](FileSystem& fs) { DepartmentYear::Open(fs, kDept, kYear).CopyToNewYear("1995"); },
       [](FileSystem& fs) { DepartmentYear::Open(fs, kDept, "1995"); },
       {},
       [](MemoryFileSystem& m, const Snapshot&, const std::string& where) {
         // Absent, empty, or whole.
         const std::string y = m.Peek("RTV1DIR\\RTV1995.DAT").value_or("");
         EXPECT_TRUE(y.empty() || y.size() == 3 * 768u) << where;
       }},
      TransferSave("transfer", false),
      TransferSave("transfer, the target opened first", true),
      {"settings save (Day Types, work week)",
       [](MemoryFileSystem& m) {
         PlantYear(m);
         m.Plant("RTV1DIR\\RTV2MGR.DAT", "\"X\"\r\n\"Old\"\r\n");
       },
       [](FileSystem& fs) {
         // The table as the screen holds it (loaded when the department was
         // entered, not part of the save).
         ManagerSettings s;
         MemoryFileSystem none;
         LoadManagerSettings(none, s, kDept);
         DayTypeRow(s, 5).code = "D";
         DayTypeRow(s, 5).name = "Day Shift";
         SettingsEntry(s, kWorkStartSunday) = "N";
         SaveManagerSettings(fs, s, kDept);
       },
       OpenYear,
       {},
       nullptr},
      {"holidays",
       [](MemoryFileSystem& m) {
         PlantYear(m);
         m.Plant("RTV1DIR\\HOL1994.DAT", "01-01-1994\r\n");
       },
       [](FileSystem& fs) {
         HolidayList list;
         list.holidayDates[1] = "12-25-1994";
         list.holidayDates[3] = "07-04-1994";
         SaveHolidays(fs, list, kDept, kYear, 0);
       },
       OpenYear,
       {},
       nullptr},
      {"options",
       [](MemoryFileSystem& m) { m.Plant("RTVATR.DAT", " 1  1  0  0  0 \r\n"); },
       [](FileSystem& fs) {
         Options o;
         o.optPrinterType = 3;
         o.optSoundOff = 1;
         SaveOptions(fs, o);
       },
       nullptr,
       {},
       nullptr,
       true},
      {"registry add (a directory already there: a restored backup)",
       [](MemoryFileSystem& m) {
         m.Plant("RTVORG.DAT", OrgBytes(1, "Sales") + BlankOrgBytes());
         m.Plant("RTV2DIR\\RTV1994.DAT", Employee("Restored"));
         m.Plant("RTV2DIR\\RTV1994.BAK", Employee("Restored"));
         m.Plant("RTV2DIR\\RTV2MGR.DAT.TMP", "half");
         m.Plant("RTV2DIR\\NOTES.TXT", "the user's");
       },
       [](FileSystem& fs) { AddDepartment(fs, "Stores"); },
       nullptr,
       {},
       [](MemoryFileSystem& m, const Snapshot& before, const std::string& where) {
         // Listed or not, the directory's files are all as they were.
         for (const auto& [p, bytes] : before) {
           if (p.rfind("RTV2DIR\\", 0) == 0 && p.back() != '\\') {
             EXPECT_EQ(m.Peek(p), At(before, p)) << where << ": " << p;
           }
         }
       }},
      {"registry rename",
       [](MemoryFileSystem& m) { m.Plant("RTVORG.DAT", OrgBytes(1, "Sales") + OrgBytes(2, "B")); },
       [](FileSystem& fs) { RenameDepartment(fs, 2, "Shipping"); },
       nullptr,
       {},
       nullptr},
      {"registry remove",
       [](MemoryFileSystem& m) {
         m.Plant("RTVORG.DAT", OrgBytes(1, "Sales"));
         PlantYear(m);
         m.Plant("RTV1DIR\\RTV1994.BAK", "interrupted");
       },
       [](FileSystem& fs) { RemoveDepartment(fs, 1); },
       // The next start finishes a removal cut short.
       [](FileSystem& fs) { FinishRemovals(fs); },
       {},
       [](MemoryFileSystem& m, const Snapshot& before, const std::string& where) {
         // A department still listed has all its files; a removed one left
         // none for the next department of its slot.
         if (m.Peek("RTVORG.DAT") == At(before, "RTVORG.DAT")) {
           EXPECT_EQ(m.Take(), before) << where;
         } else {
           for (const auto& [p, bytes] : m.Take())
             EXPECT_EQ(p.rfind("RTV1DIR", 0), std::string::npos) << where << ": " << p << " left";
         }
       }},
  };
}

}  // namespace

class EverySave : public testing::TestWithParam<size_t> {};

TEST_P(EverySave, IsOldOrNewAtEveryStepAndReportsEveryError) {
  const std::vector<Save> saves = Saves();
  const Save& save = saves.at(GetParam());
  const int cases = Sweep(save).Run();
  testing::Test::RecordProperty("cases", cases);
}

INSTANTIATE_TEST_SUITE_P(SaveSweep, EverySave, testing::Range<size_t>(0, Saves().size()),
                         [](const testing::TestParamInfo<size_t>& save) {
                           std::string name;
                           for (char c : std::string(Saves().at(save.param).name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

// A deletion killed at any step, then the department removed and a new one
// made in its slot: the new department starts empty, whatever the
// interrupted rewrite left.
TEST(SaveSweep, ARemovedDepartmentLeavesNothingForItsSuccessor) {
  MemoryFileSystem m;
  m.Plant("RTVORG.DAT", OrgBytes(1, "Sales"));
  PlantYear(m);
  const Snapshot before = m.Take();
  m.ClearFaults();
  DepartmentYear::Open(m, kDept, kYear).Delete(1);
  const int steps = m.Steps();
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE("deletion killed at step " + std::to_string(n));
    m.Put(before);
    m.ClearFaults();
    m.CrashAt(n);
    EXPECT_THROW(DepartmentYear::Open(m, kDept, kYear).Delete(1), SimulatedCrash);
    m.Restart();
    ASSERT_TRUE(RemoveDepartment(m, 1));
    NewDepartment added = AddDepartment(m, "Fresh");
    ASSERT_EQ(added.recordNumber, 1);
    DepartmentYear fresh = DepartmentYear::Open(m, kDept, kYear);
    EXPECT_EQ(fresh.RecordCount(), 0);
    ManagerSettings s;
    LoadManagerSettings(m, s, kDept);
    EXPECT_EQ(s.dayTypeCount, 4) << "the old department's settings";
    for (const auto& [p, bytes] : m.Take())
      EXPECT_TRUE(p == "RTVORG.DAT" || p == "RTV1DIR\\" || p == kYearDat) << p;
  }
}
