/*
 * Stops a save, with a message, when the department is read-only.
 */
#include "state/ReadOnly.h"

#include "ui/Messages.h"

bool RefusedAsReadOnly(Program& prog) {
  if (!prog.dept.ReadOnly()) return false;
  ShowMessage(prog.ui, Message::kReadOnly, "Department");
  return true;
}
