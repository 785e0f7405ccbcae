#pragma once
// The listing order screen: the employees of the working year put in any
// order by moving them to a new position, or sorted by name or by the date
// of their reference-date field. The order of the records in the file is
// the order of every screen and report.

#include <string>
#include <vector>

#include "state/Program.h"

// One line of the list.
struct ListingEntry {
  int recordNumber = 0;
  std::string displayName;  // last name + " " + first name, both trimmed
  std::string sortKey;      // the same in capitals, without the blank between
  int dateKey = 0;          // the reference date's day number; kUndatedKey when none
};

// A reference date that is not a valid date sorts after every real one.
inline constexpr int kUndatedKey = 32767;

// Main menu item A; returns after F10 (the new order saved) or Esc.
void ChangeListingOrder(Program& prog);

// The entry of list position `from` moved to `to` (both 1-based); those in
// between close up.
void MoveListingEntry(std::vector<ListingEntry>& entries, int from, int to);

// Shell sort, ascending, by the sort key (byName) or by the date key. Equal
// keys are never swapped, but entries with equal keys may still change
// places with others in between.
void SortListing(std::vector<ListingEntry>& entries, bool byName);
