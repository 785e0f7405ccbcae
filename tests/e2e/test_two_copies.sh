# Two copies of the program on one working directory: the department the
# first has open is refused to the second, with the sign-on menu again,
# until the first leaves it.
source "$(dirname "$0")/lib.sh" "$@"

# Each copy has its own session and control directory; the working
# directory is the same.
FIRST_CTL=$E2E_CTL
SECOND_CTL=$E2E_ROOT/ctl2
mkdir -p "$SECOND_CTL"
cp "$FIRST_CTL/tmux.conf" "$SECOND_CTL/tmux.conf"
as_first() { E2E_SESSION=rotavia; E2E_CTL=$FIRST_CTL; E2E_CASE="first copy"; }
as_second() { E2E_SESSION=second; E2E_CTL=$SECOND_CTL; E2E_CASE="second copy"; }

past_the_date() {
  e2e_wait_for "Current DOS Date:"
  e2e_send Enter
}

in_use_line="Sales is in use by another copy of Rotavia"

# The first copy sets up Sales and stays in its main menu.
as_first
e2e_start
past_the_date
e2e_wait_for "N - Set up a new Department."
e2e_type "N"
e2e_wait_for "Enter new Department name...."
e2e_type "Sales"
e2e_send Enter
e2e_wait_for "R - Return to the Sign-on Menu."
registry=$(head -c 31 "$E2E_WORK/RTVORG.DAT")

# The second copy is refused Sales: line 25 of the sign-on menu says why
# until the next key, and the registry keeps the department.
as_second
e2e_start
past_the_date
e2e_wait_for "M - Main Menu."
e2e_type "M"
e2e_wait_for "for Department..."
e2e_send Enter
e2e_wait_for "$in_use_line"
e2e_expect_eq "$(e2e_text_at 25 20 42)" "$in_use_line" "the message centred on line 25"
e2e_wait_for "M - Main Menu."
e2e_send Space
e2e_wait_gone "$in_use_line"
e2e_expect_eq "$(head -c 31 "$E2E_WORK/RTVORG.DAT")" "$registry" "Sales still registered"

# Once the first copy has left Sales, the second enters it, and now the
# first is the one refused.
as_first
e2e_type "R"
e2e_wait_for "M - Main Menu."
as_second
e2e_type "M"
e2e_wait_for "for Department..."
e2e_send Enter
e2e_wait_for "R - Return to the Sign-on Menu."
as_first
e2e_type "M"
e2e_wait_for "for Department..."
e2e_send Enter
e2e_wait_for "$in_use_line"
e2e_send Space
e2e_wait_for "M - Main Menu."

# Both leave normally.
as_second
e2e_type "R"
e2e_wait_for "M - Main Menu."
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
as_first
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_expect_eq "$(head -c 31 "$E2E_WORK/RTVORG.DAT")" "$registry" "Sales still registered"
e2e_pass
