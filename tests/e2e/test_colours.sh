# The colour pages as a user meets them: from the set-up choices, a new
# background colour, saved with F10, and on the next start the whole screen
# in that background (read back from tmux with its escape sequences).
source "$(dirname "$0")/lib.sh" "$@"

# Background of a cell, from e2e_sgr_at's "fg=N bg=N ...".
bg_at() { e2e_sgr_at "$1" "$2" | sed -n 's/.*bg=\([^ ]*\).*/\1/p'; }
bg_is() { [ "$(bg_at "$1" "$2")" = "$3" ]; }
text_is() { [ "$(e2e_text_at "$1" "$2" "${#3}")" = "$3" ]; }

e2e_start
e2e_wait_for "Current DOS Date:"
# Colour set 1: light grey background (PC 7, ANSI 7).
e2e_wait_until "the title screen in set 1" bg_is 1 1 7
e2e_send Enter
e2e_wait_for "S - Set-up choices."
e2e_type "S"
e2e_wait_for "Selection of color and other options."
# The choice window starts on " 1 - Change colors".
e2e_send Enter
e2e_wait_for "General color selection"
e2e_wait_until "the marker on the background line" text_is 5 2 " Background color --------------<<"
e2e_wait_until "page 1 in the light grey background" bg_is 5 3 7

# Background 7 -> 0 (the names colour is 8, not in the way).
e2e_send Right
e2e_wait_until "page 1 redrawn in a black background" bg_is 5 3 0
e2e_send F10
e2e_wait_gone "General color selection"
e2e_wait_for "S - Set-up choices."
[ -f "$E2E_WORK/RTVCOL.DAT" ] || e2e_fail "F10 wrote no RTVCOL.DAT"
e2e_expect_eq "$(wc -l <"$E2E_WORK/RTVCOL.DAT" | tr -d ' ')" 40 "lines of RTVCOL.DAT"
e2e_expect_eq "$(sed -n 2p "$E2E_WORK/RTVCOL.DAT")" " 0 "$'\r' "line 2 of RTVCOL.DAT (the background)"
# The sign-on menu already shows the new background.
e2e_wait_until "the sign-on menu in the new background" bg_is 1 1 0
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_expect_restored

# The next start reads the file back.
e2e_start
e2e_wait_for "Current DOS Date:"
e2e_wait_until "the title screen in the saved background" bg_is 1 1 0
e2e_send Enter
e2e_wait_for "S - Set-up choices."
e2e_wait_until "the sign-on menu in the saved background" bg_is 1 1 0
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_pass
