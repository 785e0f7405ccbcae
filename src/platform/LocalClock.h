#pragma once
// The machine's local clock as the program sees it: the real time of day and
// the real date moved by a number of days the program holds. Setting the date
// moves that offset; the machine's clock is never changed.

#include <functional>
#include <string>

#include "platform/Platform.h"

struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The local time now, from the system clock and time zone.
LocalTime SystemLocalTime();

class LocalClock final : public Clock {
 public:
  explicit LocalClock(std::function<LocalTime()> now = SystemLocalTime) : now_(std::move(now)) {}
  std::string Date() const override;
  std::string Time() const override;
  // Takes "MM-DD-YYYY"; a text of another form leaves the date as it is.
  void SetDate(const std::string& mmddyyyy) override;

 private:
  std::function<LocalTime()> now_;
  long offsetDays_ = 0;
};
