#!/usr/bin/env python3
"""Rotavia side by side with a plain ncursesw grid program, in a pty at 80 x 25.

    bench/measure.py [--build build/release] [--plaingrid PATH] [--runs 5]
                     [--idle-seconds 20] [--skip-idle] [--skip-save]

Prints, as medians of --runs runs, each figure for Rotavia, for the plain grid
program (bench/plaingrid.cpp; built here with c++ if PATH does not exist) and,
where installed, nano, and the ratio to the yardstick:

  - start to first complete frame (the end of the first burst of output that
    shows the first screen's last line);
  - peak resident memory (VmHWM) at the sign-on menu, and in the monthly
    editor over 100 employees;
  - bytes the terminal receives for one Right arrow and one typed code in the
    monthly editor over 100 employees, and processor time per key;
  - system calls in --idle-seconds on the sign-on menu (strace);
  - the monthly editor's F10 over 100 employees: system calls (strace) and
    time, against writing the same bytes to a temporary file, fsync, rename
    and fsync of the directory. Both come after the same pause (50 ms with
    nothing happening): a flush right after another one finds the disk's
    queue and the kernel's threads awake and takes about half as long, so
    the plain save right after the F10 is printed beside, not compared.

Nothing here is a pass or fail; the targets are printed beside the ratios.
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

def full_department_text():
    """100 employees with every day coded, as tests/e2e/test_monthly.sh builds."""
    lines = ["department Example Department", "year 1994",
             "daytype D | Day Shift | 07:00-15:00",
             "daytype E | Evening Shift | 15:00-23:00",
             "daytype N | Night Shift | 22:00-06:00",
             "daytype V | Vacation"]
    rotas = ["DDEENNV", "EENNVDD", "NNVDDEE"]
    for i in range(1, 101):
        lines.append(f"employee Employee{i:03d} | Bench")
        lines.append(f"rota 01-01-1994 | {rotas[i % 3]}")
    return "\n".join(lines) + "\n"


class Rotavia:
    name = "rotavia"
    first_screen = "Press Esc to return to DOS..."

    def __init__(self, build, root):
        build = os.path.abspath(build)
        self.binary = os.path.join(build, "rotavia")
        example = os.path.join(build, "rtv_example")
        self.small = os.path.join(root, "example")
        self.full = os.path.join(root, "full")
        for d in (self.small, self.full):
            os.makedirs(d)
        subprocess.run([example, self.small], check=True, stdout=subprocess.DEVNULL)
        spec = os.path.join(root, "full.txt")
        with open(spec, "w") as f:
            f.write(full_department_text())
        subprocess.run([example, self.full, spec], check=True, stdout=subprocess.DEVNULL)
        # The help files beside the binary are found from any directory.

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
        # The date confirmed as June 15, so the editor opens on a known day.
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

    def open_grid(self, strace_log=None):
        s = self.start(self.full, strace_log)
        s.wait_for("Current DOS Date:")
        s.quiet()
        # Ctrl+End clears the date field; the date typed ends it.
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
    name = "plain grid"
    first_screen = "q quits."

    def __init__(self, binary):
        self.binary = os.path.abspath(binary)

    def start(self, cwd, strace_log=None):
        return Session([self.binary], cwd, strace_log)


class Nano:
    name = "nano"
    first_screen = "Exit"

    def start(self, cwd, strace_log=None):
        return Session(["nano", "--ignorercfiles"], cwd, strace_log)


# ---------------------------------------------------------------------------

def median(values):
    return statistics.median(values) if values else float("nan")


def first_frames(programs, runs):
    """Median milliseconds to the first frame of each (program, directory),
    the programs taking turns so that the machine's ups and downs fall on all."""
    times = [[] for _ in programs]
    for _ in range(runs):
        for i, (program, cwd) in enumerate(programs):
            s = program.start(cwd)
            try:
                s.wait_for(program.first_screen)
                end = s.quiet(0.03)
                times[i].append((end - s.started) * 1000)
            finally:
                s.close()
    return [median(t) for t in times]


