# The title screen: frame, title, shade, date window and colours; Esc ends
# the program with status 0 and leaves the terminal as it was.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
e2e_wait_for "Rotavia, Version 2.00"
e2e_wait_for "Press Esc to return to DOS..."

hline=$(printf '─%.0s' $(seq 78))
e2e_expect_eq "$(e2e_row 1)" "┌${hline}┐" "row 1"
e2e_expect_eq "$(e2e_text_at 2 1 1)$(e2e_text_at 2 80 1)" "││" "row 2 frame"
e2e_expect_eq "$(e2e_text_at 2 30 21)" "Rotavia, Version 2.00" "title at row 2, column 30"
e2e_expect_eq "$(e2e_row 3)" "└${hline}┘" "row 3"

shade=$(printf '▓%.0s' $(seq 80))
e2e_expect_eq "$(e2e_row 4)" "$shade" "row 4"
e2e_expect_eq "$(e2e_row 23)" "$shade" "row 23"
for r in $(seq 4 23); do
  e2e_expect_eq "$(e2e_text_at "$r" 1 1)$(e2e_text_at "$r" 80 1)" "▓▓" "shade at both ends of row $r"
done

e2e_expect_eq "$(e2e_text_at 11 26 29)" "Verify todays date, change or" "row 11"
e2e_expect_eq "$(e2e_text_at 12 26 29)" "press Enter (◄─┘) if correct." "row 12 with the Enter picture"
e2e_expect_eq "$(e2e_text_at 8 24 1)$(e2e_text_at 18 56 1)" "┌┘" "date window corners"

# Colour set 1: dark grey on light grey for the title, light grey on blue
# for the date window, black under its shadow. PC colours reach the
# terminal in ANSI order (PC 1 blue is ANSI 4).
e2e_expect_eq "$(e2e_sgr_at 2 35)" "fg=8 bg=7" "title colours"
e2e_expect_eq "$(e2e_sgr_at 4 1)" "fg=8 bg=7" "shade colours"
e2e_expect_eq "$(e2e_sgr_at 11 30)" "fg=7 bg=4" "date window colours"
e2e_expect_eq "$(e2e_sgr_at 19 40 | cut -d' ' -f2)" "bg=0" "shadow"

e2e_expect_eq "$(e2e_format '#{alternate_on}')" 1 "alternate screen while running"
e2e_expect_eq "$(e2e_format '#{cursor_flag}')" 1 "cursor shown in the date field"
e2e_expect_eq "$(e2e_format '#{cursor_y},#{cursor_x}')" "13,43" "cursor on the first character of the date"
e2e_expect_eq "$(e2e_text_at 14 43 12)" "▌$(date +%m-%d-%Y)▐" "the date field with its brackets"

e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_expect_restored
if e2e_pane | grep -qF -e "Rotavia, Version" -e "▓"; then e2e_fail "the title screen is still shown"; fi
[ -s "$E2E_CTL/stderr" ] && e2e_fail "the program wrote to stderr"
e2e_pass
