# The year switch and the employee year schedule as a user meets them, over
# the Example Department: one employee's year edited and saved, the staff
# copied into 1995, a day coded there, and after a new start both years as
# they were left, switching back and forth. On the way, the bytes each key
# of the year schedule sends to the terminal.
source "$(dirname "$0")/lib.sh" "$@"

EXAMPLE=$E2E_BUILD/rtv_example
if [ ! -x "$EXAMPLE" ]; then
  echo "SKIP: $E2E_NAME: $EXAMPLE is not built (the Example Department generator)"
  exit 0
fi

# The Example Department puts the program's date into 1994: June 15.
start_program() {
  e2e_start
  e2e_wait_for "Current DOS Date:"
  e2e_send C-End
  e2e_type "6/15/2026"
  e2e_send Enter
  e2e_wait_for "M - Main Menu."
  e2e_type "M"
  e2e_wait_for "for Department..."
  e2e_send Enter
  e2e_wait_for "1994    Main Menu    1994"
}

leave_program() {
  e2e_type "R"
  e2e_wait_for "M - Main Menu."
  e2e_send Escape
  e2e_wait_exit
  e2e_expect_eq "$E2E_STATUS" 0 "exit status"
  e2e_expect_restored
}

menu_of() { e2e_wait_for "$1    Main Menu    $1"; }

# Main menu S; a year with staff switches at once, the caller answers the
# question for one without.
switch_to() {
  e2e_type "S"
  e2e_wait_for "Year to switch to: "
  e2e_send C-End
  e2e_type "$1"   # four digits fill the field, which ends it
}

# Main menu 2 and the picker: the one Abernathy opens without a list.
open_abernathy() {
  e2e_type "2"
  e2e_wait_for "Enter the starting characters of the"
  e2e_type "Abernathy"
  e2e_send Enter
  e2e_wait_for "$1 Schedule for: Ruth Abernathy"
  e2e_wait_for "F6= Options"
}