def key_figures(s, typed, runs):
    """Median bytes per Right arrow and per typed code, CPU microseconds per arrow."""
    rights, codes, cpu = [], [], []
    for _ in range(runs):
        c0 = s.cpu_ns()
        rights.append(s.key(RIGHT))
        cpu.append((s.cpu_ns() - c0) / 1000)
    for _ in range(runs):
        codes.append(s.key(typed))
    return median(rights), median(codes), median(cpu)


def idle_syscalls(program, cwd, seconds, prepare):
    fd, log = tempfile.mkstemp(prefix="rtv-strace-")
    os.close(fd)
    s = program.start(cwd, log)
    try:
        prepare(s)
        time.sleep(0.2)
        t0 = time.time()
        time.sleep(seconds)
        t1 = time.time()
    finally:
        s.close()
    count, names = calls_between(log, t0, t1)
    return count, names


def plain_save_seconds(directory, size, runs):
    """Temporary file, fsync, rename, fsync of the directory: 8 system calls.
    The rename replaces a file of the same size that an earlier save wrote,
    as the F10's does (freeing the old file's blocks is part of a rename
    over it); the caller removes PLAIN.DAT at the end."""
    data = os.urandom(size)
    target = os.path.join(directory, "PLAIN.DAT")
    if not os.path.exists(target):
        fd = os.open(target, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        os.write(fd, data)
        os.fsync(fd)
        os.close(fd)
    times = []
    for _ in range(runs):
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
        times.append(time.perf_counter() - t0)
    return median(times)


def save_figures(rotavia, runs):
    """F10 after one typed code: time to the main menu, and system calls;
    each F10 is followed at once by a plain save of the same bytes (warm),
    and by another after the pause the F10 had (the one compared)."""
    times, rights, plain, warm = [], [], [], []
    year_file = os.path.join(rotavia.full, "RTV1DIR", "RTV1994.DAT")
    size = os.path.getsize(year_file)
    s = rotavia.open_grid()
    try:
        for _ in range(runs):
            t0 = time.monotonic()
            s.key(RIGHT, 0.03)
            rights.append(s.chunks[-1][0] - t0)
            s.key(b"d")
            mark = len(s.out)
            t0 = time.monotonic()
            s.send(F10)
            t1 = s.wait_for("Main Menu", mark)
            times.append(t1 - t0)
            warm.append(plain_save_seconds(os.path.dirname(year_file), size, 1))
            # Ends with the program quiet for 50 ms, as the typed code did
            # before the F10.
            rotavia.main_menu_to_grid(s)
            plain.append(plain_save_seconds(os.path.dirname(year_file), size, 1))
    finally:
        s.close()
        try:
            os.unlink(os.path.join(os.path.dirname(year_file), "PLAIN.DAT"))
        except FileNotFoundError:
            pass

    fd, log = tempfile.mkstemp(prefix="rtv-strace-")
    os.close(fd)
    s = rotavia.open_grid(log)
    try:
        s.key(b"d")
        time.sleep(0.2)
        mark = len(s.out)
        t0 = time.time()
        s.send(F10)
        s.wait_for("Main Menu", mark)
        s.quiet()
        t1 = time.time()
    finally:
        s.close()
    count, names = calls_between(log, t0, t1)
    return median(times), median(rights), median(plain), median(warm), count, names, size


def build_plaingrid(path):
    if os.path.exists(path):
        return path
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "plaingrid.cpp")
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    subprocess.run(["c++", "-O2", "-o", path, source, "-lncursesw"], check=True)
    return path


def row(label, ours, plain, unit, target, other=None):
    ratio = ours / plain if plain else float("inf")
    line = f"{label:<42}{ours:>9.{2 if unit == 'ms' else 0}f}{plain:>9.{2 if unit == 'ms' else 0}f}"
    line += f"  {ratio:>5.2f}x  {unit:<6}{target}"
    if other:
        line += f"  {other}"
    print(line)


