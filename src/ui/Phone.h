#pragma once
// Phone numbers are stored as up to 10 digits and shown as (AAA)PPP-NNNN.

#include <cstdint>
#include <string>

#include "ui/Ui.h"

// Writes the phone number at (row, col) of page 0: the brackets and the
// hyphen in attrPunct, the digits in attrDigits. An empty or blank number
// shows nothing.
void ShowPhone(Ui& ui, const std::string& phone, int row, int col, uint8_t attrPunct,
               uint8_t attrDigits);
