#!/usr/bin/env python3
"""Rotavia beside a minimal ncursesw grid program, in a pty at 80 x 25.

    bench/measure.py [--build build/release] [--plaingrid PATH] [--rounds 5]
                     [--keys 50] [--idle-seconds 20] [--skip-idle]

Every figure is taken in rounds, the programs taking turns inside each round
so that the machine's ups and downs fall on all of them; the medians over
the rounds are printed with the ratio to the yardstick:

  - the yardstick for the screens is the plain grid (bench/plaingrid.cpp;
    built here with c++ if PATH does not exist), which on a key changes one
    cell's attribute and moves the cursor, nothing else; nano, as installed
    (with the system's syntax files) and with --ignorercfiles, is printed
    beside where it is installed;
  - start to the first complete frame and its bytes; peak resident memory
    (VmHWM) at the sign-on menu;
  - bytes and processor time per arrow (Right and Left in turn) and bytes
    per typed code, over --keys keys per round, in the monthly editor over
    12 and over 100 employees;
  - the sign-on department picker at 1, 10 and 99 departments: processor
    time of the key that opens it (against the grid's per arrow) and its
    system calls (strace);
  - the monthly editor's F10 over 12 and 100 employees: time against
    writing the same bytes to a temporary file, fsync, rename and fsync of
    the directory after the same pause (50 ms with nothing happening: a
    flush right after another finds the disk awake and takes about half as
    long), and its system calls;
  - export ical and the 12-month schedule as PDF of 12 and 100 employees:
    time and peak memory against cat streaming the same bytes to a file;
  - system calls in --idle-seconds on the sign-on menu.

Nothing here is a pass or fail; the goals are printed beside the ratios.
"""

import argparse
import fcntl
import os
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLS = 25, 80
ENV = {"TERM": "xterm-256color", "LANG": "C.UTF-8"}
# Keys as a terminal in keypad mode sends them.
RIGHT = b"\x1bOC"
F10 = b"\x1b[21~"
ENTER = b"\r"



def calls_between(log, t0, t1):
    """The system calls an strace -ttt log holds between t0 and t1, in all
    and by name; the log is removed."""
    count, names = 0, {}
    with open(log) as f:
        for line in f:
            m = re.match(r"\d+\s+(\d+\.\d+)\s+(\w+)\(", line)
            if m and t0 <= float(m.group(1)) <= t1:
                count += 1
                names[m.group(2)] = names.get(m.group(2), 0) + 1
    os.unlink(log)
    return count, names

