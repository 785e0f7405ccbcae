#pragma once
// The program-wide options kept in the options file RTVATR.DAT.

struct Options {
  int optPrinterType = 1;  // 1 IBM, 2 Epson, 3 Hewlett-Packard, 4 other
  int optAutoAdvance = 1;  // 1: a full field moves on to the next one
  int optSoundOff = 0;     // 1: no beeps
  int optAltDate = 0;      // 1: dates typed and shown DD-MM-YYYY
  int optAltCurrency = 0;  // 1: amounts with a decimal comma
};
