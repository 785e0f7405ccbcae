#pragma once
// A day's code as the schedules hold it: the Day Type's character and
// whether the day has a note. How a code is stored (one byte, the note in
// its top bit, 0 and a blank both no Day Type) is known here and in the
// employee record's layout alone; everything else asks these.

#include <array>
#include <cstdint>
#include <string>

// Day indexes run 1..372: (month - 1) * 31 + day.
inline constexpr int kDayIndexCount = 372;

class DayCode {
 public:
  // A blank day without a note.
  constexpr DayCode() = default;
  // The code a day holds, as the record stores it.
  static constexpr DayCode FromStored(char byte) {
    DayCode c;
    c.byte_ = static_cast<uint8_t>(byte);
    return c;
  }
  // A typed Day Type character, without a note.
  static constexpr DayCode Of(char code) { return DayCode().WithCode(code); }

  constexpr char Stored() const { return static_cast<char>(byte_); }
  // The Day Type character; ' ' for none.
  constexpr char Code() const {
    const auto c = static_cast<char>(byte_ & kCodeBits);
    return c == 0 ? ' ' : c;
  }
  constexpr bool IsBlank() const { return Code() == ' '; }
  constexpr bool HasNote() const { return (byte_ & kNoteBit) != 0; }

  // Another Day Type, the note kept. '\0' is kept as such: a noted day
  // cleared in the monthly editor is stored that way.
  constexpr DayCode WithCode(char code) const {
    DayCode c;
    c.byte_ = static_cast<uint8_t>((byte_ & kNoteBit) | (static_cast<uint8_t>(code) & kCodeBits));
    return c;
  }
  constexpr DayCode WithNote(bool hasNote) const {
    DayCode c;
    c.byte_ = static_cast<uint8_t>(hasNote ? (byte_ | kNoteBit) : (byte_ & kCodeBits));
    return c;
  }
  // The same Day Type, the note flag as `other` has it.
  constexpr DayCode WithNoteOf(DayCode other) const { return WithNote(other.HasNote()); }
  // The day cleared (Del in the monthly editor): no Day Type; a noted day
  // keeps its note.
  constexpr DayCode Cleared() const { return HasNote() ? WithCode('\0') : DayCode(); }

  constexpr bool operator==(const DayCode&) const = default;

 private:
  static constexpr uint8_t kNoteBit = 0x80;
  static constexpr uint8_t kCodeBits = 0x7F;
  uint8_t byte_ = ' ';
};

// The day codes of one employee's year, day index k (1..372) at Day(k).
class YearCodes {
 public:
  YearCodes() = default;
  DayCode Day(int dayIndex) const { return days_.at(Slot(dayIndex)); }
  DayCode& Day(int dayIndex) { return days_.at(Slot(dayIndex)); }
  DayCode Day(int month, int day) const { return Day((month - 1) * 31 + day); }
  DayCode& Day(int month, int day) { return Day((month - 1) * 31 + day); }
  // Whether `dayIndex` names a day of the record (1..372).
  static constexpr bool Holds(int dayIndex) { return dayIndex >= 1 && dayIndex <= kDayIndexCount; }

  // The 372 bytes as a record stores them, and back (a shorter text is
  // padded with blank days): for the record's layout and for fixtures.
  std::string Stored() const {
    std::string bytes(kDayIndexCount, ' ');
    for (size_t i = 0; i < days_.size(); ++i) bytes[i] = days_[i].Stored();
    return bytes;
  }
  static YearCodes FromStored(const std::string& bytes) {
    YearCodes codes;
    for (size_t i = 0; i < codes.days_.size() && i < bytes.size(); ++i)
      codes.days_[i] = DayCode::FromStored(bytes[i]);
    return codes;
  }

  bool operator==(const YearCodes&) const = default;

 private:
  static size_t Slot(int dayIndex) { return static_cast<size_t>(dayIndex - 1); }
  std::array<DayCode, kDayIndexCount> days_{};
};
