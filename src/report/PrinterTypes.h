#pragma once
// The control strings of the four printer types of the options.

#include <string>

struct PrinterType {
  const char* name;             // as the set-up choices list it
  std::string compressedPitch;  // empty: nothing is sent
  std::string normalPitch;
  std::string printerReset;  // sent at the start of every report
  int noteColumns;           // note blocks side by side in the notes reports
  std::string ruleHorizontal;
  std::string ruleCross;
  std::string ruleVertical;
  bool changesLineWidth;  // compressed print widens the line (130 or 136)
};

// The entry for optPrinterType 1 to 4; any other value gets type 1, the
// default of the options file.
const PrinterType& PrinterTypeFor(int optPrinterType);
