#include "ui/Phone.h"

#include "ui/Screen.h"

void ShowPhone(Ui& ui, const std::string& phone, int row, int col, uint8_t attrPunct,
               uint8_t attrDigits) {
  size_t last = phone.find_last_not_of(' ');
  if (last == std::string::npos) return;
  // Trailing blanks would push the digits out of their places, so the number
  // is right-aligned on its last digit; a longer text keeps its first ten.
  std::string digits = phone.substr(0, last + 1);
  if (digits.size() > 10) digits.resize(10);
  digits.insert(0, 10 - digits.size(), ' ');
  PrintAt(ui, "(   )   -", 0, row, col, attrPunct);
  PrintAt(ui, digits.substr(0, 3), 0, row, col + 1, attrDigits);
  PrintAt(ui, digits.substr(3, 3), 0, row, col + 5, attrDigits);
  PrintAt(ui, digits.substr(6, 4), 0, row, col + 9, attrDigits);
}
