#include "report/PrinterTypes.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

}  // namespace

const PrinterType& PrinterTypeFor(int optPrinterType) {
  // ESC ( s 16 H and ESC ( s 8 H are the Hewlett-Packard printer language's
  // 16 and 8 characters per inch.
  static const PrinterType kTypes[] = {
      {"IBM Matrix or Laser Printer", Bytes({15}), Bytes({18}), "", 4, Bytes({196}), Bytes({197}),
       Bytes({179}), true},
      {"Epson Matrix Printer", Bytes({15}), Bytes({18}), "", 4, "-", "+", "|", true},
      {"Hewlett-Packard Printer", Bytes({27}) + "(s16H", Bytes({27}) + "(s8H", Bytes({27}) + "E", 4,
       Bytes({246}), "+", "|", true},
      {"Other", "", "", "", 2, "", "", "", false},
  };
  if (optPrinterType < 1 || optPrinterType > 4) optPrinterType = 1;
  return kTypes[optPrinterType - 1];
}
