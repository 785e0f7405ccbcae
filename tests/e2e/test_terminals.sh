# The title screen on other terminals: 8 colours (bright foregrounds become
# bold), no colours or NO_COLOR (monochrome: no colour codes at all), and a
# locale that is not UTF-8 (frames from the terminal's line-drawing set,
# which tmux records as the VT100 letters l q k x m j a).
source "$(dirname "$0")/lib.sh" "$@"

# environment | title cell | date window cell | row 1 ends | shade | Enter picture
cases="
TERM=xterm      | fg=0 bg=7 bold | fg=7 bg=4 | ┌┐ | ▓ | ◄─┘
NO_COLOR=1      | fg=- bg=-      | fg=- bg=- | ┌┐ | ▓ | ◄─┘
TERM=vt100      | fg=- bg=-      | fg=- bg=- | ┌┐ | ▓ | ◄─┘
LANG=C          | fg=8 bg=7      | fg=7 bg=4 | lk | a | <qj
"

trim() { sed 's/^ *//; s/ *$//'; }

while IFS='|' read -r env title window corners shade enter; do
  env=$(trim <<<"$env")
  [ -n "$env" ] || continue
  E2E_CASE=$env
  e2e_start --env "$env"
  e2e_wait_for "Press Esc to return to DOS..."
  e2e_expect_eq "$(e2e_sgr_at 2 35)" "$(trim <<<"$title")" "title colours"
  e2e_expect_eq "$(e2e_sgr_at 11 30)" "$(trim <<<"$window")" "date window colours"
  e2e_expect_eq "$(e2e_text_at 1 1 1)$(e2e_text_at 1 80 1)" "$(trim <<<"$corners")" "corners of row 1"
  e2e_expect_eq "$(e2e_text_at 4 1 1)$(e2e_text_at 23 80 1)" "$(trim <<<"$shade")$(trim <<<"$shade")" "shade"
  e2e_expect_eq "$(e2e_text_at 12 39 3)" "$(trim <<<"$enter")" "Enter picture"
  e2e_expect_eq "$(e2e_text_at 2 30 21)" "Rotavia, Version 2.00" "title"
  if [ "$(trim <<<"$title")" = "fg=- bg=-" ]; then
    codes=$(e2e_tmux capture-pane -e -p -t "$E2E_SESSION" | grep -o $'\e\\[[0-9;]*m' | sort -u | tr '\n' ' ')
    grep -qE $'\e\\[[0-9;]*(3[0-7]|4[0-7]|9[0-7]|38|48)' <<<"$codes" &&
      e2e_fail "colour codes on a monochrome terminal: $(cat -v <<<"$codes")"
  fi
  e2e_send Escape
  e2e_wait_exit
  e2e_expect_eq "$E2E_STATUS" 0 "exit status"
  e2e_expect_restored
done <<<"$cases"
e2e_pass
