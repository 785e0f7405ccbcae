/*
 * Builds a byte string from hand-written dump lines, starting from a block of fill bytes and
 * placing each line's bytes at its own offset. Mistakes in a line are reported as non-fatal test
 * failures, so the remaining lines are still read and the full-sized string is returned.
 */
#include "support/HexFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

std::string FromHex(size_t size, char fill, std::initializer_list<const char*> lines) {
  std::string bytes(size, fill);
  for (const char* line : lines) {
    std::string text(line);
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
      ADD_FAILURE() << "hex fixture line without an offset: " << text;
      continue;
    }
    size_t at = std::stoul(text.substr(0, colon), nullptr, 16);
    const size_t bar = text.find('|', colon);
    std::istringstream hex(
        text.substr(colon + 1, bar == std::string::npos ? std::string::npos : bar - colon - 1));
    std::string shown;
    for (std::string pair; hex >> pair;) {
      if (pair.size() != 2 || !std::isxdigit(static_cast<unsigned char>(pair[0])) ||
          !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
        ADD_FAILURE() << "not a hex byte: '" << pair << "' in " << text;
        break;
      }
      // Checked before each write, so a line may end exactly at size but never write beyond it.
      if (at >= size) {
        ADD_FAILURE() << "hex fixture line runs past byte " << size << ": " << text;
        break;
      }
      const char b = static_cast<char>(std::stoi(pair, nullptr, 16));
      bytes[at++] = b;
      shown += std::isprint(static_cast<unsigned char>(b)) ? b : '.';
    }
    if (bar != std::string::npos) {
      // The column runs from the first bar after the colon to the last one, so a byte shown as '|'
      // may stand inside it: |a|b| is compared as a|b.
      const size_t end = text.rfind('|');
      EXPECT_EQ(text.substr(bar + 1, end - bar - 1), shown) << "text column of: " << text;
    }
  }
  return bytes;
}