class Session:
    """One program in a fresh pty; everything it writes is kept."""

    def __init__(self, argv, cwd, strace_log=None):
        if strace_log:
            argv = ["strace", "-f", "-qq", "-ttt", "-o", strace_log] + argv
        env = {k: v for k, v in os.environ.items()
               if k not in ("LC_ALL", "LC_CTYPE", "NO_COLOR", "COLUMNS", "LINES", "TMUX")}
        env.update(ENV)
        stamp_r, stamp_w = os.pipe()
        pid, fd = os.forkpty()
        if pid == 0:
            try:
                os.close(stamp_r)
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
                os.chdir(cwd)
                os.write(stamp_w, str(time.monotonic_ns()).encode())
                os.close(stamp_w)
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        os.close(stamp_w)
        self.pid, self.fd = pid, fd
        self.out = bytearray()
        self.chunks = []  # (monotonic seconds, end offset in out)
        stamp = b""
        while True:
            b = os.read(stamp_r, 64)
            if not b:
                break
            stamp += b
        os.close(stamp_r)
        self.started = int(stamp) / 1e9 if stamp else time.monotonic()
        self.target_pid = None  # the program itself, when strace runs it

    def program_pid(self):
        """The program's pid (strace's child when it runs under strace)."""
        if self.target_pid:
            return self.target_pid
        pid = self.pid
        try:
            with open(f"/proc/{pid}/comm") as f:
                comm = f.read().strip()
            if comm == "strace":
                with open(f"/proc/{pid}/task/{pid}/children") as f:
                    kids = f.read().split()
                if kids:
                    pid = int(kids[0])
        except OSError:
            pass
        self.target_pid = pid
        return pid

    def _read(self, timeout):
        r, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not r:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            raise EOFError("the program ended")
        self.out += data
        self.chunks.append((time.monotonic(), len(self.out)))
        return True

    def wait_for(self, text, since=0, timeout=10.0):
        """Reads until TEXT shows after offset SINCE; the time of that read."""
        want = text.encode() if isinstance(text, str) else text
        deadline = time.monotonic() + timeout
        while want not in self.out[since:]:
            if time.monotonic() > deadline:
                tail = bytes(self.out[-400:])
                raise TimeoutError(f"{text!r} did not appear; last output {tail!r}")
            self._read(deadline - time.monotonic())
        return self.chunks[-1][0]

    def quiet(self, period=0.05, timeout=10.0):
        """Reads until nothing came for PERIOD; the time of the last read."""
        deadline = time.monotonic() + timeout
        while self._read(period):
            if time.monotonic() > deadline:
                break
        return self.chunks[-1][0] if self.chunks else time.monotonic()

    def send(self, data):
        os.write(self.fd, data)

    def key(self, data, period=0.05):
        """Sends a key and waits until the output is quiet: the bytes it caused."""
        before = len(self.out)
        self.send(data)
        self._read(2.0)
        self.quiet(period)
        return len(self.out) - before

    def cpu_ns(self):
        with open(f"/proc/{self.program_pid()}/schedstat") as f:
            return int(f.read().split()[0])

    def peak_rss_kb(self):
        with open(f"/proc/{self.program_pid()}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def close(self):
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.kill(self.pid, sig)
            except ProcessLookupError:
                break
            deadline = time.monotonic() + 1
            while time.monotonic() < deadline:
                if os.waitpid(self.pid, os.WNOHANG)[0]:
                    os.close(self.fd)
                    return
                time.sleep(0.01)
        os.close(self.fd)


# ---------------------------------------------------------------------------
# The programs and the ways to their screens.

LEFT = b"\x1bOD"


def department_text(employees):
    """EMPLOYEES employees with every day coded, as tests/e2e/test_monthly.sh builds."""
    lines = ["department Example Department", "year 1994",
             "daytype D | Day Shift | 07:00-15:00",
             "daytype E | Evening Shift | 15:00-23:00",
             "daytype N | Night Shift | 22:00-06:00",
             "daytype V | Vacation"]
    rotas = ["DDEENNV", "EENNVDD", "NNVDDEE"]
    for i in range(1, employees + 1):
        lines.append(f"employee Employee{i:03d} | Bench")
        lines.append(f"rota 01-01-1994 | {rotas[i % 3]}")
    return "\n".join(lines) + "\n"


def org_record(n, name):
    """Registry record N as the program writes it."""
    return (f"RTV{n}DIR"[:8].ljust(8) + name[:23].ljust(23)).encode("latin-1") + \
        struct.pack("<H", 0x8002) + b" " * 23


class Rotavia:
    name = "Rotavia"
    first_screen = "Press Esc to return to DOS..."

    def __init__(self, build, root):
        build = os.path.abspath(build)
        self.binary = os.path.join(build, "rotavia")
        self.example = os.path.join(build, "rtv_example")
        self.small = self.make(os.path.join(root, "example"))
        # The monthly editor's data by number of employees.
        self.staff = {n: self.make(os.path.join(root, f"staff{n}"), n) for n in (12, 100)}
        # The picker's data by number of departments: the Example
        # Department and empty ones after it.
        self.departments = {}
        for n in (1, 10, 99):
            d = self.make(os.path.join(root, f"depts{n}"))
            with open(os.path.join(d, "RTVORG.DAT"), "ab") as f:
                for i in range(2, n + 1):
                    f.write(org_record(i, f"Department {i}"))
                    os.makedirs(os.path.join(d, f"RTV{i}DIR"[:8].strip()))
            self.departments[n] = d
        # The help files beside the binary are found from any directory.

    def make(self, directory, employees=None):
        os.makedirs(directory)
        argv = [self.example, directory]
        if employees:
            spec = directory + ".txt"
            with open(spec, "w") as f:
                f.write(department_text(employees))
            argv.append(spec)
        subprocess.run(argv, check=True, stdout=subprocess.DEVNULL)
        return directory

    def start(self, cwd=None, strace_log=None):
        return Session([self.binary], cwd or self.small, strace_log)

    @staticmethod
    def to_sign_on(s):
        s.wait_for("Current DOS Date:")
        mark = len(s.out)
        s.send(ENTER)
        s.wait_for("M - Main Menu.", mark)
        s.quiet()

    @staticmethod
    def sign_on_to_grid(s):
        mark = len(s.out)
        s.send(b"M")
        s.wait_for("for Department...", mark)
        mark = len(s.out)
        s.send(ENTER)
        s.wait_for("Main Menu", mark)
        Rotavia.main_menu_to_grid(s)

    @staticmethod
    def main_menu_to_grid(s):
        s.quiet()
        mark = len(s.out)
        s.send(b"1")
        s.wait_for("September", mark)
        s.quiet()
        mark = len(s.out)
        s.send(ENTER)
        s.wait_for("F6=Options", mark)
        s.quiet()

    def open_grid(self, employees, strace_log=None):
        s = self.start(self.staff[employees], strace_log)
        s.wait_for("Current DOS Date:")
        s.quiet()
        # Ctrl+End clears the date field; the date typed ends it. June 15,
        # so the editor opens on a known day.
        s.send(b"\x1b[1;5F")
        s.quiet()
        mark = len(s.out)
        s.send(b"6/15/2026")
        s.quiet()
        s.send(ENTER)
        s.wait_for("M - Main Menu.", mark)
        s.quiet()
        self.sign_on_to_grid(s)
        return s


class PlainGrid:
    name = "grid"
    first_screen = "q quits."

    def __init__(self, binary, cwd):
        self.binary = os.path.abspath(binary)
        self.cwd = cwd

    def start(self, strace_log=None):
        return Session([self.binary], self.cwd, strace_log)

    def ready(self, s):
        s.wait_for(self.first_screen)
        s.quiet()


class Nano:
    first_screen = "Exit"

    def __init__(self, cwd, text_file, rc_files):
        self.cwd, self.text_file, self.rc_files = cwd, text_file, rc_files
        self.name = "nano" if rc_files else "nano -I"

    def start(self, strace_log=None):
        argv = ["nano"] + ([] if self.rc_files else ["--ignorercfiles"]) + [self.text_file]
        return Session(argv, self.cwd, strace_log)

    def ready(self, s):
        s.wait_for(self.first_screen)
        s.quiet()


# ---------------------------------------------------------------------------

def median(values):
    return statistics.median(values) if values else float("nan")


class Table:
    """The figures, printed as they come: value, yardstick, ratio, goal."""

    def __init__(self):
        print(f"{'figure (medians over the rounds)':<52}{'Rotavia':>10}{'yardstick':>10}"
              f"{'ratio':>8}  {'unit':<6} goal / beside")

    @staticmethod
    def fmt(v, unit):
        if v != v:
            return "-"
        return f"{v:.2f}" if unit in ("ms", "us") and v < 100 else f"{v:.0f}"

    def row(self, label, ours, yard, unit, goal="", beside=""):
        ratio = ours / yard if yard else float("nan")
        rs = f"{ratio:.2f}x" if ratio == ratio else "-"
        print(f"{label:<52}{self.fmt(ours, unit):>10}{self.fmt(yard, unit):>10}{rs:>8}  "
              f"{unit:<6} {goal}{'  ' if goal and beside else ''}{beside}", flush=True)


def others(values, unit, against=None):
    """'nano 5.2 ms (0.9x), ...' for the programs printed beside."""
    parts = []
    for name, v in values:
        part = f"{name} {Table.fmt(v, unit)}"
        if against:
            part += f" ({against / v:.2f}x)" if v else ""
        parts.append(part)
    return ", ".join(parts)


def first_frames(programs, rounds):
    """Per program: median milliseconds to the first frame and its bytes."""
    times = {p.name: [] for p in programs}
    sizes = {p.name: [] for p in programs}
    for _ in range(rounds):
        for p in programs:
            s = p.start()
            try:
                s.wait_for(p.first_screen)
                end = s.quiet(0.03)
                times[p.name].append((end - s.started) * 1000)
                sizes[p.name].append(len(s.out))
            finally:
                s.close()
    return ({k: median(v) for k, v in times.items()}, {k: median(v) for k, v in sizes.items()})


def peak_rss(programs, rounds, ready):
    """Per program: median VmHWM in kB once it is ready (READY(program, session))."""
    rss = {p.name: [] for p in programs}
    for _ in range(rounds):
        for p in programs:
            s = p.start()
            try:
                ready(p, s)
                rss[p.name].append(s.peak_rss_kb())
            finally:
                s.close()
    return {k: median(v) for k, v in rss.items()}


def arrow_round(s, keys):
    """KEYS arrows, Right and Left in turn: (bytes, CPU microseconds) per key."""
    c0, b0 = s.cpu_ns(), len(s.out)
    for i in range(keys):
        s.key(RIGHT if i % 2 == 0 else LEFT, 0.015)
    return (len(s.out) - b0) / keys, (s.cpu_ns() - c0) / 1000 / keys


def code_round(s, keys, code):
    """KEYS typed codes, each followed by a Left back: bytes per code."""
    total = 0
    for _ in range(keys):
        total += s.key(code, 0.015)
        s.key(LEFT, 0.015)
    return total / keys


def key_figures(sessions, rounds, keys):
    """SESSIONS: {name: (session, typed code or None)}; per name the medians
    over the rounds of bytes per arrow, CPU us per arrow, bytes per code,
    and the least CPU us per arrow of any round (the machine's other work
    only ever adds to a round, so the least is the steadier figure)."""
    got = {n: ([], [], []) for n in sessions}
    for _ in range(rounds):
        for n, (s, code) in sessions.items():
            b, c = arrow_round(s, keys)
            got[n][0].append(b)
            got[n][1].append(c)
            if code:
                got[n][2].append(code_round(s, keys, code))
    return {n: tuple(median(v) for v in got[n]) + (min(got[n][1]),) for n in sessions}


def strace_log():
    fd, log = tempfile.mkstemp(prefix="rtv-strace-")
    os.close(fd)
    return log


def picker_figures(rotavia, rounds):
    """Per number of departments: median CPU ms of the key that opens the
    sign-on picker, and its system calls (one run under strace)."""
    cpu = {n: [] for n in rotavia.departments}
    for _ in range(rounds):
        for n, d in rotavia.departments.items():
            s = rotavia.start(d)
            try:
                Rotavia.to_sign_on(s)
                mark, c0 = len(s.out), s.cpu_ns()
                s.send(b"M")
                s.wait_for("for Department...", mark)
                s.quiet(0.03)
                cpu[n].append((s.cpu_ns() - c0) / 1e6)
            finally:
                s.close()
    calls = {}
    for n, d in rotavia.departments.items():
        log = strace_log()
        s = rotavia.start(d, log)
        try:
            Rotavia.to_sign_on(s)
            time.sleep(0.2)
            mark, t0 = len(s.out), time.time()
            s.send(b"M")
            s.wait_for("for Department...", mark)
            s.quiet()
            t1 = time.time()
        finally:
            s.close()
        calls[n] = calls_between(log, t0, t1)
    return {n: median(v) for n, v in cpu.items()}, calls


def plain_save_seconds(directory, size):
    """Temporary file, fsync, rename, fsync of the directory. The rename
    replaces a file of the same size that an earlier save wrote, as the
    F10's does (freeing the old file's blocks is part of a rename over it);
    the caller removes PLAIN.DAT at the end."""
    data = os.urandom(size)
    target = os.path.join(directory, "PLAIN.DAT")
    if not os.path.exists(target):
        fd = os.open(target, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        os.write(fd, data)
        os.fsync(fd)
        os.close(fd)
    t0 = time.perf_counter()
    tmp = target + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    os.write(fd, data)
    os.fsync(fd)
    os.close(fd)
    os.rename(tmp, target)
    dfd = os.open(directory, os.O_RDONLY | os.O_DIRECTORY)
    os.fsync(dfd)
    os.close(dfd)
    return time.perf_counter() - t0


def save_figures(rotavia, rounds):
    """Per number of employees: median F10 time (to the main menu) and the
    plain save's after the same pause, in seconds, and the F10's system
    calls (one run under strace). The sessions take turns in each round."""
    sessions, year_dirs, sizes = {}, {}, {}
    times = {n: [] for n in rotavia.staff}
    plain = {n: [] for n in rotavia.staff}
    try:
        for n in rotavia.staff:
            sessions[n] = rotavia.open_grid(n)
            year_file = os.path.join(rotavia.staff[n], "RTV1DIR", "RTV1994.DAT")
            year_dirs[n], sizes[n] = os.path.dirname(year_file), os.path.getsize(year_file)
        for _ in range(rounds):
            for n, s in sessions.items():
                s.key(b"d")
                mark = len(s.out)
                t0 = time.monotonic()
                s.send(F10)
                times[n].append(s.wait_for("Main Menu", mark) - t0)
                # Ends with the program quiet for 50 ms, as the typed code
                # did before the F10.
                rotavia.main_menu_to_grid(s)
                plain[n].append(plain_save_seconds(year_dirs[n], sizes[n]))
    finally:
        for n, s in sessions.items():
            s.close()
            try:
                os.unlink(os.path.join(year_dirs[n], "PLAIN.DAT"))
            except (FileNotFoundError, KeyError):
                pass
    calls = {}
    for n in rotavia.staff:
        log = strace_log()
        s = rotavia.open_grid(n, log)
        try:
            s.key(b"d")
            time.sleep(0.2)
            mark, t0 = len(s.out), time.time()
            s.send(F10)
            s.wait_for("Main Menu", mark)
            s.quiet()
            t1 = time.time()
        finally:
            s.close()
        calls[n] = calls_between(log, t0, t1)
    return ({n: median(v) for n, v in times.items()}, {n: median(v) for n, v in plain.items()},
            calls, sizes)


def run_measured(argv, cwd, stdout=subprocess.DEVNULL):
    """Wall seconds of one process run to its end, and its peak kB from a
    second run under GNU time, which starts it from a small process (a
    child of this one would count Python's memory from before its exec)."""
    t0 = time.perf_counter()
    subprocess.run(argv, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - t0
    fd, report = tempfile.mkstemp(prefix="rtv-time-")
    os.close(fd)
    if hasattr(stdout, "seek"):
        stdout.seek(0)
        stdout.truncate()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + argv, cwd=cwd, stdout=stdout,
                   stderr=subprocess.DEVNULL, check=True)
    with open(report) as f:
        peak = int(f.read().split()[-1])
    os.unlink(report)
    return wall, peak


def export_figures(rotavia, rounds):
    """Per kind (ical, pdf) and number of employees: median ms and peak kB
    of the command, and of cat writing the same bytes to a file, in turn."""
    kinds = {
        "export ical": lambda out: ["export", "ical", "--all", "--output", out],
        "PDF, 12-month schedule": lambda out: ["print", "schedule", "--months", "1-12",
                                               "--to", "pdf", "--output", out],
    }
    got = {}
    for _ in range(rounds):
        for kind, args in kinds.items():
            for n, d in rotavia.staff.items():
                out = os.path.join(d, "bench.out")
                wall, rss = run_measured([rotavia.binary] + args(out) + [
                    "--department", "Example Department", "--year", "1994"], d)
                with open(os.path.join(d, "bench.copy"), "wb") as copy:
                    cwall, crss = run_measured(["cat", out], d, copy)
                entry = got.setdefault((kind, n), ([], [], [], [], 0))
                for lst, v in zip(entry[:4], (wall * 1000, rss, cwall * 1000, crss)):
                    lst.append(v)
                got[(kind, n)] = entry[:4] + (os.path.getsize(out),)
    return {k: tuple(median(v) for v in e[:4]) + (e[4],) for k, e in got.items()}


def idle_syscalls(program, seconds, prepare):
    log = strace_log()
    s = program.start(strace_log=log)
    try:
        prepare(s)
        time.sleep(0.2)
        t0 = time.time()
        time.sleep(seconds)
        t1 = time.time()
    finally:
        s.close()
    return calls_between(log, t0, t1)


def build_plaingrid(path):
    if os.path.exists(path):
        return path
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "plaingrid.cpp")
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    subprocess.run(["c++", "-O2", "-o", path, source, "-lncursesw"], check=True)
    return path


def top(names, n=6):
    return ", ".join(f"{k} {v}" for k, v in sorted(names.items(), key=lambda kv: -kv[1])[:n])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(here, "..", "build", "release"))
    ap.add_argument("--plaingrid", default=None)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--keys", type=int, default=50)
    ap.add_argument("--idle-seconds", type=float, default=20)
    ap.add_argument("--skip-idle", action="store_true")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    root = tempfile.mkdtemp(prefix="rtv-bench-", dir=build)
    try:
        rotavia = Rotavia(build, root)
        grid = PlainGrid(build_plaingrid(os.path.abspath(
            args.plaingrid or os.path.join(build, "rtv_plaingrid"))), root)
        text = os.path.join(root, "text.txt")
        with open(text, "w") as f:
            for i in range(200):
                f.write(f"int line_{i} = {i}; /* a line of C for the syntax files */\n")
        nanos = [Nano(root, text, True), Nano(root, text, False)] if shutil.which("nano") else []
        t = Table()

        # Start-up: the title screen, and the sign-on menu's memory.
        class Title:
            name, first_screen = rotavia.name, rotavia.first_screen

            @staticmethod
            def start(strace_log=None):
                return rotavia.start(None, strace_log)

            @staticmethod
            def ready(s):
                Rotavia.to_sign_on(s)

        programs = [Title, grid] + nanos
        times, sizes = first_frames(programs, args.rounds)
        beside = [(n.name, times[n.name]) for n in nanos]
        t.row("start to first complete frame", times[Title.name], times[grid.name], "ms",
              "", others(beside, "ms", times[Title.name]))
        t.row("first frame (title screen)", sizes[Title.name], sizes[grid.name], "bytes",
              "<= 2 KB", others([(n.name, sizes[n.name]) for n in nanos], "bytes"))
        rss = peak_rss(programs, args.rounds, lambda p, s: p.ready(s))
        t.row("peak RSS at the sign-on menu", rss[Title.name], rss[grid.name], "kB",
              "<= 0.95x", others([(n.name, rss[n.name]) for n in nanos], "kB", rss[Title.name]))

        # Keys, the sessions taking turns in every round.
        sessions = {}
        try:
            for n in rotavia.staff:
                sessions[f"Rotavia {n}"] = (rotavia.open_grid(n), b"d")
            s = grid.start()
            grid.ready(s)
            sessions[grid.name] = (s, b"d")
            for nano in nanos:
                s = nano.start()
                nano.ready(s)
                sessions[nano.name] = (s, None)
            figures = key_figures(sessions, args.rounds, args.keys)
            rss_grid = {n: s.peak_rss_kb() for n, (s, _) in sessions.items()}
        finally:
            for s, _ in sessions.values():
                s.close()
        g = figures[grid.name]
        nano_beside = lambda i, unit: others([(n.name, figures[n.name][i]) for n in nanos], unit)
        for n in rotavia.staff:
            r = figures[f"Rotavia {n}"]
            t.row(f"bytes per arrow, {n} employees", r[0], g[0], "bytes", "<= 85",
                  nano_beside(0, "bytes"))
            t.row(f"bytes per typed code, {n} employees", r[2], g[2], "bytes", "<= 95")
            least = f"least of a round {r[3]:.2f} vs {g[3]:.2f} us ({r[3] / g[3]:.2f}x)"
            t.row(f"CPU per arrow, {n} employees ({args.keys} keys a round)", r[1], g[1], "us",
                  "<= 0.70x", least + "; " + nano_beside(1, "us"))
            t.row(f"peak RSS in the grid, {n} employees", rss_grid[f"Rotavia {n}"],
                  rss_grid[grid.name], "kB")

        # The sign-on picker, against the grid's work for one arrow.
        cpu, calls = picker_figures(rotavia, args.rounds)
        for n in rotavia.departments:
            count, names = calls[n]
            t.row(f"picker, {n} department{'s' if n > 1 else ''} (CPU of the key)", cpu[n], g[1] / 1000, "ms",
                  "<= 0.15 ms", f"{count} system calls (<= 15): {top(names, 8)}")

        # F10 against the plain save of the same bytes after the same pause.
        f10, plain, calls, size = save_figures(rotavia, args.rounds)
        for n in rotavia.staff:
            count, names = calls[n]
            t.row(f"F10, {n} employees (time to the main menu)", f10[n] * 1000, plain[n] * 1000,
                  "ms", "<= 1.15x", f"plain: temp+fsync+rename+dirsync of {size[n]} bytes")
            t.row(f"F10, {n} employees (system calls)", count, 8, "calls", "<= 12",
                  f"plain: 8 file calls; {top(names, 8)}")

        # The exports against cat streaming the same bytes.
        for (kind, n), (ms, kb, cms, ckb, size) in export_figures(rotavia, args.rounds).items():
            t.row(f"{kind}, {n} employees (time)", ms, cms, "ms",
                  "<= 40 ms" if n == 100 else "", f"cat of the same {size} bytes")
            t.row(f"{kind}, {n} employees (peak memory)", kb, ckb, "kB",
                  "<= 4 MB" if kind == "export ical" and n == 100 else "")

        if not args.skip_idle and shutil.which("strace"):
            n_rot, names = idle_syscalls(Title, args.idle_seconds, Title.ready)
            n_grid, _ = idle_syscalls(grid, args.idle_seconds, grid.ready)
            t.row(f"system calls idle {args.idle_seconds:g}s on the sign-on menu", n_rot, n_grid,
                  "calls", "<= 2", top(names))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
