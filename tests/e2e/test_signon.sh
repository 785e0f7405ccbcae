# Start-up and the sign-on menu as a user meets them: a typed date, a wrong
# date, a new department, and on the next start the department on the
# picker and its removal.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
e2e_wait_for "Current DOS Date:"
# A wrong date: message 13 on line 25, the field back to the system date.
e2e_send C-End
e2e_type "13-40-94"
e2e_send Enter
e2e_wait_for "Date input error, use M-D-YY, MM-DD-YY, M/D/YY or MMDDYY, try again."
e2e_expect_eq "$(e2e_text_at 25 7 68)" "Date input error, use M-D-YY, MM-DD-YY, M/D/YY or MMDDYY, try again." \
  "message 13 centred on line 25"
e2e_expect_eq "$(e2e_text_at 14 44 10)" "$(date +%m-%d-%Y)" "the field offered the system date again"
# A typed date becomes the program's date.
e2e_send C-End
e2e_type "12/25/26"
e2e_send Enter
e2e_wait_for "Sign-on Menu  -  Friday, December 25, 2026"
e2e_wait_for "N - Set up a new Department."

e2e_type "N"
e2e_wait_for "Enter new Department name...."
e2e_type "Sales"
e2e_send Enter
# The new department is entered; its main menu leads back with R.
e2e_wait_until "the department was entered" test -e "$E2E_WORK/RTV1DIR/RTV2026.DAT"
e2e_wait_until "the main menu or the sign-on menu" \
  sh -c "tmux -S '$E2E_SOCKET' capture-pane -p | grep -qE 'Return to the Sign-on Menu|M - Main Menu'"
if e2e_pane | grep -qF "Return to the Sign-on Menu."; then e2e_type "R"; fi
e2e_wait_for "M - Main Menu."
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_expect_restored
e2e_expect_eq "$(head -c 31 "$E2E_WORK/RTVORG.DAT")" "RTV1DIR Sales                  " "registry record 1"

# Next start: the department is on the picker, then removed.
e2e_start
e2e_wait_for "Current DOS Date:"
e2e_send Enter
e2e_wait_for "M - Main Menu."
e2e_type "M"
e2e_wait_for "for Department..."
e2e_expect_eq "$(e2e_text_at 9 28 5)" "Sales" "the department on the picker"
e2e_send Escape
e2e_wait_gone "for Department..."
e2e_type "R"
e2e_wait_for "to be removed..."
e2e_send Enter
e2e_wait_for "To remove the Department, type:"
e2e_type "delete sales"
e2e_send Enter
e2e_wait_for "N - Set up a new Department."
e2e_wait_gone "M - Main Menu."
[ -d "$E2E_WORK/RTV1DIR" ] && e2e_fail "the department's directory is still there"
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_pass
