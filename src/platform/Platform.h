#pragma once
// The five platform interfaces. Everything above this layer talks to the
// terminal, the clock, the speaker and the printer only through them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One character cell: a code page 437 byte and an attribute byte (bits 0-3
// foreground, 4-6 background, 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr int kScreenCells = kScreenRows * kScreenCols;

struct CursorState {
  int row = 1;  // 1-based
  int col = 1;
  bool visible = false;
  int startLine = 5;  // scan lines of the cursor block, 0 at the top
  int endLine = 7;
  bool operator==(const CursorState&) const = default;
};

// A key as the program sees it: a typed character (a code page 437 byte) or
// an extended key, identified by its PC scan code.
struct Key {
  bool extended = false;
  uint8_t code = 0;
  bool operator==(const Key&) const = default;
  static Key Char(uint8_t c) { return Key{false, c}; }
  static Key Ext(uint8_t scan) { return Key{true, scan}; }
};

// Scan codes of the extended keys the program uses.
enum ScanCode : uint8_t {
  kScanShiftTab = 15,
  kScanF1 = 59,
  kScanF2 = 60,
  kScanF3 = 61,
  kScanF4 = 62,
  kScanF5 = 63,
  kScanF6 = 64,
  kScanF7 = 65,
  kScanF8 = 66,
  kScanF9 = 67,
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
  kScanCtrlLeft = 115,
  kScanCtrlRight = 116,
  kScanCtrlEnd = 117,
  kScanCtrlPgDn = 118,
  kScanCtrlHome = 119,
  kScanCtrlPgUp = 132,
};

enum CharCode : uint8_t {
  kCharBackspace = 8,
  kCharTab = 9,
  kCharCtrlEnter = 10,
  kCharEnter = 13,
  kCharEsc = 27,
};

class Console {
 public:
  virtual ~Console() = default;
  // Shows the 80 x 25 cells of page 0 and the cursor. Back ends send only
  // what differs from what they showed last.
  virtual void Show(const Cell* cells, const CursorState& cursor) = 0;
  // True for a colour display, false for a monochrome one.
  virtual bool IsColour() const = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // A key that is already waiting, without waiting for one.
  virtual std::optional<Key> Poll() = 0;
  // Blocks until a key arrives.
  virtual Key Wait() = 0;
  // Blocks for at most `milliseconds`; no key when the time ran out.
  virtual std::optional<Key> WaitFor(int milliseconds) = 0;
  // Throws away every key already typed.
  virtual void Discard() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string Date() const = 0;  // "MM-DD-YYYY"
  virtual std::string Time() const = 0;  // "HH:MM:SS"
  // Moves the program's date; the machine's clock is never changed.
  virtual void SetDate(const std::string& mmddyyyy) = 0;
};

struct ToneNote {
  int frequency = 0;  // Hz; 0 is silence
  int ticks = 1;      // 1/18.2 s each
  bool operator==(const ToneNote&) const = default;
};

class Tone {
 public:
  virtual ~Tone() = default;
  // One beep: a short sequence of notes.
  virtual void Play(const std::vector<ToneNote>& notes) = 0;
};

enum class PrinterStatus { kOk, kDeviceTimeout, kDeviceFault, kOutOfPaper, kDeviceUnavailable };

// A byte stream to a printer that can fail in the printer's four ways.
class PrinterChannel {
 public:
  virtual ~PrinterChannel() = default;
  virtual PrinterStatus Write(const std::string& bytes) = 0;
  virtual PrinterStatus Status() = 0;
};

// The bundle the program is built over. The printer is not part of it:
// where reports go is chosen where the program is assembled, and every
// destination is a PrinterChannel of its own.
struct Platform {
  Console& console;
  Keyboard& keyboard;
  Clock& clock;
  Tone& tone;
};

