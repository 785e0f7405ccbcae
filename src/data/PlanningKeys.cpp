/*
 * Loads and saves one on/off switch as a one-letter text line.
 */
#include "data/PlanningKeys.h"

#include <optional>
#include <string>

#include "util/Errors.h"

bool LoadPlanningKeys(FileSystem& fs) {
  std::optional<std::string> bytes;
  try {
    bytes = fs.ReadWhole(kPlanningKeysFile);
  } catch (const RtvError&) {
    return true;
  }
  if (!bytes) return true;
  // The whole content is compared, so "N" without a line end still means on.
  return !(*bytes == "N\r\n" || *bytes == "N\n");
}

void SavePlanningKeys(FileSystem& fs, bool on) {
  fs.ReplaceWhole(kPlanningKeysFile, on ? "Y\r\n" : "N\r\n");
}
