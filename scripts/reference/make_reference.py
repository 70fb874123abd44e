#!/usr/bin/python3
"""Reference values for precise, computed with astropy.

Writes the CSV tables of data/reference/ that tests/precise compares
the C++ functions with. Run from anywhere; offline (no IERS download):

    scripts/reference/make_reference.py            # the test tables
    scripts/reference/make_reference.py --random 200 --seed 1 --out DIR
                                                   # random nights, for
                                                   # measuring accuracy

Debian's astropy (python3-astropy) is used, hence /usr/bin/python3.

How astropy is driven, so that the comparison isolates the models:
  * UT is UTC with UT1 - UTC = 0, and polar motion is 0 (astropy's polar
    motion lookup is replaced by zeros), as in precise.
  * Every instant is handed to astropy on the TT scale, TT = UT + Delta T,
    with Delta T the model of precise/time_scales.h (TAI - UTC from
    ERFA's table + 32.184 s for 1972..2026, the Espenak-Meeus polynomials,
    joined as documented there, elsewhere), and with delta_ut1_utc set so
    that astropy's UT1 equals that UT. Inside the leap-second era this is
    plain UTC with delta_ut1_utc = 0; outside it (1900, 2100), where UTC is
    undefined, astropy gets the same TT and UT1 as the C++ code.
  * Solar-system positions: astropy's 'builtin' ephemeris (erfa epv00 and
    moon98), apparent places via get_body (light time, then astropy's GCRS:
    deflection and aberration).
  * Refraction: AltAz with pressure 1013.25 * exp(-h / 8434.5) hPa, 10 C,
    relative humidity 0, wavelength 0.55 um.
Root finding (rise and set, phases) is done here, on astropy's altitudes
and longitudes, with the definitions of precise/rise_set.h and
moon_phase.h: sampling every 10 min (phases: 6 h) and bisection to 0.01 s.
The offline setup, those definitions' constants and the root finding are
in astropy_sky.py, shared with measure_accuracy.py.
"""

import argparse
import math
import os
import sys

import numpy as np

import astropy
import astropy.coordinates.builtin_frames.intermediate_rotation_transforms as _irt
import astropy.coordinates.erfa_astrom as _erfa_astrom
import erfa
from astropy import units as u
from astropy.coordinates import AltAz, EarthLocation, SkyCoord, TETE, get_body
from astropy.time import Time

from astropy_sky import (DAY, GEOCENTRE, LEAP_END, LEAP_START, SUNRISE_ALT, bisect, crossings,
                         espenak_meeus, moon_limb_altitude, moon_sun_elongation)


def _no_polar_motion(time):
    zero = np.zeros(np.shape(time.jd1))
    return zero, zero


_erfa_astrom.get_polar_motion = _no_polar_motion
_irt.get_polar_motion = _no_polar_motion

# ---------------------------------------------------------------- Delta T


def _year(jd):
    return 2000.0 + (jd - 2451544.5) / 365.25


def _table(jd):
    iy, im, id_, fd = erfa.jd2cal(jd, 0.0)
    return float(erfa.dat(iy, im, id_, fd)) + 32.184


def delta_t(jd_ut):
    """TT - UT in seconds, as precise/time_scales.h defines it."""
    if LEAP_START <= jd_ut < LEAP_END:
        return _table(jd_ut)
    y = _year(jd_ut)
    if jd_ut < LEAP_START:
        y0, y_free = _year(LEAP_START), 1961.0
        shift = _table(LEAP_START) - espenak_meeus(y0)
    else:
        y0, y_free = _year(LEAP_END), 2050.0
        shift = _table(LEAP_END - 1.0) - espenak_meeus(y0)
    w = (y - y_free) / (y0 - y_free)
    return espenak_meeus(y) + (shift * w if w > 0 else 0.0)


def at_ut(jd_ut):
    """astropy Time (TT scale) of UT instant(s), UT1 = that UT."""
    jd_ut = np.atleast_1d(np.asarray(jd_ut, dtype=float))
    whole = np.floor(jd_ut) + 0.5
    frac = jd_ut - whole
    dt = np.array([delta_t(j) for j in jd_ut]) / DAY
    t = Time(whole, frac + dt, format="jd", scale="tt")
    utc = t.utc
    t.delta_ut1_utc = ((whole - utc.jd1) + (frac - utc.jd2)) * DAY
    return t


