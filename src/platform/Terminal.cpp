// Placeholder until the ncursesw back end lands: keeps the build whole.
#include "platform/Terminal.h"
