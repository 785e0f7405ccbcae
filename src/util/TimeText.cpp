/*
 * Checks a time text by its characters and turns an accepted one into minutes after midnight.
 */
#include "util/TimeText.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

TimeTextFault CheckTimeText(std::string_view text, TimeRole role) {
  // The length is tested first, so the indexes after it stay inside the text.
  if (text.size() != 5 || text[2] != ':' || !IsDigit(text[0]) || !IsDigit(text[1]) ||
      !IsDigit(text[3]) || !IsDigit(text[4])) {
    return TimeTextFault::kMalformed;
  }
  // Both parts are two digits long, so comparing them as text gives the order of their numbers.
  const std::string_view hour = text.substr(0, 2), minutes = text.substr(3, 2);
  // The hour is looked at before the minutes: "24:10" is later than 24:00,
  // not a time off the quarter hours.
  if (hour > "24") return TimeTextFault::kMalformed;
  if (hour == "24") {
    if (minutes != "00") return TimeTextFault::kAfter24;
    return role == TimeRole::kStart ? TimeTextFault::kStartAt24 : TimeTextFault::kNone;
  }
  if (minutes != "00" && minutes != "15" && minutes != "30" && minutes != "45")
    return TimeTextFault::kMalformed;
  return TimeTextFault::kNone;
}

int TimeTextMinutes(std::string_view text, TimeRole role) {
  if (CheckTimeText(text, role) != TimeTextFault::kNone) return 0;
  // "07:30" gives 7 * 60 + 30 = 450.
  return ((text[0] - '0') * 10 + (text[1] - '0')) * 60 + (text[3] - '0') * 10 + (text[4] - '0');
}
