#pragma once
// The program-wide options: the first five kept in the options file
// RTVATR.DAT, the planning keys in a file of their own (RTVPLN.DAT).

struct Options {
  int optPrinterType = 1;   // 1 IBM, 2 Epson, 3 Hewlett-Packard, 4 other
  int optAutoAdvance = 1;   // 1: a full field moves on to the next one
  int optSoundOff = 0;      // 1: no beeps
  int optAltDate = 0;       // 1: dates typed and shown DD-MM-YYYY
  int optAltCurrency = 0;   // 1: amounts with a decimal comma
  int optPlanningKeys = 1;  // 1: F7, F8 and F9 plan in the schedule editors
};
