#pragma once
// The department profile screen: the word for the scheduled people, the
// name of Special Event days, the classification printed on reports, the
// label of the employee date field and the two report marks. F10 saves the
// settings, Esc reloads them.

#include "state/Program.h"

void EditProfile(Program& prog);
