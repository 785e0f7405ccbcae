# Printing as a user meets it, over the Example Department: the March
# schedule from the reports menu to the default destination (a text file),
# then, after choosing PDF files in the set-up choices, to a PDF, and the
# seven-day posting schedule of the week of December 19 to a PDF too; all
# read back (the PDFs with pdftotext).
source "$(dirname "$0")/lib.sh" "$@"

EXAMPLE=$E2E_BUILD/rtv_example
if [ ! -x "$EXAMPLE" ]; then
  echo "SKIP: $E2E_NAME: $EXAMPLE is not built (the Example Department generator)"
  exit 0
fi
command -v pdftotext >/dev/null || e2e_fail "pdftotext is not installed (tools/deps.sh)"

"$EXAMPLE" "$E2E_WORK" >/dev/null || e2e_fail "rtv_example failed"

# From the sign-on menu: the department's main menu, its reports menu, the
# March schedule printed; line 25 then names the file, whose path is left in
# REPORT_FILE.
print_march() {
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
  # A file has no paper to prepare: the prompt names the file instead.
  e2e_wait_for "Enter = write it, Esc = cancel"
  local named
  named=$(e2e_row 14 | sed -n 's/.*\(reports\/[^ ]*\)\. *│.*/\1/p')
  e2e_send Enter
  e2e_wait_for "Report written to reports/"
  REPORT_FILE=$(e2e_row 25 | sed -n 's/.*Report written to \(reports\/[^ ]*\)\. *$/\1/p')
  [ -n "$REPORT_FILE" ] || e2e_fail "line 25 does not name the report file: $(e2e_row 25)"
  e2e_expect_eq "$named" "$REPORT_FILE" "the file the prompt named"
  e2e_send Escape
  e2e_wait_for "1994    Main Menu    1994"
  e2e_type "R"
  e2e_wait_for "S - Set-up choices."
}

# From the sign-on menu: the seven-day posting schedule from Monday,
# December 19, without options; REPORT_FILE as for March.
print_posting() {
  e2e_type "M"
  e2e_wait_for "for Department..."
  e2e_send Enter
  e2e_wait_for "1994    Main Menu    1994"
  e2e_type "P"
  e2e_wait_for "1994     Reports Menu     1994"
  e2e_type "3"
  e2e_wait_for "Mark print options..."
  e2e_send F10
  e2e_wait_for "Print the Employee Seven Day Report"
  e2e_type "12/19"
  # The full field is taken at once and shown as the date of the year.
  e2e_wait_for "Start date:▌12-19▐1994"
  e2e_send F10
  # A file has no paper to prepare: the prompt names the file instead.
  e2e_wait_for "Enter = write it, Esc = cancel"
  local named
  named=$(e2e_row 14 | sed -n 's/.*\(reports\/[^ ]*\)\. *│.*/\1/p')
  e2e_send Enter
  e2e_wait_for "Report written to reports/"
  REPORT_FILE=$(e2e_row 25 | sed -n 's/.*Report written to \(reports\/[^ ]*\)\. *$/\1/p')
  [ -n "$REPORT_FILE" ] || e2e_fail "line 25 does not name the report file: $(e2e_row 25)"
  e2e_expect_eq "$named" "$REPORT_FILE" "the file the prompt named"
  e2e_send Escape
  e2e_wait_for "1994    Main Menu    1994"
  e2e_type "R"
  e2e_wait_for "S - Set-up choices."
}

# The checks of one report's text.
check_march() {
  local what=$1 text=$2
  E2E_CASE=$what
  grep -qF "Example Department --- Schedule for the month of March, 1994." <<<"$text" ||
    e2e_fail "no month header"
  grep -qF "For internal use only ---------- Schedule report as of" <<<"$text" ||
    e2e_fail "no report heading"
  grep -qE "^Abernathy Ruth +O O O O " <<<"$text" || e2e_fail "no line of the first employee"
  grep -qF "V=Vacation" <<<"$text" || e2e_fail "no legend"
  E2E_CASE=
}

