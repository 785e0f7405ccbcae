#include "schedule/EditHistory.h"

#include <algorithm>

void EditHistory::Record(std::vector<Change> step) {
  if (step.empty()) return;
  steps_.resize(done_);
  steps_.push_back({std::move(step), false});
  done_ = steps_.size();
}

void EditHistory::MarkNoteWritten() {
  steps_.resize(done_);
  steps_.push_back({{}, true});
  done_ = steps_.size();
}

EditHistory::Result EditHistory::Undo() {
  if (done_ == 0) return {};
  const Step& step = steps_[--done_];
  if (step.noteMark) return {Outcome::kNoteMark, {}};
  std::vector<Change> changes(step.changes.rbegin(), step.changes.rend());
  return {Outcome::kDone, std::move(changes)};
}

EditHistory::Result EditHistory::Redo() {
  // Marks are passed over: the note they stand for was never undone.
  while (done_ < steps_.size() && steps_[done_].noteMark) ++done_;
  if (done_ == steps_.size()) return {};
  return {Outcome::kDone, steps_[done_++].changes};
}

DayCode EditHistory::Restored(DayCode now, DayCode wanted) {
  if (now.HasNote() == wanted.HasNote()) return wanted;
  if (now.HasNote()) return wanted.WithNote(true);
  // The note went meanwhile: the Day Type alone, a cleared day blank.
  return DayCode::Of(wanted.Code());
}
