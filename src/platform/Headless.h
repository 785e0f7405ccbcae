#pragma once
// The headless platform: the five interfaces in memory, for tests. Keys come
// from a script; reading past its end throws ScriptEnded.

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "platform/Platform.h"

struct ScriptEnded {};

class HeadlessConsole final : public Console {
 public:
  void Show(const Cell* cells, const CursorState& cursor) override;
  bool IsColour() const override { return colour; }

  bool colour = true;
  std::array<Cell, kScreenCells> cells{};
  CursorState cursor;
  int showCount = 0;

  // Row r (1-based) as text, code page 437 bytes.
  std::string Row(int row) const;
  // Attribute of one cell.
  uint8_t AttrAt(int row, int col) const;
  // The whole screen as 25 lines of text joined with '\n'.
  std::string Text() const;
};

class HeadlessClock final : public Clock {
 public:
  std::string Date() const override;
  std::string Time() const override;
  void SetDate(const std::string& mmddyyyy) override;

  void Set(int year, int month, int day, int hour = 9, int minute = 0, int second = 0);
  void Advance(long milliseconds) { millis_ += milliseconds; }

 private:
  long long millis_ = 0;  // since 1970-01-01 00:00:00
};

class HeadlessKeyboard final : public Keyboard {
 public:
  explicit HeadlessKeyboard(HeadlessClock& clock) : clock_(clock) {}
  std::optional<Key> Poll() override;
  Key Wait() override;
  std::optional<Key> WaitFor(int milliseconds) override;
  void Discard() override;

  // Script building. Type() queues each byte as a character.
  void Type(const std::string& text);
  void Press(Key key);
  void Ext(uint8_t scan) { Press(Key::Ext(scan)); }
  // Time passing with no key pressed.
  void Pause(long milliseconds);
  // Keys queued with TypeAhead are the ones Discard() throws away: they stand
  // for keys typed before the program asked for them.
  void TypeAhead(Key key);
  bool Empty() const { return script_.empty(); }
  int discards = 0;
  int timedWaits = 0;  // calls of WaitFor: the wake-ups of a program that sleeps in it

 private:
  struct Entry {
    bool pause = false;
    long millis = 0;
    Key key;
    bool ahead = false;
  };
  HeadlessClock& clock_;
  std::deque<Entry> script_;
};

class HeadlessTone final : public Tone {
 public:
  void Play(const std::vector<ToneNote>& notes) override { beeps.push_back(notes); }
  std::vector<std::vector<ToneNote>> beeps;
};

class HeadlessPrinter final : public PrinterChannel {
 public:
  PrinterStatus Write(const std::string& bytes) override;
  PrinterStatus Status() override { return status; }
  PrinterStatus status = PrinterStatus::kOk;
  std::string bytes;
};

// All five together, with the Platform bundle pointing at the first four;
// tests print reports to `printer` through a ChannelReportOutput.
struct HeadlessPlatform {
  HeadlessConsole console;
  HeadlessClock clock;
  HeadlessKeyboard keyboard{clock};
  HeadlessTone tone;
  HeadlessPrinter printer;
  Platform platform{console, keyboard, clock, tone};
};
