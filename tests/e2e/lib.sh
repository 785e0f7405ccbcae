# End-to-end harness: the built rotavia in its own tmux server, driven with
# send-keys and read back with capture-pane.
#
# A test script starts with
#     source "$(dirname "$0")/lib.sh" "$@"      # $1 rotavia, $2 build directory
# and then uses
#     e2e_start [--size WxH] [--env NAME=VALUE]...   start in a fresh working directory
#     e2e_wait_for TEXT [SECONDS]      until the pane shows TEXT
#     e2e_wait_gone TEXT [SECONDS]     until it no longer does
#     e2e_wait_until WHAT CMD...       until a command succeeds (e2e_row_is N TEXT, say)
#     e2e_send KEY...                  tmux key names: Escape Enter F1 Home C-Left ...
#     e2e_type TEXT                    literal characters
#     e2e_row N                        row N (1-based) of the pane, full width
#     e2e_sgr_at ROW COL               colours and attributes of one cell
#     e2e_wait_exit [SECONDS]          until the program ends; its status in E2E_STATUS
#     e2e_expect_restored              the terminal is as it was before the start
#     e2e_fail MESSAGE                 prints the reason, the pane and stderr; exits 1
# The working directory is $E2E_WORK; the program's stderr goes to $E2E_CTL/stderr.
# E2E_KEEP=1 keeps the temporary directory of a failed test.

set -u

E2E_BIN=$(realpath "${1:?usage: $0 <rotavia> <build-dir>}")
E2E_BUILD=$(realpath "${2:-$(dirname "$E2E_BIN")}")
E2E_NAME=$(basename "$0" .sh)
E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/rotavia-$E2E_NAME.XXXXXX")
E2E_WORK=$E2E_ROOT/work
E2E_CTL=$E2E_ROOT/ctl
# A private tmux server per test, its socket inside the test's directory, so
# that tests run side by side and leave nothing behind.
E2E_SOCKET=$E2E_ROOT/tmux.sock
E2E_SESSION=rotavia
E2E_STATUS=
E2E_CASE=      # names the case of a table-driven test in failure messages
E2E_FAILED=0
E2E_TIMEOUT=${E2E_TIMEOUT:-20}
mkdir -p "$E2E_WORK" "$E2E_CTL"

[ -x "$E2E_BIN" ] || { echo "FAIL: $E2E_BIN is not an executable"; exit 1; }
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

# The tmux server itself runs in a UTF-8 locale so that capture-pane gives
# UTF-8 whatever the program's locale is.
cat >"$E2E_CTL/tmux.conf" <<'EOF'
set -g status off
set -g remain-on-exit on
set -g default-terminal xterm-256color
set -g history-limit 0
set -g escape-time 0
set -s extended-keys on
EOF

e2e_tmux() {
  env -u TMUX LC_ALL=C.UTF-8 tmux -S "$E2E_SOCKET" -f "$E2E_CTL/tmux.conf" "$@"
}

e2e_cleanup() {
  e2e_tmux kill-server 2>/dev/null
  if [ "$E2E_FAILED" = 1 ] && [ "${E2E_KEEP:-0}" = 1 ]; then
    echo "kept $E2E_ROOT"
  else
    rm -rf "$E2E_ROOT"
  fi
}
trap e2e_cleanup EXIT

e2e_fail() {
  E2E_FAILED=1
  echo "FAIL: $E2E_NAME: ${E2E_CASE:+$E2E_CASE: }$*"
  if e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null; then
    echo "--- pane ---"
    e2e_tmux capture-pane -p -t "$E2E_SESSION" 2>/dev/null
    echo "------------"
  fi
  if [ -s "$E2E_CTL/stderr" ]; then
    echo "--- stderr ---"
    head -c 4000 "$E2E_CTL/stderr"
    echo "--------------"
  fi
  exit 1
}

