# The monthly schedule editor as a user meets it, over the Example
# Department: codes typed and saved with F10 are there on the next start;
# codes thrown away with Esc and "Y" are not. Then, over a department of 100
# employees with every day coded, the bytes each key sends to the terminal.
source "$(dirname "$0")/lib.sh" "$@"

EXAMPLE=$E2E_BUILD/rtv_example
if [ ! -x "$EXAMPLE" ]; then
  echo "SKIP: $E2E_NAME: $EXAMPLE is not built (the Example Department generator)"
  exit 0
fi

# The program's date is typed at the start, so the editor opens on a known
# day: June 15 (a Wednesday in 1994, the Example Department's year).
start_on_june_15() {
  e2e_start
  e2e_wait_for "Current DOS Date:"
  e2e_send C-End
  e2e_type "6/15/2026"  # nine characters: Enter ends the field
  e2e_send Enter
  e2e_wait_for "M - Main Menu."
}

enter_department() {
  e2e_type "M"
  e2e_wait_for "for Department..."
  e2e_send Enter
  e2e_wait_for "1994    Main Menu    1994"
}

# Main menu item 1 and the month window, which starts on June.
open_june() {
  e2e_type "1"
  e2e_wait_for "September"
  e2e_send Enter
  e2e_wait_for "-- Example Department -- June, 1994"
  e2e_wait_for "F6=Options"
}

leave_program() {
  e2e_type "R"
  e2e_wait_for "M - Main Menu."
  e2e_send Escape
  e2e_wait_exit
  e2e_expect_eq "$E2E_STATUS" 0 "exit status"
  e2e_expect_restored
}

