# Input the program must never see: characters code page 437 lacks ring the
# bell once each and nothing else is sent; sequences of keys the program has
# no code for (and terminal reports) are dropped without a sound. On the
# title screen any key that got through would end the program.
source "$(dirname "$0")/lib.sh" "$@"

BEL=$(printf '\a')

e2e_start
e2e_wait_for "Press Esc to return to DOS..."
e2e_output_start
sleep 0.2

e2e_type "€"
e2e_wait_output 1 || e2e_fail "no bell for a character without a code page 437 byte"
sleep 0.3
e2e_expect_eq "$(e2e_output | od -An -c | tr -d ' \n')" '\a' "bytes sent for one refused character"

e2e_type "中✓"
e2e_wait_output 3 || e2e_fail "no bell for each of two refused characters"
sleep 0.3
e2e_expect_eq "$(e2e_output)" "$BEL$BEL$BEL" "one bell per refused character"

# Ctrl+Shift+Left, an unknown function key, a mouse report, a focus report.
for seq in '\033[1;6D' '\033[99~' '\033[<0;10;5M' '\033[I'; do
  e2e_type "$(printf "$seq")"
done
sleep 0.5
e2e_running || e2e_fail "an ignored sequence reached the program"
e2e_expect_eq "$(e2e_output)" "$BEL$BEL$BEL" "output after the ignored sequences"
e2e_expect_eq "$(e2e_text_at 11 26 29)" "Verify todays date, change or" "title screen kept"

e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_expect_restored
e2e_pass