def to_ut(t):
    """UT instant(s) of astropy Time(s), inverting at_ut."""
    tt = t.tt
    jd1, jd2 = np.atleast_1d(tt.jd1), np.atleast_1d(tt.jd2)
    out = []
    for a, b in zip(jd1, jd2):
        ut = a + b
        for _ in range(6):
            ut = (a - delta_t(ut) / DAY) + b
        out.append(ut)
    return np.array(out)


# ---------------------------------------------------------------- quantities


def pressure_hpa(elev):
    return 1013.25 * math.exp(-elev / 8434.5)


def location(lat, lon, elev):
    return EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, elev * u.m)


def altaz_frame(t, loc, elev, refracted):
    kw = dict(obstime=t, location=loc)
    if refracted:
        kw.update(pressure=pressure_hpa(elev) * u.hPa, temperature=10 * u.deg_C,
                  relative_humidity=0.0, obswl=0.55 * u.micron)
    return AltAz(**kw)


def observed_ut(t_cat, system, ra, de):
    """Geocentric UT at which the light of catalogue time t_cat arrives."""
    if system == "jd":
        return t_cat
    star = SkyCoord(ra * u.deg, de * u.deg, frame="icrs")
    if system == "hjd":
        t = at_ut(t_cat)  # heliocentric UTC taken as UT
        kind = "heliocentric"
    else:
        t = Time(t_cat, format="jd", scale="tdb")
        kind = "barycentric"
    geo = t
    for _ in range(4):
        geo = t - geo.light_travel_time(star, kind, location=GEOCENTRE)
    return float(to_ut(geo)[0])


def star_altaz(lat, lon, elev, jd_ut, ra, de):
    t = at_ut(jd_ut)
    loc = location(lat, lon, elev)
    aa = SkyCoord(ra * u.deg, de * u.deg, frame="icrs").transform_to(
        altaz_frame(t, loc, elev, True))
    return float(aa.alt.deg[0]), float(aa.az.deg[0])


def body_altitudes(body, jd_ut, lat, lon, elev, refracted):
    """Topocentric altitude (deg) and distance (km) of 'sun' or 'moon'."""
    t = at_ut(jd_ut)
    loc = location(lat, lon, elev)
    aa = get_body(body, t, loc).transform_to(altaz_frame(t, loc, elev, refracted))
    return aa.alt.deg, aa.az.deg, aa.distance.to(u.km).value


def sun_moon_row(lat, lon, elev, jd_ut, star_ra, star_de):
    row = dict(lat=lat, lon=lon, elev=elev, jd_ut=jd_ut)
    for body in ("sun", "moon"):
        alt, az, _ = body_altitudes(body, jd_ut, lat, lon, elev, True)
        alt_geo, _, _ = body_altitudes(body, jd_ut, lat, lon, elev, False)
        row[f"{body}_alt"], row[f"{body}_az"] = alt[0], az[0]
        row[f"{body}_alt_geo"] = alt_geo[0]
    t = at_ut(jd_ut)
    sun = get_body("sun", t)
    moon = get_body("moon", t)
    for name, c in (("sun", sun), ("moon", moon)):
        tete = c.transform_to(TETE(obstime=t))
        row[f"{name}_ra"] = tete.ra.deg[0]
        row[f"{name}_dec"] = tete.dec.deg[0]
        row[f"{name}_dist_km"] = c.distance.to(u.km).value[0]
    psi = sun.separation(moon).rad[0]
    rs, rm = sun.distance.to(u.km).value[0], moon.distance.to(u.km).value[0]
    phase = math.atan2(rs * math.sin(psi), rm - rs * math.cos(psi))  # Meeus 48.3
    row["illuminated"] = (1 + math.cos(phase)) / 2
    row["elongation"] = math.degrees(psi)
    row["star_ra"], row["star_de"] = star_ra, star_de
    star = SkyCoord(star_ra * u.deg, star_de * u.deg, frame="icrs")
    row["moon_star"] = moon.separation(star).deg[0]
    return row