# True when row ROW shows TEXT from column COL on.
text_is() { [ "$(e2e_text_at "$1" "$2" "${#3}")" = "$3" ]; }

# Byte of the year file: employee record N, day index of June D.
day_code() {
  local offset=$(( ($1 - 1) * 768 + 327 + 5 * 31 + $2 - 1 ))
  od -An -c -j "$offset" -N 1 "$E2E_WORK/RTV1DIR/RTV1994.DAT" | tr -d ' '
}

"$EXAMPLE" "$E2E_WORK" >/dev/null || e2e_fail "rtv_example failed"
[ "$(day_code 1 15)" != "X" ] || e2e_fail "the example's own code on June 15 is already X"

# Typed codes, saved with F10.
start_on_june_15
enter_department
open_june
e2e_expect_eq "$(e2e_text_at 5 2 9)" "Abernathy" "the first employee on the first grid row"
e2e_expect_eq "$(e2e_text_at 3 37 11)" " Wednesday " "the weekday over the 15th"
e2e_type "xyz"
e2e_wait_until "the typed codes on the grid" text_is 5 47 "X Y Z"
e2e_send F10
e2e_wait_for "1994    Main Menu    1994"
e2e_expect_eq "$(day_code 1 15)$(day_code 1 16)$(day_code 1 17)" "XYZ" "the codes in the year file"
leave_program

# Next start: the codes are there. Then new ones, thrown away.
start_on_june_15
enter_department
open_june
e2e_expect_eq "$(e2e_text_at 5 47 5)" "X Y Z" "the saved codes on the next start"
e2e_type "qq"
e2e_wait_until "the new codes on the grid" text_is 5 47 "Q Q"
e2e_send Escape
e2e_wait_for "Throw away the changes?  (Y/N):"
e2e_expect_eq "$(e2e_text_at 17 29 21)" "You made changes....." "the discard window"
e2e_type "y"
e2e_wait_for "1994    Main Menu    1994"
e2e_expect_eq "$(day_code 1 15)$(day_code 1 16)" "XY" "nothing thrown away reached the file"
open_june
e2e_expect_eq "$(e2e_text_at 5 47 5)" "X Y Z" "the saved codes, not the discarded ones"
e2e_send Escape
e2e_wait_for "1994    Main Menu    1994"
leave_program

# A department of 100 employees with every day coded: the bytes each key
# sends. A key repaints only what changed, and sends only the colours that
# change, in the order that sends the fewest bytes, so a cursor move is at
# most 90 bytes and a typed code at most 95 (78 for Right, 82 for Tab, 83
# for a typed code when this was written), not a screen.
rm -rf "${E2E_WORK:?}"/*
{
  echo "department Example Department"
  echo "year 1994"
  echo "daytype D | Day Shift | 07:00-15:00"
  echo "daytype E | Evening Shift | 15:00-23:00"
  echo "daytype N | Night Shift | 22:00-06:00"
  echo "daytype V | Vacation"
  for i in $(seq -w 1 100); do
    echo "employee Employee$i | Bench"
    case $((10#$i % 3)) in
      0) echo "rota 01-01-1994 | DDEENNV" ;;
      1) echo "rota 01-01-1994 | EENNVDD" ;;
      2) echo "rota 01-01-1994 | NNVDDEE" ;;
    esac
  done
} >"$E2E_CTL/full.txt"
"$EXAMPLE" "$E2E_WORK" "$E2E_CTL/full.txt" >/dev/null || e2e_fail "rtv_example failed on 100 employees"

start_on_june_15
enter_department
open_june
e2e_output_start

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

report=""
for key in Right Left Down Up Tab; do
  send_and_count "$key"
  # E2E_DUMP=1 shows what a move sent.
  [ -n "${E2E_DUMP:-}" ] && tail -c "$KEY_BYTES" "$E2E_CTL/output" | od -c
  report="$report $key=$KEY_BYTES"
  [ "$KEY_BYTES" -le 90 ] || e2e_fail "a cursor move ($key) sent $KEY_BYTES bytes"
done
send_and_count -l "q"
report="$report typed=$KEY_BYTES"
[ "$KEY_BYTES" -le 95 ] || e2e_fail "a typed code sent $KEY_BYTES bytes"
send_and_count PageDown
report="$report PgDn=$KEY_BYTES"
send_and_count C-Right
report="$report Ctrl+Right=$KEY_BYTES"
e2e_wait_for "-- Example Department -- July, 1994"
# Down on the last row the grid shows moves the list on by one, Up on the
# first back: the terminal scrolls the grid's rows, and only the row that
# comes in is drawn.
# The bytes of the key that moves the grid's first row (row 5).
scroll_with() {
  local top moves=0
  top=$(e2e_text_at 5 1 12)
  while [ "$(e2e_text_at 5 1 12)" = "$top" ]; do
    send_and_count "$1"
    moves=$((moves + 1))
    [ "$moves" -le 20 ] || e2e_fail "$1 did not scroll the grid"
  done
}
scroll_with Down
report="$report scroll-down=$KEY_BYTES"
[ "$KEY_BYTES" -le 300 ] || e2e_fail "a one-row scroll down sent $KEY_BYTES bytes"
scroll_with Up
report="$report scroll-up=$KEY_BYTES"
[ "$KEY_BYTES" -le 300 ] || e2e_fail "a one-row scroll up sent $KEY_BYTES bytes"
# What the scrolls left on the terminal is the screen itself: drawn whole
# again (a resize repaints every cell), no cell's character or colours
# change.
scrolled=$(e2e_screen_looks)
e2e_resize 81x25
e2e_resize 80x25
e2e_wait_until "the grid drawn again" sh -c "tmux -S '$E2E_SOCKET' capture-pane -p | grep -q 'PgDn for more'"
sleep 0.3
[ "$(e2e_screen_looks)" = "$scrolled" ] ||
  e2e_fail "the scrolled grid differs from the grid drawn whole"
echo "bytes per key:$report"

e2e_send Escape
e2e_wait_for "Throw away the changes?  (Y/N):"
e2e_type "y"
e2e_wait_for "1994    Main Menu    1994"
leave_program
e2e_pass