# Fontconfig keeps a few patterns of the fonts cairo asked for until the
# program ends: its caches, which a sanitizer build would report as leaks.
printf 'leak:libfontconfig.so\n' >"$E2E_CTL/lsan.supp"
e2e_start --env "LSAN_OPTIONS=suppressions=$E2E_CTL/lsan.supp"
e2e_wait_for "Current DOS Date:"
e2e_send Enter
e2e_wait_for "M - Main Menu."

print_march
text_file=$REPORT_FILE
[ -f "$E2E_WORK/$text_file" ] || e2e_fail "$text_file was not written"
[ "$(stat -c %a "$E2E_WORK/$text_file")" = 600 ] || e2e_fail "$text_file is readable by others"
check_march "text file" "$(cat "$E2E_WORK/$text_file")"
grep -q $'\f' "$E2E_WORK/$text_file" || e2e_fail "the text file has no form feed"

# Set-up choices: other options, where reports go, PDF files.
e2e_type "S"
e2e_wait_for "Selection of color and other options."
e2e_send Down
e2e_send Enter
e2e_wait_for "3 - Select where reports go"
e2e_send Up
e2e_send Up
e2e_send Enter
e2e_wait_for "2 - PDF file in the reports folder"
e2e_send Down
e2e_send Enter
e2e_wait_for "blank: the system's"
e2e_send Enter
e2e_wait_gone "2 - PDF file in the reports folder"
e2e_send Escape
e2e_wait_gone "3 - Select where reports go"
e2e_send Escape
e2e_wait_gone "Selection of color and other options."
[ "$(tr -d '\r' <"$E2E_WORK/RTVDST.DAT" | head -1)" = PDF ] || e2e_fail "RTVDST.DAT does not say PDF"

print_march
pdf_file=$REPORT_FILE
case "$pdf_file" in *.pdf) ;; *) e2e_fail "the second report is not a PDF: $pdf_file" ;; esac
[ "$(stat -c %a "$E2E_WORK/$pdf_file")" = 600 ] || e2e_fail "$pdf_file is readable by others"
check_march "PDF file" "$(pdftotext -layout "$E2E_WORK/$pdf_file" -)"

# Elena Castillo works Tuesday to Friday nights, 22:00 to 06:00: each night
# shows on its own day up to midnight and on the next morning from midnight.
print_posting
posting_file=$REPORT_FILE
case "$posting_file" in *.pdf) ;; *) e2e_fail "the posting schedule is not a PDF: $posting_file" ;; esac
E2E_CASE="posting schedule"
posting=$(pdftotext -layout "$E2E_WORK/$posting_file" -)
grep -qF "Example Department Seven day Employee Schedule" <<<"$posting" || e2e_fail "no title"
grep -qE "│ 12-19-1994 +│ 12-20-1994 +│ 12-21-1994" <<<"$posting" || e2e_fail "no date row"
# Her rows: the carried-over row (Wednesday to Saturday mornings) and her
# own (Tuesday to Friday nights, Saturday's mid shift).
castillo=$(sed -n '/^Castillo Elena/,/^[A-Z]/p' <<<"$posting" | sed '$d')
[ -n "$castillo" ] || e2e_fail "no rows for Castillo Elena"
carried='^Castillo Elena +│ +- +│ +- +│ Midn\.- 6:00a│ Midn\.- 6:00a│ Midn\.- 6:00a│ Midn\.- 6:00a│ +- +│'
own='^ +│ +- +│10:00p- Midn\.│10:00p- Midn\.│10:00p- Midn\.│10:00p- Midn\.│11:00a- 7:00p│ +- +│'
grep -qE "$carried" <<<"$castillo" || e2e_fail "the mornings after her nights are missing: $castillo"
grep -qE "$own" <<<"$castillo" || e2e_fail "her nights are missing: $castillo"
E2E_CASE=

e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_expect_restored
e2e_pass
