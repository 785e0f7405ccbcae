#pragma once
// What a schedule editor's undo (F9) and redo (F8) walk through: every
// change made since the editor opened, one step for each typed code,
// cleared day or fill. A note written at once is no step of its own but a
// mark: undo stops there once to say so, and never takes the note back.

#include <cstddef>
#include <vector>

#include "data/DayCode.h"

class EditHistory {
 public:
  struct Change {
    int employee = 0;       // the editor's own numbering (1 for the year schedule)
    int dayIndex = 0;       // 1..372
    DayCode before, after;  // the day's code, note flag included
  };

  // A new step; the steps undone before it are gone. An empty step is none.
  void Record(std::vector<Change> step);
  void MarkNoteWritten();

  enum class Outcome {
    kNothing,   // nothing (more) to undo or redo
    kNoteMark,  // undo reached a note written at once; nothing changed
    kDone,      // the changes are to be applied
  };
  struct Result {
    Outcome outcome = Outcome::kNothing;
    // Undo: each day to get `before` back (last change first); redo: each
    // day to get `after` again.
    std::vector<Change> changes;
  };
  Result Undo();
  Result Redo();

  // The code a day gets back: the wanted one with the note flag the day
  // has now, since a note is written at once and never undone.
  static DayCode Restored(DayCode now, DayCode wanted);

 private:
  struct Step {
    std::vector<Change> changes;
    bool noteMark = false;
  };
  std::vector<Step> steps_;
  size_t done_ = 0;  // steps_[0 .. done_ - 1] are in force
};
