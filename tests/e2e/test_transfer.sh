# Moving an employee with a note to another department: two departments,
# Smith with a note on the first of this month in Sales, moved to Ward from
# the Manager's Menu; Ward's monthly editor then lists Smith, and F3 on that
# day shows the note, while Sales has nobody left.
#
# The program keeps today's date: returning to the sign-on menu gives the
# date confirmed at the start back to the clock, and this journey goes
# through the sign-on menu between the departments.
source "$(dirname "$0")/lib.sh" "$@"

YEAR=$(date +%Y)
MENU="$YEAR    Main Menu    $YEAR"
e2e_start
e2e_wait_for "Current DOS Date:"
e2e_send Enter

# Ward (RTV1DIR), then Sales (RTV2DIR).
e2e_wait_for "N - Set up a new Department."
e2e_type "N"
e2e_wait_for "Enter new Department name...."
e2e_type "Ward"
e2e_send Enter
e2e_wait_for "$MENU"
e2e_type "R"
e2e_wait_for "M - Main Menu."
e2e_type "N"
e2e_wait_for "Enter new Department name...."
e2e_type "Sales"
e2e_send Enter
e2e_wait_for "$MENU"

# Smith in Sales.
e2e_type "M"
e2e_wait_for "Manager's Menu"
e2e_type "1"
e2e_wait_for "Add a new Employee to the $YEAR file."
e2e_type "Smith"
e2e_step Enter
e2e_type "Anna"
e2e_step Enter
e2e_send F10
e2e_wait_until "Smith was written" test -s "$E2E_WORK/RTV2DIR/RTV$YEAR.DAT"
e2e_send Escape
e2e_wait_for "Manager's Menu"
e2e_send Escape
e2e_wait_for "$MENU"

# A note on the first day of this month (the month list starts on it).
e2e_type "1"
e2e_wait_for "September"
e2e_send Enter
e2e_wait_for "-- Sales -- "
e2e_send Home
e2e_send F3
e2e_wait_for "Note for:"
e2e_type "Moving to Ward"
e2e_send F10
e2e_wait_gone "Note for:"
e2e_wait_until "the note was written" test -s "$E2E_WORK/RTV2DIR/WIN$YEAR.DAT"
e2e_send Escape
e2e_wait_for "$MENU"

# The transfer: item M, Smith, Ward, Y.
e2e_type "M"
e2e_wait_for "M - Move a $YEAR Employee to another Department."
e2e_type "M"
e2e_wait_for "Enter the starting characters of the"
e2e_type "smith"
e2e_send Enter
e2e_wait_for "Transfer:"
e2e_wait_for "Ward"
e2e_send Enter
e2e_wait_for "Sure? (Y/N):"
e2e_expect_eq "$(e2e_text_at 10 9 20)" "Transfer: Anna Smith" "the question's first line"
e2e_expect_eq "$(e2e_text_at 12 9 11)" "From: Sales" "from"
e2e_expect_eq "$(e2e_text_at 13 9 10)" "  To: Ward" "to"
e2e_type "Y"
e2e_wait_gone "Sure? (Y/N):"
e2e_wait_for "Manager's Menu"
# The menu's title stays on the screen while the move runs under its
# window: the move is over once Sales' year file is empty.
e2e_wait_until "Sales' year file emptied" test ! -s "$E2E_WORK/RTV2DIR/RTV$YEAR.DAT"
e2e_wait_for "M - Move a $YEAR Employee to another Department."
e2e_expect_eq "$(head -c 5 "$E2E_WORK/RTV1DIR/RTV$YEAR.DAT")" "Smith" "Ward's first record"
e2e_expect_eq "$(wc -c <"$E2E_WORK/RTV2DIR/RTV$YEAR.DAT" | tr -d ' ')" 0 "Sales' year file"
e2e_expect_eq "$(head -c 14 "$E2E_WORK/RTV1DIR/WIN$YEAR.DAT")" "Moving to Ward" "Ward's note file"

# Ward's monthly editor lists Smith, and F3 on the same day shows the note.
e2e_send Escape
e2e_wait_for "$MENU"
e2e_type "R"
e2e_wait_for "M - Main Menu."
e2e_type "M"
e2e_wait_for "for Department..."
e2e_send Enter
e2e_wait_for "$MENU"
e2e_type "1"
e2e_wait_for "September"
e2e_send Enter
e2e_wait_for "-- Ward -- "
e2e_wait_for "Smith Anna"
e2e_send Home
e2e_send F3
e2e_wait_for "Note for:"
e2e_wait_for "Moving to Ward"
e2e_send Escape
e2e_wait_gone "Note for:"
e2e_send Escape
e2e_wait_for "$MENU"
e2e_type "R"
e2e_wait_for "M - Main Menu."
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_pass