# Starts the program in a new session (ending one that is still there).
# Defaults: 80 x 25, TERM=xterm-256color, LANG=C.UTF-8; --env adds or
# overrides variables (--env TERM=xterm, --env NO_COLOR=1, --env LANG=C).
e2e_start() {
  local size=80x25 envs=()
  while [ $# -gt 0 ]; do
    case "$1" in
      --size) size=$2; shift 2 ;;
      --env) envs+=("$2"); shift 2 ;;
      *) e2e_fail "e2e_start: unknown option $1" ;;
    esac
  done
  e2e_tmux kill-session -t "$E2E_SESSION" 2>/dev/null
  rm -f "$E2E_CTL/status" "$E2E_CTL/tty.before" "$E2E_CTL/tty.after" "$E2E_CTL/stderr" \
        "$E2E_CTL/output"
  E2E_STATUS=
  local q_bin q_ctl
  q_bin=$(printf %q "$E2E_BIN")
  q_ctl=$(printf %q "$E2E_CTL")
  # The pane runs a small shell: terminal modes before and after, the exit
  # status once the program has ended. The pane then stays alive, because
  # tmux hides the cursor of a dead pane.
  cat >"$E2E_CTL/run.sh" <<EOF
stty -g > $q_ctl/tty.before 2>/dev/null
$q_bin 2> $q_ctl/stderr
echo \$? > $q_ctl/status.tmp
stty -g > $q_ctl/tty.after 2>/dev/null
mv $q_ctl/status.tmp $q_ctl/status
exec sleep 3600
EOF
  local cmd=(env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u NO_COLOR -u COLUMNS -u LINES
             TERM=xterm-256color LANG=C.UTF-8 "${envs[@]}" sh "$E2E_CTL/run.sh")
  e2e_tmux new-session -d -s "$E2E_SESSION" -x "${size%x*}" -y "${size#*x}" -c "$E2E_WORK" \
    "$(printf '%q ' "${cmd[@]}")" || e2e_fail "tmux could not start a session"
}

e2e_pane() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

# Row N of the pane with its trailing blanks, so columns can be counted.
e2e_row() { e2e_tmux capture-pane -p -N -t "$E2E_SESSION" -S "$(($1 - 1))" -E "$(($1 - 1))"; }

# Characters COL to COL+LEN-1 of row ROW (1-based), counted in characters.
e2e_text_at() {
  local row LC_ALL=C.UTF-8
  row=$(e2e_row "$1")
  printf '%s\n' "${row:$(($2 - 1)):$3}"
}

e2e_wait_for() {
  local text=$1 limit=${2:-$E2E_TIMEOUT} start=$SECONDS
  while ! e2e_pane | grep -qF -- "$text"; do
    [ $((SECONDS - start)) -ge "$limit" ] && e2e_fail "\"$text\" did not appear within ${limit}s"
    sleep 0.05
  done
}

e2e_wait_gone() {
  local text=$1 limit=${2:-$E2E_TIMEOUT} start=$SECONDS
  while e2e_pane | grep -qF -- "$text"; do
    [ $((SECONDS - start)) -ge "$limit" ] && e2e_fail "\"$text\" was still shown after ${limit}s"
    sleep 0.05
  done
}

# Polls until COMMAND succeeds: e2e_wait_until "what" [--seconds N] command args...
e2e_wait_until() {
  local what=$1 limit=$E2E_TIMEOUT start=$SECONDS
  shift
  if [ "${1:-}" = --seconds ]; then limit=$2; shift 2; fi
  until "$@"; do
    [ $((SECONDS - start)) -ge "$limit" ] && e2e_fail "$what: not so within ${limit}s"
    sleep 0.05
  done
}

# True when row N, trailing blanks dropped, is TEXT.
e2e_row_is() { [ "$(e2e_row "$1" | sed 's/ *$//')" = "$2" ]; }

e2e_send() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1"; }

