# A terminal smaller than 80 x 25 shows a notice instead of the screen and
# keys typed meanwhile are not acted on; a larger one shows the screen at the
# top left; every resize repaints.
source "$(dirname "$0")/lib.sh" "$@"

notice="Rotavia needs a terminal of at least 80 x 25 characters."

e2e_start
e2e_wait_for "Rotavia, Version 2.00"

e2e_resize 60x20
e2e_wait_until "notice alone on row 1 at 60 x 20" e2e_row_is 1 "$notice"
e2e_wait_gone "Rotavia, Version 2.00"
# A key pressed while the screen cannot be seen does nothing: on the title
# screen it would end the program.
e2e_send x
e2e_send Escape

# Narrower than the notice: it wraps at a word.
e2e_resize 40x10
e2e_wait_until "notice wrapped on row 2 at 40 x 10" e2e_row_is 2 "x 25 characters."
e2e_expect_eq "$(e2e_row 1 | sed 's/ *$//')" "Rotavia needs a terminal of at least 80" "row 1 at 40 x 10"

# Wider and taller: the screen at the top left, the rest blank.
e2e_resize 100x30
e2e_wait_for "Rotavia, Version 2.00"
e2e_running || e2e_fail "a key typed while the notice was shown reached the program"
e2e_expect_eq "$(e2e_text_at 2 30 21)" "Rotavia, Version 2.00" "title at row 2, column 30"
e2e_expect_eq "$(e2e_row 4 | sed 's/ *$//')" "$(printf '▓%.0s' $(seq 80))" "row 4, nothing right of column 80"
for r in 24 25 26 30; do
  e2e_expect_eq "$(e2e_row "$r" | tr -d ' ')" "" "row $r blank"
done
e2e_expect_eq "$(e2e_sgr_at 11 30)" "fg=7 bg=4" "date window colours after the repaint"
e2e_pane | grep -qF "$notice" && e2e_fail "the notice is still shown at 100 x 30"

e2e_resize 80x25
e2e_wait_until "80 x 25 again" [ "$(e2e_format '#{pane_width}x#{pane_height}')" = 80x25 ]
e2e_wait_for "Rotavia, Version 2.00"
e2e_expect_eq "$(e2e_row 23)" "$(printf '▓%.0s' $(seq 80))" "row 23 after the last resize"

e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_expect_restored
e2e_pass
