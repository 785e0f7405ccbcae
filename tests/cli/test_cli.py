#!/usr/bin/python3
"""The command line over the Example Department: the real rotavia binary and
the Example Department writer, the output read back by a real iCalendar
parser and by Python's csv module, and the data directory compared byte for
byte before and after every command.

    test_cli.py <rotavia> <rtv_example> <example source>
"""

import csv
import datetime
import hashlib
import io
import os
import shutil
import re
import subprocess
import sys
import tempfile
import unittest

import icalendar

ROTAVIA, EXAMPLE, SOURCE = sys.argv[1:4]
DEPT = "Example Department"

# A note with a comma and a semicolon whose description is longer than one
# folded line, and a name with a comma and quotes, added to a copy of the
# Example Department.
NOTE_LINES = ["Swap: Lindqvist, then Farrow;", "keys at the desk; radio 3,", "call 555-0142 before 21:30,",
              "or the supervisor; thanks"]
ODD_NAME = 'Bell, "Oz"'


def read(path):
    with open(path, "rb") as fh:
        return fh.read()


def tree(root):
    """Every file below root with the SHA-256 of its bytes; the reports
    folder, where a PDF goes as from the menu, is no data."""
    out = {}
    for d, _, files in os.walk(root):
        if os.path.relpath(d, root).split(os.sep)[0] == "reports":
            continue
        for f in files:
            p = os.path.join(d, f)
            with open(p, "rb") as fh:
                out[os.path.relpath(p, root)] = hashlib.sha256(fh.read()).hexdigest()
    return out


def source_notes(source):
    """(employee, YYYY-MM-DD) -> the note's lines, from the source."""
    notes, who = {}, None
    for line in read(source).decode("ascii").splitlines():
        fields = [f.strip() for f in line.split("|")]
        if line.startswith("employee"):
            who = fields[0][len("employee"):].strip() + " " + fields[1]
        elif line.startswith("note"):
            m, d, y = fields[0][len("note"):].strip().split("-")
            notes[(who, "%s-%s-%s" % (y, m, d))] = fields[1:]
    return notes


def day_type_events(source):
    """Code -> events per day, from the daytype lines of the source: one per
    period with a gap between them, 1 (all day) for a Day Type without times."""
    events = {}
    for line in read(source).decode("ascii").splitlines():
        if not line.startswith("daytype"):
            continue
        fields = [f.strip() for f in line[len("daytype"):].split("|")]
        periods = fields[2:]
        events[fields[0]] = max(1, len(periods))
    return events


class CliTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="rotavia-cli.")
        cls.plain = os.path.join(cls.tmp.name, "plain")
        cls.odd = os.path.join(cls.tmp.name, "odd")
        cls.out = os.path.join(cls.tmp.name, "out")
        os.mkdir(cls.out)
        subprocess.run([EXAMPLE, cls.plain, SOURCE], check=True, capture_output=True)
        text = read(SOURCE).decode("ascii")
        text = text.replace("employee   Bellamy | Owen", "employee   %s | Owen" % ODD_NAME, 1)
        anchor = "note       01-08-1994 | Mid shift after the last"
        assert anchor in text
        text = text.replace(anchor, "note       12-21-1994 | %s\n%s" % (" | ".join(NOTE_LINES), anchor), 1)
        odd_source = os.path.join(cls.tmp.name, "odd.txt")
        with open(odd_source, "w", encoding="ascii") as fh:
            fh.write(text)
        subprocess.run([EXAMPLE, cls.odd, odd_source], check=True, capture_output=True)
        cls.before = {d: tree(d) for d in (cls.plain, cls.odd)}
        # Fontconfig keeps a few patterns until the program ends: its caches,
        # which a sanitizer build reports as leaks once a PDF was drawn.
        supp = os.path.join(cls.tmp.name, "lsan.supp")
        with open(supp, "w", encoding="ascii") as fh:
            fh.write("leak:libfontconfig.so\n")
        cls.env = dict(os.environ, LSAN_OPTIONS="print_suppressions=0:suppressions=" + supp)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def rotavia(self, *args, data=None, cwd=None):
        cmd = [ROTAVIA] + list(args)
        if data:
            cmd += ["--data", data]
        r = subprocess.run(cmd, capture_output=True, cwd=cwd or self.out, timeout=60, env=self.env)
        for d, files in self.before.items():
            self.assertEqual(tree(d), files, "data changed by %s" % " ".join(args))
        return r

    def export(self, *args, data=None):
        r = self.rotavia(*args, data=data or self.plain)
        self.assertEqual(r.returncode, 0, r.stderr.decode())
        self.assertEqual(r.stderr, b"")
        return r.stdout

    def calendar(self, *args, data=None):
        raw = self.export("export", "ical", "--department", DEPT.lower(), "--year", "1994", *args, data=data)
        for line in raw.split(b"\r\n"):
            self.assertLessEqual(len(line), 75)
        self.assertTrue(raw.endswith(b"END:VCALENDAR\r\n"))
        return raw, list(icalendar.Calendar.from_ical(raw).walk("VEVENT"))

    def grid(self, *args, data=None):
        raw = self.export("export", "csv", "--department", DEPT.upper(), "--year", "1994", *args, data=data)
        return list(csv.reader(io.StringIO(raw.decode("utf-8"), newline="")))

    def test_calendar_of_the_whole_department(self):
        _, events = self.calendar("--all")
        per_code = day_type_events(SOURCE)
        rows = self.grid()
        expected = sum(per_code.get(code, 0) for row in rows[1:] for code in row[1:] if code)
        # A note on a day without a Day Type is an all-day event of its own.
        by_name = {row[0]: dict(zip(rows[0][1:], row[1:])) for row in rows[1:]}
        lone = {k for k in source_notes(SOURCE) if per_code.get(by_name[k[0]][k[1]], 0) == 0}
        self.assertIn(("Eklund Greta", "1994-12-05"), lone)
        noted = {(str(e["SUMMARY"]).split(": ")[0], e.decoded("DTSTART").isoformat()) for e in events
                 if ": Note: " in str(e["SUMMARY"])}
        self.assertEqual(noted, lone)
        self.assertEqual(len(events), expected + len(lone))
        self.assertGreater(expected, 3000)
        uids = [str(e["UID"]) for e in events]
        self.assertEqual(len(set(uids)), len(uids))
        for e in events:
            self.assertEqual(str(e["LOCATION"]), DEPT)
            start, end = e.decoded("DTSTART"), e.decoded("DTEND")
            self.assertLess(start, end)
            # Local times without a zone, or whole days.
            if isinstance(start, datetime.datetime):
                self.assertIsNone(start.tzinfo)
            else:
                self.assertEqual(end - start, datetime.timedelta(days=1))
        # Everybody's calendar names the employee in each summary.
        self.assertTrue(all(": " in str(e["SUMMARY"]) for e in events))

    def test_one_employee_and_stable_uids(self):
        raw1, events = self.calendar("--employee", "castillo  ELENA")
        raw2, again = self.calendar("--employee", "Castillo Elena")
        self.assertEqual(raw1, raw2)
        self.assertEqual([str(e["UID"]) for e in events], [str(e["UID"]) for e in again])
        _, everybody = self.calendar()
        self.assertTrue({str(e["UID"]) for e in events} <= {str(e["UID"]) for e in everybody})

        by_start = {e.decoded("DTSTART"): e for e in events}
        night = by_start[datetime.datetime(1994, 12, 21, 22, 0)]
        self.assertEqual(str(night["SUMMARY"]), "Night Shift")
        self.assertEqual(night.decoded("DTEND"), datetime.datetime(1994, 12, 22, 6, 0))
        # Her vacation in February: all-day events.
        vacation = by_start[datetime.date(1994, 2, 15)]
        self.assertEqual(str(vacation["SUMMARY"]), "Vacation")
        self.assertEqual(vacation.decoded("DTEND"), datetime.date(1994, 2, 16))
        # The note of January 8 on that day's event.
        mid = by_start[datetime.datetime(1994, 1, 8, 11, 0)]
        self.assertEqual(str(mid["DESCRIPTION"]),
                         "Mid shift after the last night, at her own request, so that Sunday and Monday stay free")

    def test_a_note_on_a_blank_day_is_an_all_day_event(self):
        raw, events = self.calendar("--employee", "Eklund Greta")
        lieu = [e for e in events if e.decoded("DTSTART") == datetime.date(1994, 12, 5)]
        self.assertEqual(len(lieu), 1)
        self.assertEqual(lieu[0].decoded("DTEND"), datetime.date(1994, 12, 6))
        self.assertEqual(str(lieu[0]["SUMMARY"]), "Note: Days off in lieu of the overtime worked in November")
        self.assertEqual(str(lieu[0]["DESCRIPTION"]), "Days off in lieu of the overtime worked in November")
        # The other blank days of that week give nothing.
        self.assertEqual([e for e in events if (1994, 12, 6) <= e.decoded("DTSTART").timetuple()[:3] <= (1994, 12, 9)],
                         [])
        # Days outside --from/--to drop it with the rest.
        _, week = self.calendar("--employee", "Eklund Greta", "--from", "12-06", "--to", "12-31")
        self.assertNotIn(datetime.date(1994, 12, 5), [e.decoded("DTSTART") for e in week])
        _, day = self.calendar("--employee", "Eklund Greta", "--from", "12-05", "--to", "12-05")
        self.assertEqual([str(e["SUMMARY"]) for e in day], ["Note: Days off in lieu of the overtime worked in November"])

    def test_split_shift_gives_two_events(self):
        _, events = self.calendar("--employee", "Abernathy Ruth")
        monday = sorted((e.decoded("DTSTART"), e.decoded("DTEND")) for e in events
                        if e.decoded("DTSTART").timetuple()[:3] == (1994, 1, 3))
        self.assertEqual(monday, [(datetime.datetime(1994, 1, 3, 8, 0), datetime.datetime(1994, 1, 3, 12, 0)),
                                  (datetime.datetime(1994, 1, 3, 12, 30), datetime.datetime(1994, 1, 3, 16, 30))])

    def test_note_survives_escaping_and_folding(self):
        raw, events = self.calendar("--employee", "Castillo Elena", data=self.odd)
        night = [e for e in events if e.decoded("DTSTART") == datetime.datetime(1994, 12, 21, 22, 0)]
        self.assertEqual(len(night), 1)
        # The lines ended by hand are one text with blanks between them.
        self.assertEqual(str(night[0]["DESCRIPTION"]), " ".join(NOTE_LINES))
        # Written escaped, and folded onto a continuation line.
        self.assertIn(b"DESCRIPTION:Swap: Lindqvist\\, then Farrow\\; keys at the desk\\; radio 3\\,", raw)
        start = raw.index(b"DESCRIPTION:Swap")
        self.assertTrue(raw[start:].split(b"\r\n")[1].startswith(b" "))

    def test_year_grid(self):
        rows = self.grid()
        self.assertEqual(len(rows), 13)
        self.assertEqual(rows[0][:3], ["Name", "1994-01-01", "1994-01-02"])
        self.assertEqual(rows[0][-1], "1994-12-31")
        for row in rows:
            self.assertEqual(len(row), 366)
        names = [row[0] for row in rows[1:]]
        self.assertEqual(names[0], "Abernathy Ruth")
        self.assertEqual(names[-1], "Lindqvist Tor")
        castillo = rows[names.index("Castillo Elena") + 1]
        dec = {d: castillo[rows[0].index("1994-12-%02d" % d)] for d in (21, 22, 24, 25)}
        self.assertEqual(dec, {21: "N", 22: "N", 24: "M", 25: ""})

        odd = self.grid(data=self.odd)
        self.assertEqual(odd[2][0], ODD_NAME + " Owen")
        self.assertEqual(len(odd[2]), 366)

    def test_worked_minutes_beside_the_grid(self):
        hours_file = os.path.join(self.out, "hours.csv")
        grid_file = os.path.join(self.out, "grid.csv")
        stdout = self.export("export", "csv", "-d", DEPT, "-y", "1994", "--hours", hours_file)
        self.export("export", "csv", "-d", DEPT, "-y", "1994", "--output", grid_file)
        self.assertEqual(read(grid_file), stdout)
        rows = list(csv.reader(io.StringIO(read(hours_file).decode("utf-8"), newline="")))
        self.assertEqual(len(rows), 13)
        castillo = next(r for r in rows if r[0] == "Castillo Elena")
        minutes = {d: int(castillo[rows[0].index("1994-12-%02d" % d)]) for d in (20, 21, 22, 24, 25)}
        # Tuesday's night starts at 22:00; the nights after it add the six
        # hours after midnight; Saturday's mid shift follows Friday's night.
        self.assertEqual(minutes, {20: 120, 21: 480, 22: 480, 24: 360 + 480, 25: 0})

    def test_print_reports(self):
        march = self.export("print", "schedule", "-d", DEPT, "-y", "1994", "--months", "3")
        text = march.decode("utf-8")
        self.assertIn("Example Department --- Schedule for the month of March, 1994.", text)
        self.assertNotIn("April", text)
        self.assertRegex(text, r"\nAbernathy Ruth +O O O O ")
        out = os.path.join(self.out, "march.txt")
        r = self.export("print", "schedule", "-d", DEPT, "-y", "1994", "--months", "3", "--to", "text",
                        "--output", out)
        self.assertEqual(read(out), march)
        self.assertEqual(r.decode(), "Report written to %s.\n" % out)

        posting = self.export("print", "posting", "-d", DEPT, "-y", "1994", "--start", "12-19",
                              "--fields", "hours,wages").decode("utf-8")
        self.assertIn("Example Department Seven day Employee Schedule", posting)
        self.assertIn("12-25-1994", posting)
        statistics = self.export("print", "statistics", "-d", DEPT, "-y", "1994").decode("utf-8")
        self.assertRegex(statistics, r"Night Shift +\d+ +\d+ +\d+")
        register = self.export("print", "register", "-d", DEPT, "-y", "1994", "--fields", "name,phones")
        self.assertIn("Home Phone:(518)555-0142", register.decode("utf-8"))

        pdf = os.path.join(self.out, "march.pdf")
        self.export("print", "schedule", "-d", DEPT, "-y", "1994", "--months", "3", "--to", "pdf",
                    "--output", pdf)
        shown = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, check=True).stdout
        self.assertIn(b"Example Department --- Schedule for the month of March, 1994.", shown)
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, check=True).stdout.decode("utf-8")
        self.assertRegex(info, r"(?m)^Title: +Monthly schedule - Example Department - 1994$")
        self.assertRegex(info, r"(?m)^Creator: +Rotavia$")
        # Without --output a PDF goes to the reports folder, as from the menu.
        line = self.export("print", "statistics", "-d", DEPT, "-y", "1994", "--to", "pdf").decode()
        m = re.fullmatch(r"Report written to (reports/Statistics-Example_Department-\d{8}-\d{6}\.pdf)\.\n", line)
        self.assertTrue(m, line)
        self.assertTrue(os.path.isfile(os.path.join(self.plain, m.group(1))))

    def test_no_page_of_a_report_is_empty_or_a_heading_alone(self):
        """Every report of the Example Department as a PDF, read back page by
        page: none is blank, none shows only the lines the page before began
        with (the register of all twelve fields fills two pages exactly)."""
        def shown(page):
            # pdftotext lays each page out from its leftmost text.
            return [line.strip() for line in page.splitlines() if line.strip()]

        reports = [("schedule", []), ("schedule", ["--months", "1-12"]), ("statistics", []),
                   ("register", []), ("register", ["--fields", "name,address"]),
                   ("posting", ["--start", "12-19", "--fields", "breaks,hours,wages"]),
                   ("posting", ["--start", "01-03"])]
        for report, options in reports:
            with self.subTest(report=report, options=options):
                pdf = os.path.join(self.out, "pages-%s.pdf" % report)
                self.export("print", report, "-d", DEPT, "-y", "1994", "--to", "pdf", "--output", pdf,
                            *options)
                text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                                      check=True).stdout.decode("utf-8")
                pages = [shown(p) for p in text.split("\f")[:-1]]
                self.assertTrue(pages)
                for number, lines in enumerate(pages, 1):
                    self.assertTrue(lines, "page %d is blank" % number)
                    if number > 1:
                        before = pages[number - 2]
                        self.assertNotEqual(lines, before[:len(lines)],
                                            "page %d holds only the top of page %d" % (number, number - 1))
                if report == "register" and not options:
                    self.assertEqual(len(pages), 2)

    def test_errors_are_one_line_and_write_nothing(self):
        target = os.path.join(self.out, "missing.ics")
        cases = [
            (["export", "ical", "--department", "No Such Department", "--year", "1994", "--output", target],
             1, 'rotavia: no department named "No Such Department"'),
            (["export", "ical", "--department", DEPT, "--year", "1995", "--output", target],
             1, 'rotavia: department "Example Department" has no schedules for 1995'),
            (["export", "ical", "--department", DEPT, "--year", "1994", "--employee", "Nobody", "--output", target],
             1, 'rotavia: no employee "Nobody" in "Example Department" 1994'),
            (["export", "ical", "--department", DEPT, "--year", "94", "--output", target],
             2, "rotavia: --year wants a four-digit year, not '94'"),
            (["export", "csv", "--department", DEPT, "--year", "1994", "--output",
              os.path.join(self.plain, "RTV1DIR", "rtv1994.dat")],
             1, None),
            (["export", "csv", "--department", DEPT, "--year", "1994", "--output",
              os.path.join(self.out, "no-such-dir", "grid.csv")],
             1, None),
            (["print", "schedule", "--department", "Nowhere", "--year", "1994", "--output", target],
             1, 'rotavia: no department named "Nowhere"'),
            (["print", "schedule", "--department", DEPT, "--year", "1994", "--months", "13", "--output", target],
             2, "rotavia: --months wants months 1 to 12 such as 3, 1-3,12 or all, not '13'"),
            (["print", "posting", "--department", DEPT, "--year", "1994", "--start", "12-30", "--output", target],
             1, "rotavia: --start: the week from 12-30-1994 would run into the next year"),
            (["print", "schedule", "--department", DEPT, "--year", "1994", "--to", "device", "/tmp/x"],
             2, "rotavia: --to device wants a path below /dev, not '/tmp/x'"),
        ]
        for args, status, line in cases:
            r = self.rotavia(*args, data=self.plain)
            self.assertEqual(r.returncode, status, args)
            self.assertEqual(r.stdout, b"")
            err = r.stderr.decode()
            self.assertEqual(err.count("\n"), 1, err)
            if line:
                self.assertEqual(err.rstrip("\n"), line)
            self.assertFalse(os.path.exists(target))
        # Not even a temporary file is left.
        self.assertEqual([f for f in os.listdir(self.out) if "missing" in f or ".tmp" in f], [])
        r = self.rotavia("export", "csv", "-d", DEPT, "-y", "1994", data=os.path.join(self.out, "none"))
        self.assertEqual((r.returncode, r.stdout), (1, b""))
        self.assertEqual(r.stderr.decode().count("\n"), 1)
        # No registry in the working directory.
        r = self.rotavia("export", "csv", "-d", DEPT, "-y", "1994", cwd=self.out)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr, b"rotavia: no departments here (RTVORG.DAT is missing)\n")
        self.assertFalse(os.path.exists(os.path.join(self.out, "RTVORG.DAT")))

    def test_a_system_error_names_the_systems_reason(self):
        # A data file that is a directory: the error number and the system's word for it.
        broken = os.path.join(self.tmp.name, "broken")
        shutil.copytree(self.plain, broken)
        notes = [f for f in os.listdir(os.path.join(broken, "RTV1DIR")) if f.upper() == "WIN1994.DAT"]
        self.assertEqual(len(notes), 1)
        os.remove(os.path.join(broken, "RTV1DIR", notes[0]))
        os.mkdir(os.path.join(broken, "RTV1DIR", notes[0]))
        r = self.rotavia("export", "csv", "-d", DEPT, "-y", "1994", data=broken)
        self.assertEqual((r.returncode, r.stdout), (1, b""))
        self.assertEqual(r.stderr.decode(),
                         "rotavia: cannot read RTV1DIR\\%s: Is a directory (error 75)\n" % notes[0])
        # A data directory that is none.
        r = self.rotavia("export", "csv", "-d", DEPT, "-y", "1994", data=os.path.join(self.out, "none"))
        self.assertEqual(r.stderr.decode(), "rotavia: cannot use %s as the data directory: "
                         "No such file or directory\n" % os.path.join(self.out, "none"))

    def test_help_version_and_usage(self):
        r = self.rotavia("--help")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertIn(b"export ical", r.stdout)
        self.assertIn(b"print REPORT", r.stdout)
        r = self.rotavia("--version")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertRegex(r.stdout.decode(), r"^rotavia \d+\.\d+\n$")
        for args in (["--frobnicate"], ["frobnicate"], ["export", "xls", "-d", DEPT, "-y", "1994"]):
            r = self.rotavia(*args)
            self.assertEqual(r.returncode, 2, args)
            self.assertEqual(r.stdout, b"")
            self.assertIn(b"Usage: rotavia", r.stderr)

    def test_example_writer_takes_help_and_refuses_options(self):
        with tempfile.TemporaryDirectory() as d:
            r = subprocess.run([EXAMPLE, "--help"], cwd=d, capture_output=True)
            self.assertEqual((r.returncode, r.stderr), (0, b""))
            self.assertIn(b"usage:", r.stdout)
            for args in (["-x"], ["--frobnicate"], ["demo", "--source"]):
                r = subprocess.run([EXAMPLE, *args], cwd=d, capture_output=True)
                self.assertEqual(r.returncode, 2, args)
                self.assertIn(b"usage:", r.stderr)
            # Nothing was written: no directory named after an option.
            self.assertEqual(os.listdir(d), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
