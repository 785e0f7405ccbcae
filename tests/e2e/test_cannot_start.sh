# A clear word when the program cannot run: a terminal that cannot place
# the cursor is refused before anything is drawn, and an end for want of the
# help files names them and where they were looked for once the terminal is
# given back. Both say it in one line on standard error and end non-zero.
source "$(dirname "$0")/lib.sh" "$@"

# TERM | the line on standard error
cases="
dumb               | rotavia: this terminal (TERM=dumb) cannot place the cursor; Rotavia needs a full-screen terminal
rotavia-no-such-tty | rotavia: no description of the terminal \"rotavia-no-such-tty\"
"

trim() { sed 's/^ *//; s/ *$//'; }

while IFS='|' read -r term line; do
  term=$(trim <<<"$term")
  [ -n "$term" ] || continue
  E2E_CASE="TERM=$term"
  e2e_start --env "TERM=$term"
  e2e_wait_exit
  e2e_expect_eq "$E2E_STATUS" 1 "exit status"
  e2e_expect_eq "$(cat "$E2E_CTL/stderr")" "$(trim <<<"$line")" "standard error"
  e2e_expect_eq "$(e2e_pane | tr -d ' \n')" "" "what reached the terminal"
  e2e_expect_restored
done <<<"$cases"

# No help files in the working directory nor beside the program: the
# system-error line on the screen as before, then, after a key, the names.
E2E_CASE="no help files"
mkdir -p "$E2E_ROOT/inst/bin"
cp "$E2E_BIN" "$E2E_ROOT/inst/bin/rotavia"
E2E_BIN=$E2E_ROOT/inst/bin/rotavia
e2e_start
e2e_wait_for "System error: 53, press any key to return to DOS."
e2e_expect_eq "$(cat "$E2E_CTL/stderr")" "" "standard error while the screen is shown"
e2e_send x
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 1 "exit status"
e2e_expect_restored
e2e_expect_eq "$(cat "$E2E_CTL/stderr")" \
  "rotavia: help files RTVHELP.IND and RTVHELP.DOC not found in $E2E_WORK, $E2E_ROOT/inst/bin, $E2E_ROOT/inst/share/rotavia" \
  "standard error"
e2e_pass
