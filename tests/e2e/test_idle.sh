# A program waiting for a key blocks: over two idle seconds it uses next to
# no processor time (a polling loop would use all of it).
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
e2e_pass
