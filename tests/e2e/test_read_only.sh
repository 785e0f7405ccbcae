# A data directory this user may only read (a mounted backup, a colleague's
# share): the Example Department opens for viewing, line 25 of its main menu
# says it is read-only, the monthly schedule shows and keeps a typed code
# after F10 is refused with one message, a report prints, the sign-on
# menu's changes are refused, and no file is created or changed.
#
# As root, permissions stop no write: the program then runs as the user
# nobody through setpriv, over files it may read but not write. Without
# setpriv, or when nobody cannot run the binary, the test says so and skips.
source "$(dirname "$0")/lib.sh" "$@"

EXAMPLE=$E2E_BUILD/rtv_example
if [ ! -x "$EXAMPLE" ]; then
  echo "SKIP: $E2E_NAME: $EXAMPLE is not built (the Example Department generator)"
  exit 0
fi
"$EXAMPLE" "$E2E_WORK" >/dev/null || e2e_fail "rtv_example failed"

# Reports go to a file below /dev, which the reader may write.
PRINTED=
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  PRINTED=$(mktemp /dev/shm/rotavia-e2e.XXXXXX)
  chmod 666 "$PRINTED"
  printf 'DEVICE\r\n%s\r\n' "$PRINTED" >"$E2E_WORK/RTVDST.DAT"
fi
trap 'e2e_cleanup; [ -n "$PRINTED" ] && rm -f "$PRINTED"' EXIT

if [ "$(id -u)" = 0 ]; then
  if ! command -v setpriv >/dev/null; then
    echo "SKIP: $E2E_NAME: running as root without setpriv, the directory cannot be made read-only"
    exit 77
  fi
  READER="setpriv --reuid=65534 --regid=65534 --clear-groups --"
  chmod 711 "$E2E_ROOT"
  chmod -R a+rX,go-w "$E2E_WORK"
  if ! $READER test -x "$E2E_BIN" || ! $READER test -r "$E2E_WORK/RTVORG.DAT"; then
    echo "SKIP: $E2E_NAME: the user nobody cannot run $E2E_BIN or read the working directory"
    exit 77
  fi
  cat >"$E2E_CTL/reader.sh" <<WRAP
#!/bin/sh
exec $READER $(printf %q "$E2E_BIN")
WRAP
  chmod 755 "$E2E_CTL/reader.sh"
  E2E_BIN=$E2E_CTL/reader.sh
else
  chmod -R a-w "$E2E_WORK"
  trap 'chmod -R u+w "$E2E_WORK" 2>/dev/null; e2e_cleanup; [ -n "$PRINTED" ] && rm -f "$PRINTED"' EXIT
fi

fingerprint() { (cd "$E2E_WORK" && find . -printf '%p %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
before=$(fingerprint)
text_is() { [ "$(e2e_text_at "$1" "$2" "${#3}")" = "$3" ]; }
refusal="The Department is read-only: nothing can be saved."

e2e_start
e2e_wait_for "Current DOS Date:"
e2e_send Enter
e2e_wait_for "M - Main Menu."
e2e_type "M"
e2e_wait_for "for Department..."
e2e_send Enter
e2e_wait_for "1994    Main Menu    1994"
e2e_wait_for "Read-only Department: it can be viewed and printed, not changed."

# The monthly schedule: shown; a typed code stays on screen when F10 is
# refused, and Esc asks before throwing it away.
e2e_type "1"
e2e_wait_for "September"
e2e_send Enter
e2e_wait_for "-- Example Department -- January, 1994"
e2e_expect_eq "$(e2e_text_at 5 2 9)" "Abernathy" "the first employee on the first grid row"
e2e_type "x"
e2e_wait_until "the typed code on the grid" text_is 5 23 "X"
e2e_send F10
e2e_wait_for "$refusal"
e2e_wait_for "-- Example Department -- January, 1994"
e2e_expect_eq "$(e2e_text_at 5 23 1)" "X" "the typed code still on the grid"
e2e_send Escape
e2e_wait_for "Throw away the changes?  (Y/N):"
e2e_type "y"
e2e_wait_for "1994    Main Menu    1994"

# A report prints.
if [ -n "$PRINTED" ]; then
  e2e_type "P"
  e2e_wait_for "1994     Reports Menu     1994"
  e2e_type "2"
  e2e_wait_for "Mark the Months to Print with a Y."
  e2e_type "Y"
  e2e_wait_for "January -------- Yes"
  e2e_send F10
  e2e_wait_for "Press any key when ready."
  e2e_send Enter
  e2e_wait_for "Report sent to $PRINTED"
  grep -q "Abernathy" "$PRINTED" || e2e_fail "the printed schedule does not name Abernathy"
  e2e_send Escape
  e2e_wait_for "1994    Main Menu    1994"
fi

# Back on the sign-on menu, a new department is refused; the menu stays.
e2e_type "R"
e2e_wait_for "M - Main Menu."
e2e_type "N"
e2e_wait_for "The data directory is read-only: nothing can be saved."
e2e_wait_for "M - Main Menu."
e2e_send Escape
e2e_wait_exit
e2e_expect_eq "$E2E_STATUS" 0 "exit status"
e2e_expect_eq "$(fingerprint)" "$before" "no file created or changed"
e2e_pass
