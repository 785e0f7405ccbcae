#pragma once
// Record bytes written out by hand as hex lines, the way a dump shows them:
//
//   "0000: 53 6d 69 74 68 20 20 20  20 20 20 20 20 20 20 20  |Smith           |"
//
// The offset (hex) before the colon says where the line's bytes go; bytes
// not named by any line keep the fill byte. Anything from '|' on is a
// reading aid and is checked: each printable byte must show as itself and
// every other byte as '.', so the text column cannot drift from the hex.

#include <initializer_list>
#include <string>

std::string FromHex(size_t size, char fill, std::initializer_list<const char*> lines);
