/*
 * Keeps screen, clock, keyboard and printer output in memory, so that a test decides what happens
 * and when. Time moves only when it is set or advanced, which Wait and WaitFor do themselves as
 * they pass through the script's pauses. Keys leave the script from the front in the order queued,
 * and an exhausted script throws instead of blocking.
 */
#include "platform/Headless.h"

#include <cstdio>

#include "util/Dates.h"

void HeadlessConsole::Show(const Cell* shown, const CursorState& c) {
  for (int i = 0; i < kScreenCells; ++i) cells[static_cast<size_t>(i)] = shown[i];
  cursor = c;
  ++showCount;
}

// `row` must be 1 to kScreenRows; row 2 starts at cell 80.
std::string HeadlessConsole::Row(int row) const {
  std::string s;
  for (int c = 0; c < kScreenCols; ++c)
    s += static_cast<char>(cells[static_cast<size_t>((row - 1) * kScreenCols + c)].ch);
  return s;
}

uint8_t HeadlessConsole::AttrAt(int row, int col) const {
  return cells[static_cast<size_t>((row - 1) * kScreenCols + col - 1)].attr;
}

std::string HeadlessConsole::Text() const {
  std::string s;
  for (int r = 1; r <= kScreenRows; ++r) {
    s += Row(r);
    if (r < kScreenRows) s += '\n';
  }
  return s;
}

namespace {
constexpr long long kDayMillis = 86400000LL;
}

std::string HeadlessClock::Date() const {
  int y, m, d;
  CivilFromDays(static_cast<long>(millis_ / kDayMillis), y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", m, d, y);
  return buf;
}

std::string HeadlessClock::Time() const {
  // Whole seconds since midnight, the fraction dropped: 32,400,000 ms is 32,400 s, shown as
  // 09:00:00.
  long long s = (millis_ % kDayMillis) / 1000;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
  return buf;
}

// Reads MM-DD-YYYY by position, whatever the separators are, and keeps the time of day. Text of
// another length changes nothing; std::stoi throws where a field does not start with a number.
void HeadlessClock::SetDate(const std::string& t) {
  if (t.size() != 10) return;
  int m = std::stoi(t.substr(0, 2)), d = std::stoi(t.substr(3, 2)), y = std::stoi(t.substr(6, 4));
  long long timeOfDay = millis_ % kDayMillis;
  millis_ = DaysFromCivil(y, m, d) * kDayMillis + timeOfDay;
}

void HeadlessClock::Set(int year, int month, int day, int hour, int minute, int second) {
  millis_ =
      DaysFromCivil(year, month, day) * kDayMillis + ((hour * 60LL + minute) * 60 + second) * 1000;
}

std::optional<Key> HeadlessKeyboard::Poll() {
  if (script_.empty()) throw ScriptEnded{};
  // The pause stays in front and the clock stands still, so polling again gives the same answer
  // until Wait or WaitFor uses the pause up.
  if (script_.front().pause) return std::nullopt;
  Key k = script_.front().key;
  script_.pop_front();
  return k;
}

Key HeadlessKeyboard::Wait() {
  for (;;) {
    if (script_.empty()) throw ScriptEnded{};
    Entry& e = script_.front();
    if (e.pause) {
      clock_.Advance(e.millis);
      script_.pop_front();
      continue;
    }
    Key k = e.key;
    script_.pop_front();
    return k;
  }
}

std::optional<Key> HeadlessKeyboard::WaitFor(int milliseconds) {
  // Time passes through the script's pauses until a key comes or the wait
  // is over, as on a real keyboard.
  ++timedWaits;
  long remaining = milliseconds;
  while (remaining > 0) {
    if (script_.empty()) throw ScriptEnded{};
    Entry& e = script_.front();
    if (!e.pause) {
      Key k = e.key;
      script_.pop_front();
      return k;
    }
    // The shorter of pause and wait: with a 300 ms pause, WaitFor(100) advances the clock by 100,
    // leaves 200 in the script and returns no key.
    long step = e.millis < remaining ? e.millis : remaining;
    clock_.Advance(step);
    e.millis -= step;
    remaining -= step;
    if (e.millis <= 0) script_.pop_front();
  }
  return std::nullopt;
}

// Stops at the first entry not typed ahead, so a typed-ahead key queued behind an ordinary key or
// a pause stays.
void HeadlessKeyboard::Discard() {
  ++discards;
  while (!script_.empty() && script_.front().ahead) script_.pop_front();
}

void HeadlessKeyboard::Type(const std::string& text) {
  for (unsigned char c : text) Press(Key::Char(c));
}

void HeadlessKeyboard::Press(Key key) {
  script_.push_back(Entry{false, 0, key, false});
}

void HeadlessKeyboard::Pause(long milliseconds) {
  script_.push_back(Entry{true, milliseconds, Key{}, false});
}

void HeadlessKeyboard::TypeAhead(Key key) {
  script_.push_back(Entry{false, 0, key, true});
}

PrinterStatus HeadlessPrinter::Write(const std::string& b) {
  if (status == PrinterStatus::kOk) bytes += b;
  return status;
}
