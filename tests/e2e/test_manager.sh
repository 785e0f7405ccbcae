# Setting up a department from nothing: a new department, an employee, a Day
# Type "D" from 08:00 to 16:30, scheduled on three days in the monthly editor,
# saved with F10; the 24-hour view then shows 8:30 hours for that day.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
e2e_wait_for "Current DOS Date:"
e2e_send C-End
e2e_type "3/10/26"
e2e_send Enter
e2e_wait_for "N - Set up a new Department."
e2e_type "N"
e2e_wait_for "Enter new Department name...."
e2e_type "Ward"
e2e_send Enter
e2e_wait_for "2026    Main Menu    2026"

# Manager's menu, item 1: one employee.
e2e_type "M"
e2e_wait_for "Manager's Menu"
e2e_type "1"
e2e_wait_for "Add a new Employee to the 2026 file."
e2e_type "Smith"
e2e_step Enter
e2e_type "Anna"
e2e_step Enter
e2e_send F10
# The screen starts again, empty, for the next employee.
e2e_wait_until "the employee was written" test -s "$E2E_WORK/RTV1DIR/RTV2026.DAT"
e2e_expect_eq "$(head -c 5 "$E2E_WORK/RTV1DIR/RTV2026.DAT")" "Smith" "the record's last name"
e2e_send Escape
e2e_wait_for "Manager's Menu"

# Item 5: a new department has V, 2, 3 and S; the fifth row gets D.
e2e_type "5"
e2e_wait_for "Day Type identification. - Page 1"
for _ in $(seq 24); do e2e_step Enter; done
e2e_type_step "D"       # a one-character code moves on by itself
e2e_type "Day"
e2e_step Enter
e2e_type_step "08:00"   # five characters: on to the stop
e2e_type_step "16:30"
e2e_send F10
e2e_wait_for "Manager's Menu"
grep -q '"D"' "$E2E_WORK/RTV1DIR/RTV2MGR.DAT" || e2e_fail "the Day Type was not saved"
e2e_send Escape
e2e_wait_for "2026    Main Menu    2026"

# The monthly editor: D on March 1 to 3, saved.
e2e_type "1"
e2e_wait_for "September"
e2e_send Enter
e2e_wait_for "-- Ward -- March, 2026"
e2e_send Home
e2e_type "ddd"
e2e_send F10
e2e_wait_for "2026    Main Menu    2026"

# Opened again: the codes are there, and F5 on March 1 shows 8:30.
e2e_type "1"
e2e_wait_for "September"
e2e_send Enter
e2e_wait_for "-- Ward -- March, 2026"
e2e_expect_eq "$(e2e_text_at 5 19 5)" "D D D" "the three days"
e2e_send Home
e2e_send F5
e2e_wait_for "Ward Hours"
e2e_expect_eq "$(e2e_text_at 5 2 13)" "Smith Anna --" "the employee's row"
e2e_expect_eq "$(e2e_text_at 5 74 6)" "  8:30" "hours of March 1 from column 74"
e2e_expect_eq "$(e2e_text_at 5 42 17)" "═════════════════" "08:00 to 16:30 on the bar"
e2e_expect_eq "$(e2e_text_at 22 1 17)" " Ward Hours  8:30" "the day's total"
e2e_send Escape
e2e_wait_for "F6=Options"
e2e_send Escape
e2e_wait_for "2026    Main Menu    2026"
e2e_type "R"
e2e_wait_for "M - Main Menu."
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_pass
