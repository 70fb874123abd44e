#!/usr/bin/python3
"""Reference minima for the precise mode end to end, computed with astropy.

Reads the fixture catalogue data/reference/minima_catalogue.dat and, for
every night of NIGHTS below, writes what `kelvarix --precise --epochs hjd
night DATE --min-alt MIN_ALT` must list there:

    data/reference/minima_nights.csv  one row a night: the site (conf.dat's
                                      latitude, longitude, elevation), the
                                      date, astropy's sunset and sunrise
    data/reference/minima.csv         one row a minimum between them with
                                      the star at or above MIN_ALT: its UT
                                      and the star's refracted altitude

tests/precise_e2e/ runs the real program on them. Run once, offline (no
IERS download), with Debian's astropy (python3-astropy), hence
/usr/bin/python3:

    scripts/reference/make_minima_reference.py

How, so that only the physics is shared with the program, not its code:
  * A minimum's catalogue time is epoch + cycle x period in the star's time
    system (the catalogue's "## epochs:" lines; stars before the first one
    are HJD, as --epochs hjd reads them). Its UT is the instant its light
    reaches the geocentre, by astropy's Time.light_travel_time iterated on
    that instant: HJD taken as heliocentric UTC, BJD_TDB as barycentric TDB,
    JD already geocentric UT. The UT is astropy's own UTC.
  * UT1 - UTC = 0 and no polar motion, as in the program (the setup of
    make_reference.py, which this script imports).
  * Altitudes: astropy's AltAz of the ICRS place at that UT, refracted with
    the program's atmosphere (pressure from the elevation, 10 C, dry air,
    0.55 um); sunset and sunrise: the Sun's centre at -0.8333 deg geometric,
    the set before local mean midnight and the rise after it (astropy roots,
    bisected to 0.01 s).
  * Nights lie in 1980..2026, where UTC is defined and the leap seconds are
    known, and away from the days of a leap second.
  * A minimum within MARGIN_MINUTES of sunset or sunrise, or within
    MARGIN_DEGREES of MIN_ALT, would leave the expected list to a rounding:
    the script refuses such a catalogue instead of writing it.
"""

import math
import os
import sys

import astropy
import erfa
from astropy import units as u
from astropy.coordinates import SkyCoord
from astropy.time import Time

from astropy_sky import GEOCENTRE, SUNRISE_ALT
from make_reference import altaz_frame, location, sun_events  # also: no polar motion

HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCE = os.path.join(HERE, "..", "..", "data", "reference")
CATALOGUE = os.path.join(REFERENCE, "minima_catalogue.dat")

MIN_ALT = 10.0          # --min-alt of the test's runs, degrees
MARGIN_MINUTES = 2.0    # no minimum this close to sunset or sunrise
MARGIN_DEGREES = 0.05   # nor this close to MIN_ALT

NIGHTS = [  # site, latitude, longitude (east), elevation (m), evening date
    ("ondrejov", 49.9103, 14.7810, 528.0, "1986-02-14"),
    ("ondrejov", 49.9103, 14.7810, 528.0, "2024-09-05"),
    ("la_silla", -29.2567, -70.7300, 2400.0, "1994-05-10"),
    ("la_silla", -29.2567, -70.7300, 2400.0, "2019-11-22"),
    ("siding_spring", -31.2733, 149.0617, 1165.0, "2001-07-18"),
    ("siding_spring", -31.2733, 149.0617, 1165.0, "2025-03-05"),
    ("mauna_kea", 19.8207, -155.4681, 4205.0, "2008-10-27"),
    ("mauna_kea", 19.8207, -155.4681, 4205.0, "2026-04-15"),
    ("tromso", 69.6492, 18.9553, 100.0, "1989-01-28"),
    ("tromso", 69.6492, 18.9553, 100.0, "2013-11-02"),
]

SYSTEMS = {"JD": "jd", "HJD": "hjd", "BJD_TDB": "bjd_tdb"}


def read_catalogue(path, first_system="hjd"):
    """[(name, ra_deg, de_deg, epoch_jd, period, system)] of the fixture."""
    stars, system = [], first_system
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if line.startswith("#"):  # a heading, a comment or an epochs declaration
                rest = line[2:].strip() if line.startswith("##") else ""
                if rest.startswith("epochs:"):
                    system = SYSTEMS[rest[len("epochs:"):].strip()]
                continue
            two_words = not (words[1][0].isdigit() or words[1][0] in "+-.")
            name = " ".join(words[:2]) if two_words else words[0]
            ra_h, de, epoch, period = (float(x) for x in words[1 + two_words:5 + two_words])
            stars.append((name, ra_h * 15.0, de, 2400000.0 + epoch, period, system))
    return stars


def utc(jd):
    t = Time(jd, format="jd", scale="utc")
    t.delta_ut1_utc = 0.0
    return t


