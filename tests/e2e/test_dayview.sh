# The 24-hour view from the monthly editor over the Example Department: on
# December 22, 1994 Elena Castillo works the night shift that began the day
# before (carried over from midnight to 06:00) and starts the next one at
# 22:00, eight hours in all; the totals are on row 22.
source "$(dirname "$0")/lib.sh" "$@"

EXAMPLE=$E2E_BUILD/rtv_example
if [ ! -x "$EXAMPLE" ]; then
  echo "SKIP: $E2E_NAME: $EXAMPLE is not built (the Example Department generator)"
  exit 0
fi
"$EXAMPLE" "$E2E_WORK" >/dev/null || e2e_fail "rtv_example failed"

e2e_start
e2e_wait_for "Current DOS Date:"
e2e_send C-End
e2e_type "12/22/26"
e2e_send Enter
e2e_wait_for "M - Main Menu."
e2e_type "M"
e2e_wait_for "for Department..."
e2e_send Enter
e2e_wait_for "1994    Main Menu    1994"
e2e_type "1"
e2e_wait_for "September"
e2e_send Enter
e2e_wait_for "-- Example Department -- December, 1994"

e2e_send F5
e2e_wait_for "Example Department -- Thursday, December 22, 1994"
row=$(e2e_pane | grep -n "Castillo Elena" | cut -d: -f1)
[ -n "$row" ] || e2e_fail "Castillo is not in the view"
line=$(e2e_row "$row")
# Hours 0 to 6 (columns 26 to 37) carried over, 22 to 24 (columns 70 to 73).
e2e_expect_eq "${line:25:12}" "════════════" "the bar carried over from the day before"
e2e_expect_eq "${line:37:4}" "    " "nothing after 06:00"
e2e_expect_eq "${line:69:4}" "════" "the night shift from 22:00"
e2e_expect_eq "${line:73:6}" "  8:00" "Castillo's hours"
# The carried-over part is drawn in the normal colours, not the Day Type's.
e2e_expect_eq "$(e2e_sgr_at "$row" 26)" "$(e2e_sgr_at 5 1)" "carried-over colours"
e2e_wait_for "=From previous day"
e2e_expect_eq "$(e2e_text_at 22 1 31)" " Example Department Hours 64:00" "total hours on row 22"
e2e_expect_eq "$(e2e_text_at 22 48 32)" " Example Department Wages 931.20" "total wages ending in column 80 (with its blank)"

# Next day: Friday, Castillo's carried-over morning and the next night.
e2e_send C-Right
e2e_wait_for "Friday, December 23, 1994"
e2e_send Escape
e2e_wait_for "F6=Options"
e2e_expect_eq "$(e2e_format "#{cursor_x}")" 62 "the editor goes on on December 23 (column 63, 0-based 62)"
e2e_send Escape
e2e_wait_for "1994    Main Menu    1994"
e2e_type "R"
e2e_wait_for "M - Main Menu."
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_pass
