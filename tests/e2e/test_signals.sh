# The terminal is given back on every way out: the program killed by a
# signal, or crashing in a screen, leaves the alternate screen, shows the
# cursor and restores the terminal modes before it ends.
source "$(dirname "$0")/lib.sh" "$@"

# signal  expected status ("crash": any failure status)
cases="
INT  130
TERM 143
HUP  129
QUIT 131
SEGV crash
ABRT crash
"

while read -r sig want; do
  [ -n "$sig" ] || continue
  E2E_CASE=SIG$sig
  e2e_start
  e2e_wait_for "Press Esc to return to DOS..."
  pid=$(e2e_pid)
  [ -n "$pid" ] || e2e_fail "cannot find the program's process"
  kill "-$sig" "$pid"
  e2e_wait_exit
  if [ "$want" = crash ]; then
    [ "$E2E_STATUS" != 0 ] || e2e_fail "exit status 0"
  else
    e2e_expect_eq "$E2E_STATUS" "$want" "exit status"
  fi
  e2e_expect_restored
  if e2e_pane | grep -qF "Rotavia, Version"; then e2e_fail "the title screen is still shown"; fi
done <<<"$cases"
e2e_pass
