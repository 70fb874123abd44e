#!/usr/bin/env python3
"""Reads the CSV, JSON and iCalendar outputs with Python's csv and json
modules and the icalendar package, readers written apart from ours, and
checks that all three carry the same minima at the same instants.

Usage: check_exports.py REPORTS_TESTS
REPORTS_TESTS is the reports_tests program; its test ExportFiles.* writes
the sample outputs into a temporary folder named by KELVARIX_EXPORT_DIR.
Exit status: 0 when everything agrees, 1 on a mismatch, 77 (skipped) when
the icalendar package is missing.
"""
import csv
import json
import os
import subprocess
import sys
import tempfile
from datetime import datetime, timedelta, timezone

try:
    import icalendar
except ImportError:
    print("icalendar is not installed (python3-icalendar): skipped")
    sys.exit(77)

J2000 = datetime(2000, 1, 1, 12, tzinfo=timezone.utc)  # JD 2451545.0


def from_jd(jd):
    return J2000 + timedelta(days=jd - 2451545.0)


def from_iso(text):
    return datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=timezone.utc)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main(program):
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, KELVARIX_EXPORT_DIR=folder)
        run = subprocess.run([program, "--gtest_filter=ExportFiles.*"], env=env,
                             capture_output=True, text=True)
        check(run.returncode == 0, "the sample was not written:\n" + run.stdout + run.stderr)
        with open(os.path.join(folder, "minima.csv"), encoding="utf-8", newline="") as f:
            rows = list(csv.DictReader(f, strict=True))
        with open(os.path.join(folder, "minima.json"), encoding="utf-8") as f:
            document = json.load(f)
        with open(os.path.join(folder, "minima.ics"), "rb") as f:
            raw = f.read()

    for line in raw.split(b"\r\n"):
        check(len(line) <= 75, f"iCalendar line over 75 octets: {line!r}")
        line.decode("utf-8")  # raises on a character cut in two
    events = icalendar.Calendar.from_ical(raw).walk("VEVENT")
    minima = document["minima"]
    check(len(rows) == len(minima) == len(events) > 0,
          f"{len(rows)} CSV rows, {len(minima)} JSON minima, {len(events)} events")
    check(document["meta"]["what"] in ("night", "search"), "meta.what")

    uids = set()
    for row, item, event in zip(rows, minima, events):
        name = row["star"]
        check(item["star"] == name and item["kind"] == row["kind"] and item["type"] == row["type"],
              f"{name}: CSV and JSON differ")
        check(str(event["SUMMARY"]) == f"{name} {row['kind']} minimum", f"{name}: SUMMARY")
        at = from_iso(row["time_utc"])
        check(item["time_utc"] == row["time_utc"], f"{name}: time_utc")
        # The JD with 5 decimals is within 0.5 s of the instant, and the
        # instant within 0.5 s of its rounded text.
        check(abs(from_jd(float(row["jd"])) - at) <= timedelta(seconds=1), f"{name}: jd and time_utc")
        check(event["DTSTAMP"].dt == at, f"{name}: DTSTAMP")
        start = from_iso(row["start_utc"]) if row["start_utc"] else at
        check(event["DTSTART"].dt == start, f"{name}: DTSTART")
        end = from_iso(row["end_utc"]) if row["end_utc"] else at
        if end > start:
            check(event["DTEND"].dt == end, f"{name}: DTEND")
        else:
            check("DTEND" not in event, f"{name}: DTEND of an instant")
        description = str(event["DESCRIPTION"])
        check(description.startswith(f"Minimum: {row['time_utc']} (JD {row['jd']})\nType: "),
              f"{name}: DESCRIPTION {description!r}")
        uid = str(event["UID"])
        check(uid.endswith("@kelvarix") and uid not in uids, f"{name}: UID {uid}")
        uids.add(uid)
        # A missing value is an empty CSV field and a JSON null; a present
        # one is the same number in both.
        pairs = [
            ("jd", item["jd"]), ("start_jd", item["start"]["jd"]), ("end_jd", item["end"]["jd"]),
            ("alt_start", item["start"]["star_alt"]), ("alt_min", item["minimum"]["star_alt"]),
            ("alt_end", item["end"]["star_alt"]), ("airmass_start", item["start"]["airmass"]),
            ("airmass_min", item["minimum"]["airmass"]), ("airmass_end", item["end"]["airmass"]),
            ("sun_alt", item["sun_alt"]), ("moon_alt", item["moon_alt"]),
            ("moon_illumination", item["moon_illumination"]), ("moon_distance", item["moon_distance"]),
        ]
        for column, value in pairs:
            if row[column] == "":
                check(value is None, f"{name}: {column} empty in CSV, {value} in JSON")
            else:
                check(value == float(row[column]), f"{name}: {column} {row[column]} in CSV, {value} in JSON")
    print(f"{len(rows)} minima agree in CSV, JSON and iCalendar")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    try:
        main(sys.argv[1])
    except AssertionError as error:
        print("check_exports:", error, file=sys.stderr)
        sys.exit(1)
