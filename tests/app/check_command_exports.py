#!/usr/bin/env python3
"""The real program's night list and star search as CSV, JSON and iCalendar,
read back with Python's csv and json modules and python3-icalendar: the same
number of minima as the text report, at the same instants.

  check_command_exports.py KELVARIX

Exit 0 when all agree, 1 on a mismatch, 77 (skipped) without icalendar."""
import csv, datetime, io, json, os, subprocess, sys, tempfile

try:
    import icalendar
except ImportError:
    print("python3-icalendar is not installed")
    sys.exit(77)

CONF = "49\n20\n300\n12\n0\n"
CATALOGUE = ("## epochs fixture\n#EA\n"
             "RZ Cas      2.8124   69.634  58000.123 1.19525 0.1 the comma, \"quoted\"\n"
             "δ Lib      15.01619  -8.5189 58997.35  2.3273  0.12\n"
             "V1143 Cygni 19.9     54.9    59002.55  7.64\n"
             "U Cep       1.0436   81.883  59000.123 2.493   0.2\n")


def run(binary, cwd, *args):
    r = subprocess.run([binary, *args], cwd=cwd, capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        sys.exit(f"{' '.join(args)}: status {r.returncode}: {r.stderr}")
    return r.stdout


def jd_of(dt):
    return dt.timestamp() / 86400.0 + 2440587.5


def check(what, text_jds, csv_text, json_text, ics_text):
    rows = list(csv.DictReader(io.StringIO(csv_text, newline="")))
    doc = json.loads(json_text)
    events = [c for c in icalendar.Calendar.from_ical(ics_text).walk("VEVENT")]
    counts = (len(text_jds), len(rows), len(doc["minima"]), len(events))
    if len(set(counts)) != 1 or counts[0] == 0:
        sys.exit(f"{what}: text, CSV, JSON and iCalendar hold {counts} minima")
    for t, row, m, ev in zip(text_jds, rows, doc["minima"], events):
        if abs(float(row["jd"]) - t) > 1e-5 or abs(m["jd"] - t) > 1e-5:
            sys.exit(f"{what}: JD {t} of the text is {row['jd']} in CSV, {m['jd']} in JSON")
        stamp = ev.decoded("DTSTAMP")
        if abs(jd_of(stamp) - t) * 86400 > 1:
            sys.exit(f"{what}: the event at {stamp} is not the minimum at JD {t}")
        start, end = ev.decoded("DTSTART"), ev.decoded("DTEND") if "DTEND" in ev else None
        if not (jd_of(start) <= t + 1e-5 and (end is None or jd_of(end) >= t - 1e-5)):
            sys.exit(f"{what}: the event {start} .. {end} does not span the minimum at JD {t}")
        if row["star"] not in str(ev.get("SUMMARY")):
            sys.exit(f"{what}: summary {ev.get('SUMMARY')} does not name {row['star']}")


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as wd:
        open(os.path.join(wd, "conf.dat"), "w").write(CONF)
        open(os.path.join(wd, "katalog.dat"), "w", encoding="utf-8").write(CATALOGUE)
        for extra in ([], ["--precise", "--epochs", "hjd"]):
            night = [*extra, "night", "1.6.2020", "--min-alt", "0"]
            text = run(binary, wd, *night)
            jds = [float(line.split()[-6]) for line in text.splitlines() if line.endswith((" P", " S"))]
            check(" ".join(night), jds, run(binary, wd, *night, "--format", "csv"),
                  run(binary, wd, *night, "--format", "json"), run(binary, wd, *night, "--format", "ics"))

            search = [*extra, "search", "RZ Cas", "--from", "1.6.2020", "--count", "5"]
            text = run(binary, wd, *search)
            jds = [float(line.split()[0]) for line in text.splitlines() if "Sun:" in line]
            run(binary, wd, *search, "--format", "ics", "-o", "out/rz.ics")
            check(" ".join(search), jds, run(binary, wd, *search, "--format", "csv"),
                  run(binary, wd, *search, "--format", "json"),
                  open(os.path.join(wd, "out/rz.ics"), "rb").read())
    print("exports agree with the text reports")


main()