# A field throws away keys typed before it starts, as on the real keyboard,
# so a script that moves from field to field waits for the program to take
# each step: these send keys (or literal text) and wait until the cursor has
# moved.
e2e_cursor_at() { e2e_format '#{cursor_y},#{cursor_x}'; }
e2e_cursor_not_at() { [ "$(e2e_cursor_at)" != "$1" ]; }
e2e_step() {
  local before; before=$(e2e_cursor_at)
  e2e_send "$@"
  e2e_wait_until "the cursor to move after $*" e2e_cursor_not_at "$before"
}
e2e_type_step() {
  local before; before=$(e2e_cursor_at)
  e2e_type "$1"
  e2e_wait_until "the cursor to move after typing $1" e2e_cursor_not_at "$before"
}

e2e_resize() {
  e2e_tmux resize-window -t "$E2E_SESSION" -x "${1%x*}" -y "${1#*x}" || e2e_fail "resize to $1 failed"
}

e2e_format() { e2e_tmux display-message -p -t "$E2E_SESSION" "$1"; }

e2e_running() { [ ! -e "$E2E_CTL/status" ] && [ "$(e2e_format '#{pane_dead}')" = 0 ]; }

# The program's process id: the child of the pane's shell, found in /proc.
e2e_pid() {
  local shell_pid f s pid
  shell_pid=$(e2e_format '#{pane_pid}')
  for f in /proc/[0-9]*/stat; do
    read -r s <"$f" 2>/dev/null || continue
    s=${s##*) }                    # past the command name: state, parent, ...
    set -- $s
    if [ "${2:-}" = "$shell_pid" ]; then
      pid=${f#/proc/}
      echo "${pid%/stat}"
      return 0
    fi
  done
  return 1
}

e2e_wait_exit() {
  local limit=${1:-$E2E_TIMEOUT} start=$SECONDS
  while [ ! -e "$E2E_CTL/status" ]; do
    [ $((SECONDS - start)) -ge "$limit" ] && e2e_fail "the program did not end within ${limit}s"
    sleep 0.05
  done
  E2E_STATUS=$(cat "$E2E_CTL/status")
}

# After the end: the alternate screen is left, the cursor shown (tmux may
# still be reading the program's last bytes, hence the wait), and the
# terminal modes are those from before the start.
e2e_expect_restored() {
  local start=$SECONDS
  while [ "$(e2e_format '#{alternate_on}')" != 0 ]; do
    [ $((SECONDS - start)) -ge 5 ] && e2e_fail "the alternate screen is still on"
    sleep 0.05
  done
  while [ "$(e2e_format '#{cursor_flag}')" != 1 ]; do
    [ $((SECONDS - start)) -ge 5 ] && e2e_fail "the cursor is still hidden"
    sleep 0.05
  done
  [ -s "$E2E_CTL/tty.before" ] || e2e_fail "no terminal modes were recorded at the start"
  cmp -s "$E2E_CTL/tty.before" "$E2E_CTL/tty.after" ||
    e2e_fail "terminal modes differ: before $(cat "$E2E_CTL/tty.before") after $(cat "$E2E_CTL/tty.after" 2>/dev/null)"
}

# Colours and attributes of the cell at ROW, COL (1-based) as
# "fg=N bg=N" plus " bold", " blink", " reverse" where set; a colour the
# program left at the terminal's default is "fg=-" or "bg=-".
# The whole pane cell by cell: every cell's character with its colours and
# attributes, one line per row.
e2e_screen_looks() {
  e2e_tmux capture-pane -e -p -N -t "$E2E_SESSION" | python3 -c '
import re, sys
# capture-pane carries the attributes from one row on to the next.
fg = bg = "-"; bold = blink = rev = 0
for line in sys.stdin.read().split("\n"):
    cells = []
    for token in re.findall(r"\x1b\[([0-9;]*)m|(\x1b[()][0-9AB])|([^\x1b])", line):
        params, charset, ch = token
        if charset:
            continue
        if ch:
            cells.append(f"{ch}{fg},{bg},{bold}{blink}{rev}")
            continue
        p = params.split(";") if params else ["0"]
        i = 0
        while i < len(p):
            v = int(p[i] or 0)
            if v == 0: fg = bg = "-"; bold = blink = rev = 0
            elif v == 1: bold = 1
            elif v == 5: blink = 1
            elif v == 7: rev = 1
            elif v == 22: bold = 0
            elif v == 25: blink = 0
            elif v == 27: rev = 0
            elif 30 <= v <= 37: fg = v - 30
            elif v == 39: fg = "-"
            elif 40 <= v <= 47: bg = v - 40
            elif v == 49: bg = "-"
            elif 90 <= v <= 97: fg = v - 82
            elif 100 <= v <= 107: bg = v - 92
            elif v in (38, 48) and i + 2 < len(p) and p[i + 1] == "5":
                if v == 38: fg = int(p[i + 2])
                else: bg = int(p[i + 2])
                i += 2
            i += 1
    print(" ".join(cells))
'
}

e2e_sgr_at() {
  e2e_tmux capture-pane -e -p -N -t "$E2E_SESSION" -S "$(($1 - 1))" -E "$(($1 - 1))" |
    LC_ALL=C awk -v want="$2" '
    BEGIN { for (i = 128; i < 192; i++) cont = cont sprintf("%c", i); esc = sprintf("%c", 27) }
    function reset() { fg = "-"; bg = "-"; bold = 0; blink = 0; rev = 0 }
    function apply(params,   n, p, i, v) {
      n = split(params, p, ";")
      if (n == 0) { reset(); return }
      for (i = 1; i <= n; i++) {
        v = p[i] + 0
        if (p[i] == "" || v == 0) reset()
        else if (v == 1) bold = 1
        else if (v == 5) blink = 1
        else if (v == 7) rev = 1
        else if (v == 22) bold = 0
        else if (v == 25) blink = 0
        else if (v == 27) rev = 0
        else if (v >= 30 && v <= 37) fg = v - 30
        else if (v == 39) fg = "-"
        else if (v >= 40 && v <= 47) bg = v - 40
        else if (v == 49) bg = "-"
        else if (v >= 90 && v <= 97) fg = v - 90 + 8
        else if (v >= 100 && v <= 107) bg = v - 100 + 8
        else if ((v == 38 || v == 48) && p[i + 1] == 5) {
          if (v == 38) fg = p[i + 2] + 0; else bg = p[i + 2] + 0
          i += 2
        }
      }
    }
    {
      reset(); col = 0; line = $0; len = length(line)
      for (k = 1; k <= len; k++) {
        c = substr(line, k, 1)
        if (c == esc && substr(line, k + 1, 1) == "[") {
          j = k + 2
          while (j <= len && substr(line, j, 1) ~ /[0-9;]/) j++
          if (substr(line, j, 1) == "m") apply(substr(line, k + 2, j - k - 2))
          k = j
          continue
        }
        if (index(cont, c) > 0) continue
        col++
        if (col == want) {
          out = "fg=" fg " bg=" bg
          if (bold) out = out " bold"
          if (blink) out = out " blink"
          if (rev) out = out " reverse"
          print out
          exit
        }
      }
    }'
}

# Bytes the program writes to the terminal from now on.
e2e_output_start() {
  : >"$E2E_CTL/output"
  e2e_tmux pipe-pane -t "$E2E_SESSION" "cat >> $(printf %q "$E2E_CTL/output")"
}
e2e_output_bytes() { wc -c <"$E2E_CTL/output" | tr -d ' '; }
e2e_output() { cat "$E2E_CTL/output"; }

# Waits up to SECONDS for at least N bytes of output.
e2e_wait_output() {
  local n=$1 limit=${2:-$E2E_TIMEOUT} start=$SECONDS
  while [ "$(e2e_output_bytes)" -lt "$n" ]; do
    [ $((SECONDS - start)) -ge "$limit" ] && return 1
    sleep 0.05
  done
}

e2e_expect_eq() {
  [ "$1" = "$2" ] || e2e_fail "${3:-values differ}: expected \"$2\", got \"$1\""
}

e2e_pass() {
  echo "PASS: $E2E_NAME"
  exit 0
}