# ---------------------------------------------------------------- roots


def _crossings(f, a, b, step):
    """[(t, rising)] where f changes sign in [a, b], sampled at `step`."""
    _, roots, rising = crossings(lambda ts, _: f(ts), [a], b - a, step)
    return [(float(r), bool(up)) for r, up in zip(roots, rising)]


def sun_events(lat, lon, elev, jd_night, altitude):
    def f(ts):
        alt, _, _ = body_altitudes("sun", ts, lat, lon, elev, False)
        return alt - altitude
    set_, rise = math.nan, math.nan
    for t, rising in _crossings(f, jd_night - 1, jd_night + 1, 10 / 1440):
        if not rising and jd_night - 1 < t <= jd_night:
            set_ = t
        if rising and t > jd_night and math.isnan(rise):
            rise = t
    return rise, set_


def moon_events(lat, lon, elev, jd_night):
    def f(ts):
        alt, _, dist = body_altitudes("moon", ts, lat, lon, elev, False)
        return moon_limb_altitude(alt, dist)
    rise, set_ = math.nan, math.nan
    for t, rising in _crossings(f, jd_night - 0.5, jd_night + 0.5, 10 / 1440):
        if rising and (math.isnan(rise) or abs(t - jd_night) < abs(rise - jd_night)):
            rise = t
        if not rising and (math.isnan(set_) or abs(t - jd_night) < abs(set_ - jd_night)):
            set_ = t
    return rise, set_


def longitude_difference(ts):
    return moon_sun_elongation(at_ut(ts))


def phases_around(jd):
    """(last new Moon <= jd, its full Moon, next new Moon > jd), UT."""
    def new(ts):  # -180..180 around 0
        return np.mod(longitude_difference(ts) + 180.0, 360.0) - 180.0

    def full(ts):
        return longitude_difference(ts) - 180.0
    a, b = jd - 32, jd + 32
    n = int((b - a) / 0.25)
    ts = a + (b - a) * np.arange(n + 1) / n
    d = longitude_difference(ts)
    news, fulls = [], []
    for i in range(n):
        if d[i] > 270 and d[i + 1] < 90:
            news.append(float(bisect(new, [ts[i]], [ts[i + 1]], [new(np.array([ts[i]]))[0]])[0]))
        if d[i] < 180 <= d[i + 1]:
            fulls.append(float(bisect(full, [ts[i]], [ts[i + 1]], [d[i] - 180])[0]))
    last = max(x for x in news if x <= jd)
    nxt = min(x for x in news if x > jd)
    full_moon = [x for x in fulls if last < x < nxt][0]
    return last, full_moon, nxt


# ---------------------------------------------------------------- tables

SITES = [  # name, lat, lon, elev
    ("oulu", 65.0, 25.47, 15.0),
    ("antarctic_peninsula", -60.0, -45.0, 10.0),
    ("cape_town", -33.93, 18.42, 40.0),
    ("mauna_kea", 19.82, -155.47, 4205.0),
    ("fiji", -16.8, 179.9, 50.0),
    ("aleutians", 52.0, -179.8, 20.0),
    ("tatras", 49.2, 20.2, 1778.0),
    ("la_silla", -29.26, -70.73, 2400.0),
]

STARS = [  # ra, de (ICRS, deg)
    (279.2347, 38.7837),   # Vega
    (101.2872, -16.7161),  # Sirius
    (47.0422, 40.9556),    # Algol
    (213.9153, 19.1824),   # Arcturus
    (95.9880, -52.6957),   # Canopus
    (283.0, -70.0),
    (10.0, 85.0),
    (180.0, 0.0),
]

NIGHT_DATES = [  # civil dates: JD of 0h UT
    2415385.5,   # 1900-12-31
    2433282.5,   # 1950-01-01
    2447892.5,   # 1990-01-01  (+ half-year offsets below)
    2451726.5,   # 2000-06-30
    2460858.5,   # 2025-07-01
    2461041.5,   # 2026-01-01
    2488069.5,   # 2100-01-01
]


