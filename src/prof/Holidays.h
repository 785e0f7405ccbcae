#pragma once
// The Special Event dates of the working year: up to 20 dates, typed as
// month and day (day first with the alternate date option) and given the
// working year. F10 saves the list, Esc reloads it.

#include "state/Program.h"

void EditHolidays(Program& prog);
