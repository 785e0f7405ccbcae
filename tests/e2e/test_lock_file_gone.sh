# Two copies of the program over the Example Department, and someone
# deleting, replacing or making a directory of the old lock file RTVORG.LCK
# while the first copy has the department open: the locks are bytes of the
# registry itself, so the second copy is refused every time, its next key
# acts on the sign-on menu, and the first copy's save is on disk whole.
source "$(dirname "$0")/lib.sh" "$@"

EXAMPLE=$E2E_BUILD/rtv_example
if [ ! -x "$EXAMPLE" ]; then
  echo "SKIP: $E2E_NAME: $EXAMPLE is not built (the Example Department generator)"
  exit 0
fi
"$EXAMPLE" "$E2E_WORK" >/dev/null || e2e_fail "rtv_example failed"

FIRST_CTL=$E2E_CTL
SECOND_CTL=$E2E_ROOT/ctl2
mkdir -p "$SECOND_CTL"
cp "$FIRST_CTL/tmux.conf" "$SECOND_CTL/tmux.conf"
as_first() { E2E_SESSION=rotavia; E2E_CTL=$FIRST_CTL; E2E_CASE="first copy"; }
as_second() { E2E_SESSION=second; E2E_CTL=$SECOND_CTL; E2E_CASE="second copy"; }

# June 15 is typed at the date screen, so the editor opens on a known day.
start_on_june_15() {
  e2e_start
  e2e_wait_for "Current DOS Date:"
  e2e_send C-End
  e2e_type "6/15/2026"
  e2e_send Enter
  e2e_wait_for "M - Main Menu."
}

# Byte of the year file: employee record N, day index of June D.
day_code() {
  local offset=$(( ($1 - 1) * 768 + 327 + 5 * 31 + $2 - 1 ))
  od -An -c -j "$offset" -N 1 "$E2E_WORK/RTV1DIR/RTV1994.DAT" | tr -d ' '
}
text_is() { [ "$(e2e_text_at "$1" "$2" "${#3}")" = "$3" ]; }

in_use_line="Example Department is in use by another copy of Rotavia"
registry=$(cat "$E2E_WORK/RTVORG.DAT")

# The first copy opens June of the Example Department and types a code.
as_first
start_on_june_15
e2e_type "M"
e2e_wait_for "for Department..."
e2e_send Enter
e2e_wait_for "1994    Main Menu    1994"
e2e_type "1"
e2e_wait_for "September"
e2e_send Enter
e2e_wait_for "-- Example Department -- June, 1994"
e2e_type "x"
e2e_wait_until "the typed code on the grid" text_is 5 47 "X"

as_second
start_on_june_15

# What a user might do to a lock file they take for stale; none of it lets
# the second copy in.
tamper() {
  case $1 in
    removed) rm -rf "$E2E_WORK/RTVORG.LCK" ;;
    replaced) rm -rf "$E2E_WORK/RTVORG.LCK"; printf 'stale\n' >"$E2E_WORK/RTVORG.LCK" ;;
    directory) rm -rf "$E2E_WORK/RTVORG.LCK"; mkdir "$E2E_WORK/RTVORG.LCK" ;;
  esac
}
for how in removed replaced directory; do
  E2E_CASE="second copy, lock file $how"
  tamper "$how"
  e2e_type "M"
  e2e_wait_for "for Department..."
  e2e_send Enter
  e2e_wait_for "$in_use_line"
  e2e_expect_eq "$(e2e_text_at 25 14 ${#in_use_line})" "$in_use_line" "the refusal on line 25"
  e2e_wait_for "M - Main Menu."
  e2e_expect_eq "$(cat "$E2E_WORK/RTVORG.DAT")" "$registry" "the registry unchanged"
done

# The key after the refusal acts on the sign-on menu: N asks for a name.
E2E_CASE="second copy"
e2e_type "M"
e2e_wait_for "for Department..."
e2e_send Enter
e2e_wait_for "$in_use_line"
e2e_type "N"
e2e_wait_for "Enter new Department name...."
e2e_wait_gone "$in_use_line"
e2e_send Escape
e2e_wait_for "M - Main Menu."

# The first copy saves: its code is on disk.
as_first
e2e_send F10
e2e_wait_for "1994    Main Menu    1994"
e2e_expect_eq "$(day_code 1 15)" "X" "the first copy's save in the year file"
e2e_type "R"
e2e_wait_for "M - Main Menu."
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"

# Now the second copy gets in and sees the saved code.
as_second
e2e_type "M"
e2e_wait_for "for Department..."
e2e_send Enter
e2e_wait_for "1994    Main Menu    1994"
e2e_type "1"
e2e_wait_for "September"
e2e_send Enter
e2e_wait_for "-- Example Department -- June, 1994"
e2e_wait_until "the first copy's code" text_is 5 47 "X"
e2e_send Escape
e2e_wait_for "1994    Main Menu    1994"
e2e_type "R"
e2e_wait_for "M - Main Menu."
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_pass