def local_midnight(date_jd, lon):
    """UT of local mean midnight ending the civil date date_jd (0h UT)."""
    return date_jd + 1.0 - lon / 360.0


def header(kind):
    return [
        f"# {kind}: reference values from astropy {astropy.__version__} "
        f"(pyerfa {erfa.__version__}, ERFA {erfa.version.erfa_version}),",
        "# made by scripts/reference/make_reference.py: UT = UTC with UT1 - UTC = 0,",
        "# no polar motion, TT from the Delta T of precise/time_scales.h.",
    ]


def write(path, kind, rows, columns):
    with open(path, "w") as out:
        out.write("\n".join(header(kind)) + "\n")
        out.write(",".join(columns) + "\n")
        for r in rows:
            out.write(",".join(_fmt(r[c]) for c in columns) + "\n")


def _fmt(v):
    if isinstance(v, str):
        return v
    v = float(v)
    if math.isnan(v):
        return "nan"
    return repr(v)


def light_time_cases(rng, count):
    if rng is None:
        cases = []
        jds = [2442800.3, 2446000.7, 2449000.1, 2452500.9, 2455300.5, 2458000.2, 2460700.6]
        for i, jd in enumerate(jds):
            ra, de = STARS[i % len(STARS)]
            for system in ("jd", "hjd", "bjd_tdb"):
                cases.append((system, jd + 0.137 * i, ra, de))
        # TT-scale eras (Delta T from the polynomials): 1900 and 2100.
        for jd in (2415200.25, 2416900.75, 2487900.5, 2488300.0):
            for k, system in enumerate(("hjd", "bjd_tdb")):
                ra, de = STARS[(int(jd) + k) % len(STARS)]
                cases.append((system, jd, ra, de))
        return cases
    cases = []
    for _ in range(count):
        system = ("hjd", "bjd_tdb")[rng.integers(2)]
        jd = rng.uniform(2415020.5, 2488069.5)  # 1900..2100
        ra, de = rng.uniform(0, 360), math.degrees(math.asin(rng.uniform(-1, 1)))
        cases.append((system, jd, ra, de))
    return cases


