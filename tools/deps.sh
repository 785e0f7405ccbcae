#!/usr/bin/env bash
# Checks that the Debian packages the build needs are present. As root it
# installs what is missing; otherwise it names the exact command and stops.
set -euo pipefail
# The report destinations need the cairo and CUPS headers to build and the
# fonts at run time; their tests run a private cupsd, ask it for a job's
# options with ipptool and read PDFs back with pdftotext. The command line's
# tests read its exports back with Python's iCalendar parser and csv module. lld links the release build with the
# start-up code side by side; strace counts an idle menu's system calls.
# The key decoder and the program's own terminfo reader are tested against
# the terminal descriptions users have, ncurses-term's among them (putty,
# st, konsole, gnome, alacritty ...), and the reader against ncurses'
# libtinfo (libncurses-dev); the program itself needs neither to build.
need=(cmake ninja-build g++ lld clang libclang-rt-14-dev libgtest-dev libgmock-dev
      libbenchmark-dev libncurses-dev ncurses-term tmux strace
      libcairo2-dev libcups2-dev fontconfig fonts-dejavu-core cups cups-ipp-utils poppler-utils
      python3 python3-icalendar)
case "${1:-}" in
  run) need=(cmake ninja-build g++ lld libcairo2-dev libcups2-dev fontconfig
             fonts-dejavu-core) ;;
  # bench/measure.py drives the program in a pty and counts system calls
  # with strace (above: tests/e2e/test_idle.sh counts them too);
  # bench/startup_order.py runs it under valgrind's callgrind; nano is a
  # yardstick beside the plain grid; GNU time gives the exports' peak memory.
  bench) need+=(python3 valgrind nano time) ;;
esac
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing missing packages: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "Rotavia needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
