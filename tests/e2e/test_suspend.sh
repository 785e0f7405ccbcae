# Suspended from a shell with job control (kill -TSTP, as a shell's job
# control would send it), the program gives the terminal back as it found it;
# brought back with fg it takes it over again, draws the screen whole and
# goes on where it was.
source "$(dirname "$0")/lib.sh" "$@"

command -v bash >/dev/null || { echo "SKIP: bash is not installed"; exit 77; }
e2e_tmux kill-session -t "$E2E_SESSION" 2>/dev/null
e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 -c "$E2E_WORK" \
  "env -u LC_ALL -u LC_CTYPE -u NO_COLOR -u COLUMNS -u LINES TERM=xterm-256color LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile -i" ||
  e2e_fail "tmux could not start a session"
e2e_wait_for '$'
e2e_type "stty -g > $E2E_CTL/tty.before; $(printf %q "$E2E_BIN") 2> $E2E_CTL/stderr"
e2e_send Enter
e2e_wait_for "Press Esc to return to DOS..."
# The menu's title is centred with the program's date: a date typed here
# puts it in a known place whatever today is.
e2e_send C-End
e2e_type "9/27/28"
e2e_send Enter
e2e_wait_for "Sign-on Menu  -  Wednesday, September 27, 2028"
# The interactive shell runs the program as its child.
pid=$(e2e_pid)
[ -n "$pid" ] || e2e_fail "cannot find the program's process"

kill -TSTP "$pid"
e2e_wait_for "Stopped"
e2e_expect_eq "$(e2e_format '#{alternate_on}')" 0 "alternate screen while suspended"
e2e_expect_eq "$(e2e_format '#{cursor_flag}')" 1 "cursor while suspended"
e2e_type "stty -g > $E2E_CTL/tty.after; fg"
e2e_send Enter
e2e_wait_for "Sign-on Menu  -  Wednesday, September 27, 2028"
cmp -s "$E2E_CTL/tty.before" "$E2E_CTL/tty.after" ||
  e2e_fail "terminal modes while suspended: before $(cat "$E2E_CTL/tty.before") after $(cat "$E2E_CTL/tty.after")"
e2e_expect_eq "$(e2e_format '#{alternate_on}')" 1 "alternate screen after fg"
e2e_expect_eq "$(e2e_text_at 9 17 46)" "Sign-on Menu  -  Wednesday, September 27, 2028" "menu title after fg"
e2e_expect_eq "$(e2e_row 4 | sed 's/ *$//')" "$(printf '▓%.0s' $(seq 80))" "backdrop drawn whole after fg"

# Stopped without the suspension key (kill -STOP, as a debugger or a script
# may do) and brought back with fg: the shell had the terminal meanwhile and
# left it in its own modes; the program takes it over again and repaints.
kill -STOP "$pid"
e2e_wait_for "Stopped"
e2e_type "fg"
e2e_send Enter
e2e_wait_until "the backdrop drawn again after the stop" \
  sh -c "[ \"\$(tmux -S '$E2E_SOCKET' capture-pane -p | sed -n 4p | sed 's/ *\$//')\" = '$(printf '▓%.0s' $(seq 80))' ]"
e2e_expect_eq "$(e2e_format '#{alternate_on}')" 1 "alternate screen after the stop"
e2e_expect_eq "$(e2e_text_at 9 17 46)" "Sign-on Menu  -  Wednesday, September 27, 2028" "menu title after the stop"

# Keys work as before (one at a time, not a line: the program's own modes
# are back): Esc on the menu ends the program.
e2e_send Escape
gone() { ! kill -0 "$pid" 2>/dev/null; }
prompt_last() { [ "$(e2e_pane | grep -v '^$' | tail -1)" = '$' ]; }
e2e_wait_until "the program's end" gone
e2e_wait_until "the shell's prompt" prompt_last
rm -f "$E2E_CTL/tty.after"
e2e_type "stty -g > $E2E_CTL/tty.after"
e2e_send Enter
e2e_wait_until "the modes written" [ -s "$E2E_CTL/tty.after" ]
cmp -s "$E2E_CTL/tty.before" "$E2E_CTL/tty.after" || e2e_fail "terminal modes after the end differ"
e2e_expect_eq "$(e2e_format '#{alternate_on}')" 0 "alternate screen after the end"
e2e_pass
