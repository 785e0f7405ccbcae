#!/usr/bin/env python3
"""Writes bench/startup.order: the functions Rotavia runs from its start to
the sign-on menu, then those it adds on the way into the monthly editor over
100 employees, for the lean link to place side by side.

    bench/startup_order.py [--build build/release] [--out bench/startup.order]

Why: the kernel maps a program's code in blocks of 64 kB around each page it
touches. Spread over the whole binary, the few hundred functions of the start
touch nearly every block; placed together they fill about four.

Runs the program under valgrind's callgrind in a pty (as measure.py does) and
lists the mangled names it saw in the program's own object. Needs valgrind.
A stale list costs nothing but memory: names that are gone are skipped by the
linker, new functions land wherever they fall. Run it again after large
changes to the start-up path, with the build the list is for.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402


class UnderCallgrind(measure.Rotavia):
    def __init__(self, build, root, work):
        super().__init__(build, root)
        self.work = work
        self.runs = 0

    def start(self, cwd=None, strace_log=None):
        self.runs += 1
        self.profile = os.path.join(self.work, f"callgrind.{self.runs}")
        argv = ["valgrind", "--tool=callgrind", "--demangle=no",
                f"--log-file={self.profile}.log", f"--callgrind-out-file={self.profile}",
                self.binary]
        return measure.Session(argv, cwd or self.small)


def dump(s, profile):
    """Has callgrind write what it saw so far; the name of that file."""
    s.quiet(0.3)
    subprocess.run(["callgrind_control", "--dump", str(s.program_pid())], check=True,
                   stdout=subprocess.DEVNULL)
    dumped = profile + ".1"
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if os.path.exists(dumped) and os.path.getsize(dumped) > 0:
            time.sleep(0.5)  # the file is written in one go; let it end
            return dumped
        time.sleep(0.1)
    raise TimeoutError("callgrind wrote no profile")


def functions_of(profile, binary):
    """Mangled names of the functions callgrind saw run in BINARY."""
    objects, names = {}, {}

    def name(table, text):
        m = re.match(r"\((\d+)\)(?: (.*))?$", text)
        if not m:
            return text
        if m.group(2):
            table[m.group(1)] = m.group(2)
        return table.get(m.group(1))

    seen, current = set(), None
    with open(profile) as f:
        for line in f:
            line = line.rstrip("\n")
            key, _, value = line.partition("=")
            if key == "ob":
                current = name(objects, value)
            elif key == "cob":
                name(objects, value)
            elif key == "fn":
                fn = name(names, value)
                if current and os.path.basename(current) == os.path.basename(binary):
                    seen.add(fn)
            elif key == "cfn":
                name(names, value)
    # Addresses without a symbol, and callgrind's own entry, name nothing.
    return {n for n in seen if n and not n.startswith("0x") and not n.startswith("(")}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(here, "..", "build", "release"))
    ap.add_argument("--out", default=os.path.join(here, "startup.order"))
    args = ap.parse_args()
    for tool in ("valgrind", "callgrind_control"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed (Debian package valgrind)")
    build = os.path.abspath(args.build)
    root = tempfile.mkdtemp(prefix="rtv-order-", dir=build)
    try:
        work = os.path.join(root, "profiles")
        os.makedirs(work)
        rotavia = UnderCallgrind(build, root, work)

        s = rotavia.start()
        try:
            measure.Rotavia.to_sign_on(s)
            sign_on = functions_of(dump(s, rotavia.profile), rotavia.binary)
        finally:
            s.close()

        s = rotavia.open_grid(100)
        try:
            grid = functions_of(dump(s, rotavia.profile), rotavia.binary) - sign_on
        finally:
            s.close()
    finally:
        shutil.rmtree(root, ignore_errors=True)

    with open(args.out, "w") as f:
        f.write("# Written by bench/startup_order.py: the functions of the start to the\n"
                "# sign-on menu, then those the monthly editor adds. The lean link\n"
                "# places them in this order ahead of all other code.\n")
        f.write("# start to the sign-on menu\n")
        f.writelines(n + "\n" for n in sorted(sign_on))
        f.write("# on to the monthly editor\n")
        f.writelines(n + "\n" for n in sorted(grid))
    print(f"{args.out}: {len(sign_on)} functions to the sign-on menu, {len(grid)} more to the editor")


if __name__ == "__main__":
    sys.exit(main())