# True when row ROW shows TEXT from column COL on.
text_is() { [ "$(e2e_text_at "$1" "$2" "${#3}")" = "$3" ]; }

# Byte of a year file: employee record N, day index of month M, day D.
day_code() {
  local offset=$(( ($2 - 1) * 768 + 327 + ($3 - 1) * 31 + $4 - 1 ))
  od -An -c -j "$offset" -N 1 "$E2E_WORK/RTV1DIR/RTV$1.DAT" | tr -d ' '
}

# Sends one key and waits until the output has been quiet for a while; the
# bytes it caused go to KEY_BYTES.
KEY_BYTES=0
send_and_count() {
  local start last now quiet=0 t0=$SECONDS
  start=$(e2e_output_bytes)
  e2e_send "$@"
  last=$start
  while [ "$quiet" -lt 6 ]; do
    sleep 0.05
    now=$(e2e_output_bytes)
    if [ "$now" = "$last" ] && [ "$now" != "$start" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now
    [ $((SECONDS - t0)) -ge 10 ] && e2e_fail "no output after the key $*"
  done
  KEY_BYTES=$((now - start))
}

"$EXAMPLE" "$E2E_WORK" >/dev/null || e2e_fail "rtv_example failed"
DEPT=$E2E_WORK/RTV1DIR
cp "$DEPT/RTV1994.DAT" "$E2E_CTL/rtv1994.before"
cp "$DEPT/EIND1994.DAT" "$E2E_CTL/eind1994.before"

start_program

# The 1994 year of one employee, opened on today; the bytes of each key.
open_abernathy 1994
e2e_expect_eq "$(e2e_text_at 4 32 11)" " Wednesday " "the weekday over June 15"
june_1994=$(e2e_text_at 11 14 62)
[ -n "$(echo "$june_1994" | tr -d ' ')" ] || e2e_fail "the example has no June schedule to show"
e2e_output_start
report=""
for key in Right Left Down Up Tab BTab Enter; do
  send_and_count "$key"
  [ -n "${E2E_DUMP:-}" ] && tail -c "$KEY_BYTES" "$E2E_CTL/output" | od -c
  report="$report $key=$KEY_BYTES"
  [ "$KEY_BYTES" -lt 200 ] || e2e_fail "a cursor move ($key) sent $KEY_BYTES bytes"
done
send_and_count -l "q"
report="$report typed=$KEY_BYTES"
[ "$KEY_BYTES" -lt 200 ] || e2e_fail "a typed code sent $KEY_BYTES bytes"
echo "bytes per key in the year schedule:$report"
e2e_wait_until "the typed code on July 1" text_is 12 14 "Q"
e2e_send Escape
e2e_wait_for "Throw away the changes?  (Y/N):"
e2e_type "y"
menu_of 1994
cmp -s "$DEPT/RTV1994.DAT" "$E2E_CTL/rtv1994.before" || e2e_fail "a thrown away edit reached 1994"

# 1995 has nobody yet: the staff copied into it.
switch_to 1995
e2e_wait_for "No Employee file exists for 1995...."
e2e_wait_for "Example Department 1994 to the 1995 file?"
e2e_send Enter   # the answer starts as Y
menu_of 1995
[ "$(stat -c %s "$DEPT/RTV1995.DAT")" = "$(stat -c %s "$DEPT/RTV1994.DAT")" ] ||
  e2e_fail "1995 does not have the staff of 1994"

# Another year than the program's: the schedule opens on January 1.
open_abernathy 1995
e2e_expect_eq "$(e2e_text_at 6 14 9)" "         " "a copied year has blank schedules"
e2e_expect_eq "$(e2e_format '#{cursor_y},#{cursor_x}')" "5,13" "the cursor on January 1"
e2e_type "x"
e2e_wait_until "the typed code on January 1" text_is 6 14 "X"
e2e_send F10
menu_of 1995
e2e_expect_eq "$(day_code 1995 1 1 1)" "X" "the code in the 1995 file"
e2e_expect_eq "$(day_code 1995 1 1 2)" "" "the next day of 1995 blank"

# The monthly editor, its statistics and the day view work on 1995 now;
# the program's date is in 1994, so the statistics have no YTD or Remain.
e2e_type "1"
e2e_wait_for "September"
e2e_send Enter
e2e_wait_for "-- Example Department -- June, 1995"
e2e_expect_eq "$(e2e_text_at 5 2 9)" "Abernathy" "the copied staff in the monthly editor"
e2e_send F2
e2e_wait_for "Example Department 1995 Totals"
e2e_wait_for "  N/A"
e2e_type " "
e2e_wait_gone "1995 Totals"
e2e_send F5
e2e_wait_for "Example Department -- Thursday, June 15, 1995"
e2e_send Escape
e2e_wait_for "-- Example Department -- June, 1995"
e2e_send Escape
menu_of 1995
leave_program

# A new start works in 1994 again; both years are as they were left.
start_program
cmp -s "$DEPT/RTV1994.DAT" "$E2E_CTL/rtv1994.before" || e2e_fail "1994's year file changed"
cmp -s "$DEPT/EIND1994.DAT" "$E2E_CTL/eind1994.before" || e2e_fail "1994's note index changed"
switch_to 1995
menu_of 1995   # 1995 has staff now: no question
open_abernathy 1995
e2e_expect_eq "$(e2e_text_at 6 14 3)" "X  " "the saved code of 1995"
e2e_send Escape
menu_of 1995
switch_to 1994
menu_of 1994
open_abernathy 1994
e2e_expect_eq "$(e2e_text_at 11 14 62)" "$june_1994" "June of 1994 after the switches"
e2e_send Escape
menu_of 1994
switch_to 1995
menu_of 1995
e2e_expect_eq "$(day_code 1995 1 1 1)" "X" "1995 after switching back and forth"
leave_program
e2e_pass