def nights(rng, count):
    """(lat, lon, elev, jd_night) of the test table or of random nights."""
    if rng is None:
        out = []
        for i, (_, lat, lon, elev) in enumerate(SITES):
            for k, date in enumerate(NIGHT_DATES):
                if (i + k) % 2:
                    continue
                shift = 182.0 * ((i + k) % 4 == 0)  # both seasons
                out.append((lat, lon, elev, local_midnight(date + shift, lon)))
        return out
    out = []
    for _ in range(count):
        lat = math.degrees(math.asin(rng.uniform(math.sin(math.radians(-65)),
                                                 math.sin(math.radians(65)))))
        lon = rng.uniform(-180, 180)
        elev = rng.uniform(0, 3000)
        date = math.floor(rng.uniform(2415020.5, 2488069.5)) + 0.5  # 1900..2100
        out.append((lat, lon, elev, local_midnight(date, lon)))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                  "..", "..", "data", "reference"))
    ap.add_argument("--random", type=int, default=0, help="random nights instead of the test table")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = np.random.default_rng(args.seed) if args.random else None
    os.makedirs(args.out, exist_ok=True)

    rows = []
    for system, t, ra, de in light_time_cases(rng, args.random):
        rows.append(dict(system=system, t=t, ra=ra, de=de, ut=observed_ut(t, system, ra, de)))
    write(os.path.join(args.out, "light_time.csv"), "light time of minima", rows,
          ["system", "t", "ra", "de", "ut"])
    print("light_time", len(rows), file=sys.stderr)

    night_list = nights(rng, args.random)
    star_rows, sm_rows, rs_rows, phase_rows = [], [], [], []
    local = rng if rng is not None else np.random.default_rng(12345)
    for n, (lat, lon, elev, jd_night) in enumerate(night_list):
        # Star altitudes: stars and instants of the night above 5 deg.
        picked = 0
        for attempt in range(40):
            if rng is None:
                ra, de = STARS[(n + attempt) % len(STARS)]
            else:
                ra, de = local.uniform(0, 360), math.degrees(math.asin(local.uniform(-1, 1)))
            jd = jd_night + local.uniform(-0.5, 0.5)
            alt, az = star_altaz(lat, lon, elev, jd, ra, de)
            if alt < 5:
                continue
            star_rows.append(dict(lat=lat, lon=lon, elev=elev, jd_night=jd_night, jd_ut=jd,
                                  ra=ra, de=de, alt=alt, az=az))
            picked += 1
            if picked == (2 if rng is None else 1):
                break
        # Sun and Moon at an instant of the night.
        ra, de = STARS[n % len(STARS)]
        sm_rows.append(sun_moon_row(lat, lon, elev, jd_night + local.uniform(-0.3, 0.3), ra, de))
        # Rising and setting.
        altitudes = [SUNRISE_ALT] if rng is not None else [SUNRISE_ALT, (-6.0, -12.0, -18.0)[n % 3]]
        for h in altitudes:
            rise, set_ = sun_events(lat, lon, elev, jd_night, h)
            rs_rows.append(dict(body="sun", lat=lat, lon=lon, elev=elev, jd_night=jd_night,
                                altitude=h, rise=rise, set=set_))
        rise, set_ = moon_events(lat, lon, elev, jd_night)
        rs_rows.append(dict(body="moon", lat=lat, lon=lon, elev=elev, jd_night=jd_night,
                            altitude=math.nan, rise=rise, set=set_))
        # Phases of the lunation around the night.
        last, full, nxt = phases_around(jd_night)
        phase_rows.append(dict(jd=jd_night, last_new=last, full=full, next_new=nxt))
        print(f"night {n + 1}/{len(night_list)}", file=sys.stderr)

    if rng is None:
        # Nights where the Sun or the Moon has no event: twilight all night
        # at 65 N in June, the Moon circumpolar at 65 N near the 2025 major
        # lunar standstill.
        for lat, lon, elev, date, h in ((65.0, 25.47, 15.0, 2460847.5, -12.0),
                                        (-60.0, -45.0, 10.0, 2460847.5, SUNRISE_ALT),
                                        (65.0, 25.47, 15.0, 2460847.5, SUNRISE_ALT)):
            jd_night = local_midnight(date, lon)
            rise, set_ = sun_events(lat, lon, elev, jd_night, h)
            rs_rows.append(dict(body="sun", lat=lat, lon=lon, elev=elev, jd_night=jd_night,
                                altitude=h, rise=rise, set=set_))
        for date in (2460698.5, 2460699.5, 2460712.5):
            jd_night = local_midnight(date, 25.47)
            rise, set_ = moon_events(65.0, 25.47, 15.0, jd_night)
            rs_rows.append(dict(body="moon", lat=65.0, lon=25.47, elev=15.0, jd_night=jd_night,
                                altitude=math.nan, rise=rise, set=set_))

    write(os.path.join(args.out, "star_altitude.csv"), "apparent star altitudes", star_rows,
          ["lat", "lon", "elev", "jd_night", "jd_ut", "ra", "de", "alt", "az"])
    write(os.path.join(args.out, "sun_moon.csv"), "Sun and Moon positions", sm_rows,
          ["lat", "lon", "elev", "jd_ut", "sun_alt", "sun_alt_geo", "sun_az", "moon_alt",
           "moon_alt_geo", "moon_az", "sun_ra", "sun_dec", "sun_dist_km", "moon_ra", "moon_dec",
           "moon_dist_km", "illuminated", "elongation", "star_ra", "star_de", "moon_star"])
    write(os.path.join(args.out, "rise_set.csv"), "rising, setting and twilight", rs_rows,
          ["body", "lat", "lon", "elev", "jd_night", "altitude", "rise", "set"])
    write(os.path.join(args.out, "moon_phase.csv"), "new and full Moon", phase_rows,
          ["jd", "last_new", "full", "next_new"])


if __name__ == "__main__":
    main()
