# The March schedule of the Example Department printed from the reports
# menu (the real program in tmux) and from the command line: the text file
# the menu writes and the command line's text are the same bytes, and the
# command line changes no data file.
#   test_print_menu.sh <rotavia> <build-dir>
source "$(dirname "$0")/../e2e/lib.sh" "$@"

EXAMPLE=$E2E_BUILD/rtv_example
[ -x "$EXAMPLE" ] || e2e_fail "$EXAMPLE is not built"
"$EXAMPLE" "$E2E_WORK" >/dev/null || e2e_fail "rtv_example failed"

e2e_start
e2e_wait_for "Current DOS Date:"
e2e_send Enter
e2e_wait_for "M - Main Menu."
e2e_type "M"
e2e_wait_for "for Department..."
e2e_send Enter
e2e_wait_for "1994    Main Menu    1994"
e2e_type "P"
e2e_wait_for "1994     Reports Menu     1994"
e2e_type "2"
e2e_wait_for "Mark the Months to Print with a Y."
e2e_step Down
e2e_step Down
e2e_type_step "Y"
e2e_wait_for "March ---------- Yes"
e2e_send F10
e2e_wait_for "Enter = write it, Esc = cancel"
e2e_send Enter
e2e_wait_for "Report written to reports/"
menu_file=$E2E_WORK/$(e2e_row 25 | sed -n 's/.*Report written to \(reports\/[^ ]*\)\. *$/\1/p')
[ -f "$menu_file" ] || e2e_fail "line 25 names no report file: $(e2e_row 25)"
e2e_send Escape
e2e_wait_for "1994    Main Menu    1994"
e2e_type "R"
e2e_wait_for "S - Set-up choices."
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"

# The data directory as the program left it.
before=$(cd "$E2E_WORK" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
cli_text=$E2E_CTL/cli.txt
"$E2E_BIN" print schedule --data "$E2E_WORK" --department "EXAMPLE DEPARTMENT" --year 1994 \
  --months 3 >"$cli_text" 2>"$E2E_CTL/cli.err" || e2e_fail "rotavia print failed: $(cat "$E2E_CTL/cli.err")"
[ -s "$E2E_CTL/cli.err" ] && e2e_fail "rotavia print wrote to stderr: $(cat "$E2E_CTL/cli.err")"
cmp "$menu_file" "$cli_text" || e2e_fail "the command line's March schedule differs from the menu's"
after=$(cd "$E2E_WORK" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
[ "$before" = "$after" ] || e2e_fail "rotavia print changed the working directory"
e2e_pass
