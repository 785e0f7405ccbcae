# A program waiting for a key blocks: over two idle seconds it uses next to
# no processor time (a polling loop would use all of it). The idle sign-on
# menu counts idle seconds for the screen blanker without waking each second:
# over five seconds it makes no system call (with strace to count them).
source "$(dirname "$0")/lib.sh" "$@"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

e2e_start
e2e_wait_for "Press Esc to return to DOS..."
pid=$(e2e_pid)
[ -n "$pid" ] && [ -r "/proc/$pid/stat" ] || e2e_fail "cannot find the program's process"
sleep 0.5
before=$(cpu_ticks "$pid")
sleep 2
after=$(cpu_ticks "$pid")
used=$((after - before))
ticks=$(getconf CLK_TCK)
# Allow 5% of the two seconds.
[ "$used" -le $((ticks / 10)) ] || e2e_fail "idle on the title screen it used $used of $((2 * ticks)) clock ticks"

e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"

if ! command -v strace >/dev/null; then
  echo "SKIP (part): strace is not installed, the system calls of the idle sign-on menu are not counted"
  e2e_pass
fi
e2e_start
e2e_wait_for "Current DOS Date:"
e2e_send Enter
e2e_wait_for "N - Set up a new Department."
pid=$(e2e_pid)
[ -n "$pid" ] || e2e_fail "cannot find the program's process"
sleep 0.3
log=$E2E_CTL/strace.log
strace -qq -p "$pid" -o "$log" 2>"$E2E_CTL/strace.err" &
tracer=$!
sleep 5
kill -INT "$tracer"
wait "$tracer" 2>/dev/null
if grep -qi 'not permitted' "$E2E_CTL/strace.err"; then
  # A machine that forbids attaching to another process (ptrace_scope, a
  # container without the capability) cannot count them; the CPU check
  # above still holds.
  echo "SKIP (part): strace may not attach here: $(head -c 200 "$E2E_CTL/strace.err")"
  e2e_send Escape
  e2e_wait_exit
  e2e_pass
fi
[ -e "$log" ] || e2e_fail "strace could not follow the program: $(cat "$E2E_CTL/strace.err")"
# Being attached to and left restarts the wait the program is in; that is
# strace's doing, not a call of the program's.
calls=$(grep -cvE '^(restart_syscall|\+\+\+|---)|<unfinished|resumed>' "$log")
[ "$calls" -le 1 ] || e2e_fail "idle on the sign-on menu for 5 s it made $calls system calls: $(head -c 600 "$log")"

e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status after the sign-on menu"
e2e_pass