def arrival_ut(t_cat, system, ra, de):
    """UT (UTC) JD at which the light of catalogue time t_cat reaches the geocentre."""
    if system == "jd":
        return t_cat
    star = SkyCoord(ra * u.deg, de * u.deg, frame="icrs")
    if system == "hjd":
        t, kind = Time(t_cat, format="jd", scale="utc"), "heliocentric"
    else:
        t, kind = Time(t_cat, format="jd", scale="tdb"), "barycentric"
    geo = t
    for _ in range(4):  # the light time changes by 1e-4 s per second
        geo = t - geo.light_travel_time(star, kind, location=GEOCENTRE)
    return float(geo.utc.jd1 + geo.utc.jd2)


def altitude(lat, lon, elev, jd_ut, ra, de):
    t = utc(jd_ut)
    frame = altaz_frame(t, location(lat, lon, elev), elev, True)
    return float(SkyCoord(ra * u.deg, de * u.deg, frame="icrs").transform_to(frame).alt.deg)


def date_jd(date):
    y, m, d = (int(x) for x in date.split("-"))
    a, b = erfa.cal2jd(y, m, d)
    return float(a + b)


def no_leap_second_near(jd):
    """True when TAI - UTC is the same from 2 days before jd to 2 days after."""
    def dat(x):
        iy, im, id_, fd = erfa.jd2cal(x, 0.0)
        return float(erfa.dat(iy, im, id_, fd))
    return dat(jd - 2) == dat(jd + 2)


def night_minima(site, lat, lon, elev, date, stars):
    """The night's row and its minima rows; refuses minima too near a limit."""
    midnight = date_jd(date) + 1.0 - lon / 360.0  # local mean midnight
    if not no_leap_second_near(midnight):
        raise SystemExit(f"{site} {date}: a leap second falls within two days")
    rise, set_ = sun_events(lat, lon, elev, midnight, SUNRISE_ALT)
    if math.isnan(rise) or math.isnan(set_):
        raise SystemExit(f"{site} {date}: the Sun does not set and rise")
    night = dict(site=site, lat=lat, lon=lon, elev=elev, date=date, min_alt=MIN_ALT,
                 sunset=set_, sunrise=rise)
    rows = []
    margin = MARGIN_MINUTES / 1440.0
    for name, ra, de, epoch, period, system in stars:
        # Half cycles whose catalogue time lies within a day of the night.
        first = math.floor((set_ - 1.0 - epoch) / period * 2.0)
        last = math.ceil((rise + 1.0 - epoch) / period * 2.0)
        for half in range(first, last + 1):
            ut = arrival_ut(epoch + half / 2.0 * period, system, ra, de)
            if ut < set_ - margin or ut > rise + margin:
                continue
            if abs(ut - set_) <= margin or abs(ut - rise) <= margin:
                raise SystemExit(f"{site} {date} {name}: minimum at {ut} next to sunset or sunrise")
            alt = altitude(lat, lon, elev, ut, ra, de)
            if abs(alt - MIN_ALT) <= MARGIN_DEGREES:
                raise SystemExit(f"{site} {date} {name}: altitude {alt} next to {MIN_ALT}")
            if alt < MIN_ALT:
                continue
            rows.append(dict(site=site, date=date, star=name, system=system,
                             kind="secondary" if half % 2 else "primary", ut=ut, alt=alt))
    return night, sorted(rows, key=lambda r: r["ut"])


def header(kind):
    return [
        f"# {kind}: reference values from astropy {astropy.__version__} "
        f"(pyerfa {erfa.__version__}, ERFA {erfa.version.erfa_version}),",
        "# made by scripts/reference/make_minima_reference.py from minima_catalogue.dat,",
        "# what `kelvarix --precise --epochs hjd night DATE --min-alt MIN_ALT` must list:",
        "# UT = UTC with UT1 - UTC = 0, no polar motion; ut = JD (UTC) of the light's",
        "# arrival at the geocentre, alt = refracted altitude (deg), sunset/sunrise =",
        "# the Sun's centre at -0.8333 deg geometric.",
    ]


def write(path, kind, rows, columns):
    with open(path, "w") as out:
        out.write("\n".join(header(kind)) + "\n")
        out.write(",".join(columns) + "\n")
        for r in rows:
            out.write(",".join(r[c] if isinstance(r[c], str) else repr(float(r[c]))
                               for c in columns) + "\n")


def main():
    stars = read_catalogue(CATALOGUE)
    nights, minima = [], []
    for site, lat, lon, elev, date in NIGHTS:
        night, rows = night_minima(site, lat, lon, elev, date, stars)
        nights.append(night)
        minima.extend(rows)
        print(f"{site} {date}: {len(rows)} minima", file=sys.stderr)
    write(os.path.join(REFERENCE, "minima_nights.csv"), "nights of minima.csv", nights,
          ["site", "lat", "lon", "elev", "date", "min_alt", "sunset", "sunrise"])
    write(os.path.join(REFERENCE, "minima.csv"), "minima seen at the Earth", minima,
          ["site", "date", "star", "system", "kind", "ut", "alt"])


if __name__ == "__main__":
    main()