def top(names, n=6):
    return ", ".join(f"{k} {v}" for k, v in sorted(names.items(), key=lambda kv: -kv[1])[:n])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(here, "..", "build", "release"))
    ap.add_argument("--plaingrid", default=None)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--idle-seconds", type=float, default=20)
    ap.add_argument("--skip-idle", action="store_true")
    ap.add_argument("--skip-save", action="store_true")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    plain_path = args.plaingrid or os.path.join(build, "rtv_plaingrid")
    plain = PlainGrid(build_plaingrid(os.path.abspath(plain_path)))

    root = tempfile.mkdtemp(prefix="rtv-bench-", dir=build)
    try:
        rotavia = Rotavia(build, root)
        nano = Nano() if shutil.which("nano") else None
        print(f"{'figure (medians of %d)' % args.runs:<42}{'Rotavia':>9}{'plain':>9}  ratio   unit  target")

        programs = [(rotavia, rotavia.small), (plain, root)] + ([(nano, root)] if nano else [])
        frames = first_frames(programs, args.runs)
        t_rot, t_plain = frames[0], frames[1]
        other = f"nano {frames[2]:.2f} ms" if nano else ""
        row("start to first complete frame", t_rot, t_plain, "ms", "<= 1.10x", other)

        rss = []
        for _ in range(args.runs):
            s = rotavia.start()
            try:
                Rotavia.to_sign_on(s)
                rss.append(s.peak_rss_kb())
            finally:
                s.close()
        plain_rss = []
        nano_rss = []
        for _ in range(args.runs):
            for prog, out in ((plain, plain_rss), (nano, nano_rss)):
                if prog is None:
                    continue
                s = prog.start(root)
                try:
                    s.wait_for(prog.first_screen)
                    s.quiet()
                    out.append(s.peak_rss_kb())
                finally:
                    s.close()
        other = ""
        if nano_rss:
            other = f"nano {median(nano_rss):.0f} kB: {median(rss) / median(nano_rss):.2f}x (<= 1.00x)"
        row("peak RSS at the sign-on menu", median(rss), median(plain_rss), "kB", "", other)

        s = rotavia.open_grid()
        try:
            grid_rss = s.peak_rss_kb()
            r_right, r_code, r_cpu = key_figures(s, b"d", args.runs)
        finally:
            s.close()
        s = plain.start(root)
        try:
            s.wait_for(plain.first_screen)
            s.quiet()
            p_right, p_code, p_cpu = key_figures(s, b"d", args.runs)
            p_rss = s.peak_rss_kb()
        finally:
            s.close()
        row("peak RSS in the grid, 100 employees", grid_rss, p_rss, "kB", "")
        row("bytes per Right arrow", r_right, p_right, "bytes", "<= 1.00x")
        row("bytes per typed code", r_code, p_code, "bytes", "<= 1.20x")
        row("CPU per Right arrow", r_cpu, p_cpu, "us", "")

        if not args.skip_idle and shutil.which("strace"):
            n_rot, names = idle_syscalls(rotavia, rotavia.small, args.idle_seconds, Rotavia.to_sign_on)

            def plain_ready(s):
                s.wait_for(plain.first_screen)
                s.quiet()

            n_plain, _ = idle_syscalls(plain, root, args.idle_seconds, plain_ready)
            print(f"{'system calls idle %gs on the sign-on menu' % args.idle_seconds:<42}"
                  f"{n_rot:>9}{n_plain:>9}  {'':>6}  calls target <= 2  ({top(names)})")

        if not args.skip_save:
            t_save, t_right, t_plain_save, t_warm, calls, names, size = save_figures(
                rotavia, args.runs)
            print(f"{'F10, 100 employees (time to main menu)':<42}{t_save * 1000:>9.2f}"
                  f"{t_plain_save * 1000:>9.2f}  {t_save / t_plain_save:>5.2f}x  ms    <= 1.50x"
                  f"  (a Right arrow's round trip: {t_right * 1000:.2f} ms; plain: "
                  f"temp+fsync+rename+dirsync of {size} bytes after the same pause; "
                  f"at once after the F10: {t_warm * 1000:.2f} ms)")
            print(f"{'F10, 100 employees (system calls)':<42}{calls:>9}{8:>9}  {calls / 8:>5.2f}x"
                  f"  calls        ({top(names)})")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
