#!/usr/bin/python3
"""Measure the accuracy of kelvarix's two modes against astropy.

Runs the built program (non-interactive commands `info` and `night`) on
random nights and sites, in its default mode and with --precise, computes
the same quantities with astropy, and writes a markdown table of the
errors (median / 95th percentile / maximum of the absolute error):

    scripts/reference/measure_accuracy.py                 # 150 nights, seed 20240601
    scripts/reference/measure_accuracy.py --nights 40 --seed 7 --out /tmp/t.md

Debian's astropy (python3-astropy) is used, hence /usr/bin/python3. Offline:
no IERS download; UT1 - UTC is taken as 0.

Why it is built this way:
  * The program is only run, never linked: the numbers are what a user sees,
    including the rounding of the printed values (JD to 5 decimals = 0.86 s,
    altitudes to 0.01 deg, clock times to 0.01 min, the age to 0.01 day).
  * Time scales. Inside 1972..2026 UT is UTC with UT1 - UTC = 0 and astropy
    gets the instant as UTC. Outside that range (Sun, Moon and phases for
    1900..2100) UTC does not exist: the printed UT is taken as UT1 and
    astropy gets TT = UT1 + Delta T, Delta T from the Espenak & Meeus
    polynomials (NASA), with delta_ut1_utc set so that astropy's UT1 equals
    that UT. A Delta T wrong by a minute moves the Moon by ~30 arcsec, i.e.
    a rise or set by ~2 s, far below the errors measured.
  * Minima are measured only for 1975..2025 where UTC is defined, since the
    light-time epochs (HJD in UTC, BJD in TDB) need a real UTC.
  * Roots (rise, set, phases) are found here by sampling and bisection on
    astropy's own altitudes and longitudes, vectorised over all nights
    (astropy_sky.py, which make_reference.py shares, with the offline
    setup). The run takes a few minutes, most of it the ~2200 program runs
    that read the precise mode's altitudes finer than printed (see
    unrounded_altitude).
  * The binary is copied first, so that a rebuild during the run cannot mix
    two builds in one table.
"""

import argparse
import concurrent.futures
import hashlib
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time as _time

import numpy as np

import astropy
import erfa
from astropy import units as u
from astropy.coordinates import AltAz, EarthLocation, SkyCoord, get_body
from astropy.time import Time

from astropy_sky import (DAY, GEOCENTRE, LEAP_END, LEAP_START, SUNRISE_ALT, bisect, crossings,
                         espenak_meeus, moon_limb_altitude, moon_sun_elongation)

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_PROGRAM = os.path.join(HERE, "..", "..", "build", "app", "kelvarix")

# ---------------------------------------------------------------- time


def delta_t(jd_ut):
    """TT - UT in seconds, per element: leap-second table inside 1972..2026."""
    jd_ut = np.atleast_1d(np.asarray(jd_ut, dtype=float))
    out = np.empty_like(jd_ut)
    inside = (jd_ut >= LEAP_START) & (jd_ut < LEAP_END)
    if inside.any():
        iy, im, id_, fd = erfa.jd2cal(jd_ut[inside], 0.0)
        out[inside] = erfa.dat(iy, im, id_, fd) + 32.184
    for i in np.nonzero(~inside)[0]:
        out[i] = espenak_meeus(2000.0 + (jd_ut[i] - 2451544.5) / 365.25)
    return out


def at_ut(jd_ut):
    """astropy Time (TT scale) of UT instant(s), with astropy's UT1 = that UT.

    Inside 1972..2026 this is UTC with UT1 - UTC = 0 exactly (delta_ut1_utc
    comes out as 0 to rounding); outside, see the module docstring."""
    jd_ut = np.atleast_1d(np.asarray(jd_ut, dtype=float))
    whole = np.floor(jd_ut) + 0.5
    frac = jd_ut - whole
    t = Time(whole, frac + delta_t(jd_ut) / DAY, format="jd", scale="tt")
    utc = t.utc
    t.delta_ut1_utc = ((whole - utc.jd1) + (frac - utc.jd2)) * DAY
    return t


def utc_time(jd_utc):
    """astropy Time on the UTC scale with UT1 - UTC = 0 (1972..2026 only)."""
    jd_utc = np.atleast_1d(np.asarray(jd_utc, dtype=float))
    t = Time(jd_utc, format="jd", scale="utc")
    t.delta_ut1_utc = np.zeros(jd_utc.shape)
    return t


def calendar_jd(d, m, y):
    """JD of 0 h of a Gregorian date."""
    a, b = erfa.cal2jd(y, m, d)
    return float(a + b)


def ut_date(jd):
    y, m, d, _ = erfa.jd2cal(jd, 0.0)
    return int(d), int(m), int(y)

# ---------------------------------------------------------------- astropy places


def pressure_hpa(elev):
    return 1013.25 * np.exp(-np.asarray(elev) / 8434.5)


def locations(lat, lon, elev):
    return EarthLocation.from_geodetic(np.asarray(lon) * u.deg, np.asarray(lat) * u.deg,
                                       np.asarray(elev) * u.m)


def body_altitude(body, jd_ut, lat, lon, elev):
    """Geometric (unrefracted) topocentric altitude (deg) and distance (km)."""
    t = at_ut(jd_ut)
    loc = locations(lat, lon, elev)
    aa = get_body(body, t, loc).transform_to(AltAz(obstime=t, location=loc))
    return aa.alt.deg, aa.distance.to(u.km).value


def star_altitude(jd_ut, ra_deg, de_deg, lat, lon, elev, refracted, utc):
    t = utc_time(jd_ut) if utc else at_ut(jd_ut)
    loc = locations(lat, lon, elev)
    kw = dict(obstime=t, location=loc)
    if refracted:
        # The program's conditions: pressure from the elevation, 10 C, dry,
        # visual wavelength (astropy's default of 1 micron would refract less).
        kw.update(pressure=pressure_hpa(elev) * u.hPa, temperature=10 * u.deg_C,
                  relative_humidity=0.0, obswl=0.55 * u.micron)
    star = SkyCoord(np.asarray(ra_deg) * u.deg, np.asarray(de_deg) * u.deg, frame="icrs")
    return star.transform_to(AltAz(**kw)).alt.deg

# ---------------------------------------------------------------- roots


def sun_events(nights):
    """Astropy's set before local mean midnight and rise after it (UT JD)."""
    lat, lon, elev = nights["lat"], nights["lon"], nights["elev"]
    mid = nights["midnight"]

    def g(ts, i):
        return body_altitude("sun", ts, lat[i], lon[i], elev[i])[0] - SUNRISE_ALT
    night, roots, rising = crossings(g, mid - 1.0, 2.0, 20 / 1440)
    k = len(mid)
    sets, rises = np.full(k, np.nan), np.full(k, np.nan)
    for i, t, r in zip(night, roots, rising):
        if not r and mid[i] - 1 < t <= mid[i] and not (t < sets[i]):
            sets[i] = t  # the last set before midnight
        if r and t > mid[i] and not (t > rises[i]):
            rises[i] = t  # the first rise after it
    return sets, rises


def moon_events(nights):
    """Astropy's Moon rises and sets within 0.75 day of local mean midnight.

    The upper limb touches the horizon with 34' of refraction: the geometric
    topocentric altitude of the centre is -34' - semidiameter."""
    lat, lon, elev = nights["lat"], nights["lon"], nights["elev"]
    mid = nights["midnight"]

    def g(ts, i):
        alt, dist = body_altitude("moon", ts, lat[i], lon[i], elev[i])
        return moon_limb_altitude(alt, dist)
    night, roots, rising = crossings(g, mid - 0.75, 1.5, 10 / 1440)
    rises = [[] for _ in mid]
    sets = [[] for _ in mid]
    for i, t, r in zip(night, roots, rising):
        (rises if r else sets)[i].append(float(t))
    return rises, sets


def elongation_longitude(jd_ut):
    """Moon minus Sun geocentric apparent ecliptic longitude, 0..360 deg."""
    return moon_sun_elongation(at_ut(jd_ut))


def phases(nights):
    """(last new Moon <= 0h UT, first full Moon after it, next new Moon), UT."""
    ref = nights["jd_night0"]
    k = len(ref)
    span, step = 70.0, 1.0  # the elongation moves ~12 deg a day: no root is missed
    n = int(span / step)
    times = ref[:, None] - 35.0 + step * np.arange(n + 1)[None, :]
    d = elongation_longitude(times.ravel()).reshape(k, n + 1)
    # New Moon: d wraps from near 360 to near 0; full Moon: d crosses 180.
    new_i, new_c = np.nonzero((d[:, :-1] > 270) & (d[:, 1:] < 90))
    full_i, full_c = np.nonzero((d[:, :-1] < 180) & (d[:, 1:] >= 180))
    night = np.concatenate([new_i, full_i])
    col = np.concatenate([new_c, full_c])
    aim = np.concatenate([np.zeros(len(new_i)), np.full(len(full_i), 180.0)])

    def f(ts):  # signed distance from the aimed elongation, -180..180
        return np.mod(elongation_longitude(ts) - aim + 180.0, 360.0) - 180.0
    lo = times[night, col]
    roots = bisect(f, lo, times[night, col + 1], f(lo))
    is_new = aim == 0
    last = np.full(k, np.nan)
    nxt = np.full(k, np.nan)
    full = np.full(k, np.nan)
    for i in range(k):
        news = np.sort(roots[(night == i) & is_new])
        fulls = np.sort(roots[(night == i) & ~is_new])
        last[i] = news[news <= ref[i]].max()
        nxt[i] = news[news > ref[i]].min()
        full[i] = fulls[fulls > last[i]].min()
    return last, full, nxt

# ---------------------------------------------------------------- the program


def write_conf(folder, lat, lon, elev):
    with open(os.path.join(folder, "conf.dat"), "w") as f:
        f.write(f"{lat:.6f}\n{lon:.6f}\n{elev:.1f}\n12\n0\n")


def run(program, folder, args):
    out = subprocess.run([program] + args, cwd=folder, capture_output=True, text=True,
                         timeout=60)
    if out.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} in {folder}: {out.stderr.strip()}")
    return out.stdout


CLOCK = re.compile(r"(Rise|Set)\s*=\s*(\S+)\s*h\s*(\S+)\s*m")
PHASE = re.compile(r"(Last New Moon|Next New Moon|Full Moon)\s*=\s*(\d+)\.\s*(\d+)\.\s*(-?\d+)")
AGE = re.compile(r"Age\s*=\s*(\S+)\s*days")


def parse_info(text):
    clocks = [(k, float(h) + float(m) / 60.0) for k, h, m in CLOCK.findall(text)]
    # Sun first, then Moon, each Rise then Set.
    assert [k for k, _ in clocks] == ["Rise", "Set", "Rise", "Set"], text
    info = dict(sun_rise=clocks[0][1], sun_set=clocks[1][1],
                moon_rise=clocks[2][1], moon_set=clocks[3][1],
                age=float(AGE.search(text).group(1)))
    for name, d, m, y in PHASE.findall(text):
        info[name] = (int(d), int(m), int(y))
    return info


def parse_csv(text):
    rows = []
    lines = text.strip().splitlines()
    head = lines[0].split(",")
    for line in lines[1:]:
        r = dict(zip(head, line.split(",")))
        rows.append(dict(star=r["star"], kind=r["kind"], jd=float(r["jd"]),
                         alt=float(r["alt_min"])))
    return rows


def snapshot_program(source, folder, log, tries=30):
    """Copy the binary and check that the copy runs; retried while it is relinked."""
    program = os.path.join(folder, "kelvarix")
    for attempt in range(tries):
        try:
            with open(source, "rb") as f:
                data = f.read()
            with open(program, "wb") as f:
                f.write(data)
            os.chmod(program, 0o755)
            version = run(program, folder, ["--version"]).strip()
            return program, version, hashlib.sha256(data).hexdigest()[:16]
        except (OSError, RuntimeError) as e:
            log(f"copying the program failed ({e}); trying again")
            _time.sleep(5)
    raise SystemExit(f"{source}: no working copy after {tries} tries")


def date_arg(jd0):
    d, m, y = ut_date(jd0)
    return f"{d}.{m}.{y}"

# ---------------------------------------------------------------- nights


def random_nights(rng, count, first_jd, last_jd):
    lat = rng.uniform(-65, 65, count)
    lon = rng.uniform(-180, 180, count)
    elev = rng.uniform(0, 2500, count)
    jd0 = np.floor(rng.uniform(first_jd, last_jd, count)) + 0.5  # 0 h UT of the evening date
    jd_night0 = jd0 + 1.0                                         # 0 h UT after it
    return dict(lat=lat, lon=lon, elev=elev, jd0=jd0, jd_night0=jd_night0,
                midnight=jd_night0 - lon / 360.0)                 # local mean midnight


def clock_error_minutes(prog_hours, ref_jd, jd_night0):
    """Printed UT clock time minus astropy's, wrapped to +-12 h, minutes."""
    ref_hours = (ref_jd - jd_night0) * 24.0
    return (np.mod(prog_hours - ref_hours + 12.0, 24.0) - 12.0) * 60.0


def place_clock(hours, jd_night0, midnight):
    """The instant at a UT clock time that lies within half a day of midnight."""
    t = jd_night0 + hours / 24.0
    return t + np.round(midnight - t)

# ---------------------------------------------------------------- measuring


def measure_sun_moon(program, nights, jobs, log):
    k = len(nights["lat"])
    t0 = _time.time()

    def one(i):
        with tempfile.TemporaryDirectory(prefix="kx-acc-") as folder:
            write_conf(folder, nights["lat"][i], nights["lon"][i], nights["elev"][i])
            open(os.path.join(folder, "katalog.dat"), "w").close()
            date = date_arg(nights["jd0"][i])
            return (parse_info(run(program, folder, ["info", date])),
                    parse_info(run(program, folder, ["--precise", "info", date])))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        infos = list(pool.map(one, range(k)))
    log(f"program info runs: {_time.time() - t0:.1f} s")

    t0 = _time.time()
    sets, rises = sun_events(nights)
    log(f"astropy Sun: {_time.time() - t0:.1f} s")
    t0 = _time.time()
    m_rises, m_sets = moon_events(nights)
    log(f"astropy Moon: {_time.time() - t0:.1f} s")
    t0 = _time.time()
    last, full, nxt = phases(nights)
    log(f"astropy phases: {_time.time() - t0:.1f} s")

    res = {}
    for mode_i, mode in enumerate(("default", "precise")):
        r = {key: [] for key in ("sun_rise", "sun_set", "moon_rise", "moon_set", "age")}
        r["phase_off"], r["phase_total"] = 0, 0
        r["phase_off_by_kind"] = {}
        r["moon_only_prog"], r["moon_only_ref"] = 0, 0
        for i in range(k):
            info = infos[i][mode_i]
            n0, mid = nights["jd_night0"][i], nights["midnight"][i]
            for key, ref in (("sun_rise", rises[i]), ("sun_set", sets[i])):
                if not math.isnan(info[key]) and not math.isnan(ref):
                    r[key].append(clock_error_minutes(info[key], ref, n0))
            for key, events in (("moon_rise", m_rises[i]), ("moon_set", m_sets[i])):
                ev = np.array(events)
                has_ref = bool(np.any(np.abs(ev - mid) <= 0.5)) if len(ev) else False
                has_prog = not math.isnan(info[key])
                if has_prog and has_ref:
                    t = place_clock(info[key], n0, mid)
                    near = ev[np.argmin(np.abs(ev - t))]
                    r[key].append((t - near) * 1440.0)
                elif has_prog:
                    r["moon_only_prog"] += 1
                elif has_ref:
                    r["moon_only_ref"] += 1
            for name, ref in (("Last New Moon", last[i]), ("Full Moon", full[i]),
                              ("Next New Moon", nxt[i])):
                d, m, y = info[name]
                off = calendar_jd(d, m, y) - calendar_jd(*ut_date(ref))
                r["phase_total"] += 1
                r["phase_max_off"] = max(r.get("phase_max_off", 0), abs(off))
                if off != 0:
                    r["phase_off"] += 1
                    r["phase_off_by_kind"][name] = r["phase_off_by_kind"].get(name, 0) + 1
            r["age"].append((info["age"] - (n0 - last[i])) * 24.0)
        res[mode] = r
    return res


def pick_star(rng, jd_utc, lat, lon, min_alt_deg=8.0):
    """Uniform on the sphere, redrawn until it stands above min_alt at jd.

    The condition mirrors use: a minimum is observed with the star up. The
    altitude test is a quick mean-sidereal-time one; astropy decides later."""
    gmst = 280.46061837 + 360.98564736629 * (jd_utc - 2451545.0)
    for _ in range(1000):
        ra = rng.uniform(0, 360)
        de = math.degrees(math.asin(rng.uniform(-1, 1)))
        ha = math.radians(gmst + lon - ra)
        s = (math.sin(math.radians(lat)) * math.sin(math.radians(de))
             + math.cos(math.radians(lat)) * math.cos(math.radians(de)) * math.cos(ha))
        if math.degrees(math.asin(s)) > min_alt_deg:
            break
    return ra, de


def listed_primary(rows, name, near, within):
    """The program's row of star `name`'s primary minimum nearest to `near`."""
    rows = [r for r in rows if r["star"] == name and r["kind"] == "primary"]
    if not rows:
        return None
    best = min(rows, key=lambda r: abs(r["jd"] - near))
    return best if abs(best["jd"] - near) < within else None


def unrounded_altitude(program, folder, cmd, name, jd, printed, guess):
    """The program's altitude of a listed minimum, to +-0.07 arcsec.

    The CSV prints it to 0.01 deg, which alone would hide the precise mode's
    error; the night list keeps a minimum when its altitude >= --min-alt, so
    bisecting that limit reads the value the program compared. Each step is
    a program run, so the search starts within 1 arcsec of astropy's value
    (2 runs to confirm, 4 halvings to 0.125 arcsec) and falls back to the
    printed +-0.005 deg (8 halvings, 0.14 arcsec) when the program is not
    there."""
    def listed(limit):
        rows = parse_csv(run(program, folder, cmd + ["--min-alt", f"{limit:.8f}"]))
        return listed_primary(rows, name, jd, 1e-7) is not None
    lo, hi, steps = guess - 1 / 3600, guess + 1 / 3600, 4
    if not (listed(lo) and not listed(hi)):
        lo, hi, steps = printed - 0.0051, printed + 0.0051, 8
    for _ in range(steps):
        mid = 0.5 * (lo + hi)
        if listed(mid):
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def measure_minima(program, nights, rng, jobs, log):
    k = len(nights["lat"])
    t0 = _time.time()
    # Minima are listed only in the dark: put each true minimum at least 30
    # min inside astropy's night so that a few minutes of error keep it there.
    sets, rises = sun_events(nights)
    log(f"astropy Sun for the minima nights: {_time.time() - t0:.1f} s")
    stars = []  # (night, system, true UTC, ra, de, period, cycles)
    for i in range(k):
        a, b = sets[i] + 30 / 1440, rises[i] - 30 / 1440
        for system in ("hjd", "bjd"):
            t = rng.uniform(a, b) if b > a else 0.5 * (sets[i] + rises[i])
            # On the printed grid (1e-5 d): a program within +-0.43 s of the
            # truth then prints it exactly, and any printed difference is its
            # own error rounded to 0.864 s, not rounding of the truth.
            t = round(t, 5)
            ra, de = pick_star(rng, t, nights["lat"][i], nights["lon"][i])
            period = round(float(rng.uniform(0.3, 5.0)), 10)
            stars.append((i, system, t, ra, de, period, int(rng.integers(0, 3001))))
    ni = np.array([s[0] for s in stars])
    is_h = np.array([s[1] == "hjd" for s in stars])
    t_true = np.array([s[2] for s in stars])
    ra = np.array([s[3] for s in stars])
    de = np.array([s[4] for s in stars])
    coord = SkyCoord(ra * u.deg, de * u.deg, frame="icrs")
    t = utc_time(t_true)
    # HJD (UTC based) = t + heliocentric light time; BJD_TDB = TDB + barycentric
    # light time; both for the light that reaches the geocentre at t.
    lt_h = t.light_travel_time(coord, "heliocentric", location=GEOCENTRE).to_value(u.day)
    lt_b = t.light_travel_time(coord, "barycentric", location=GEOCENTRE).to_value(u.day)
    tdb = t.tdb
    whole = np.floor(t_true) + 0.5
    hjd_rel = (whole - 2400000.0) + (t_true - whole) + lt_h
    bjd_rel = (tdb.jd1 - 2400000.0) + tdb.jd2 + lt_b
    epoch_true = np.where(is_h, hjd_rel, bjd_rel)
    lines = {i: {"hjd": [], "bjd": []} for i in range(k)}
    names = []
    for j, (i, system, _, r_, d_, p, cyc) in enumerate(stars):
        name = f"{system.upper()}{j:04d}"
        names.append(name)
        epoch = epoch_true[j] - cyc * p  # the program must carry it forward
        lines[i][system].append(f"{name} {r_ / 15.0:.9f} {d_:+.8f} {epoch:.9f} {p:.10f} 0.05")
    log(f"astropy light times: {_time.time() - t0:.1f} s")
    by_night = {i: [j for j in range(len(stars)) if ni[j] == i] for i in range(k)}
    # Astropy's apparent altitudes at the true minima: only a starting point
    # for reading the program's altitude (see unrounded_altitude).
    guess = star_altitude(t_true, ra, de, nights["lat"][ni], nights["lon"][ni],
                          nights["elev"][ni], refracted=True, utc=True)

    def one(i):
        """Per mode: {star index: (listed jd, unrounded altitude)}."""
        out = []
        with tempfile.TemporaryDirectory(prefix="kx-acc-") as folder:
            write_conf(folder, nights["lat"][i], nights["lon"][i], nights["elev"][i])
            with open(os.path.join(folder, "katalog.dat"), "w") as f:
                f.write("#EA\n## epochs: HJD\n" + "\n".join(lines[i]["hjd"]) + "\n")
                f.write("## epochs: BJD_TDB\n" + "\n".join(lines[i]["bjd"]) + "\n")
            date = date_arg(nights["jd0"][i])
            for flags in ([], ["--precise"]):
                cmd = flags + ["night", date, "--format", "csv"]
                rows = parse_csv(run(program, folder, cmd + ["--min-alt", "-90"]))
                got = {}
                for j in by_night[i]:
                    r = listed_primary(rows, names[j], t_true[j], 0.1)
                    if r is None:
                        continue
                    # Only the precise mode needs the finer read-out: the default
                    # mode's errors are arcminutes, far above the 0.3' rounding.
                    alt = r["alt"]
                    if flags:
                        alt = unrounded_altitude(program, folder, cmd, names[j], r["jd"], alt,
                                                 guess[j])
                    got[j] = (r["jd"], alt, r["alt"])
                out.append(got)
        return out
    t0 = _time.time()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        outs = list(pool.map(one, range(k)))
    log(f"program night runs: {_time.time() - t0:.1f} s")

    res = {}
    for mode_i, mode in enumerate(("default", "precise")):
        found = {}
        for o in outs:
            found.update(o[mode_i])
        missing = len(stars) - len(found)
        js = np.array(sorted(found))
        jd_p = np.array([found[j][0] for j in js])
        alt_p = np.array([found[j][1] for j in js])
        alt_printed = np.array([found[j][2] for j in js])
        err_days = jd_p - t_true[js]
        alt_ref = star_altitude(jd_p, ra[js], de[js], nights["lat"][ni[js]],
                                nights["lon"][ni[js]], nights["elev"][ni[js]],
                                refracted=(mode == "precise"), utc=True)
        up = alt_ref > 5.0
        res[mode] = dict(
            hjd=err_days[is_h[js]], bjd=err_days[~is_h[js]], missing=missing,
            alt=(alt_p - alt_ref)[up] * 60.0, alt_printed=(alt_printed - alt_ref)[up] * 60.0,
            alt_ref=alt_ref[up])
    return res

# ---------------------------------------------------------------- report


def stats(values, unit_scale=1.0, digits=2):
    v = np.abs(np.asarray(values, dtype=float)) * unit_scale
    if v.size == 0:
        return "n/a", 0
    med, p95, mx = np.median(v), np.percentile(v, 95), np.max(v)
    return f"{med:.{digits}f} / {p95:.{digits}f} / {mx:.{digits}f}", v.size


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--program", default=DEFAULT_PROGRAM)
    ap.add_argument("--nights", type=int, default=150)
    ap.add_argument("--seed", type=int, default=20240601)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--out", default="/tmp/accuracy/README-table.md")
    args = ap.parse_args()
    start = _time.time()

    def log(msg):
        print(f"[{_time.time() - start:6.1f} s] {msg}", file=sys.stderr)

    # The build tree is shared with ongoing work and can be relinked during
    # the run: measure one fixed copy of the binary, named by its hash.
    snapshot = tempfile.mkdtemp(prefix="kx-acc-bin-")
    program, version, digest = snapshot_program(os.path.abspath(args.program), snapshot, log)

    rng = np.random.default_rng(args.seed)
    # Sun, Moon and phases: evening dates 1900-01-01 .. 2100-12-30.
    sm_nights = random_nights(rng, args.nights, calendar_jd(1, 1, 1900), calendar_jd(31, 12, 2100))
    # Minima: 1975-01-01 .. 2025-12-30, where UTC (hence HJD, BJD) is defined.
    mn_nights = random_nights(rng, args.nights, calendar_jd(1, 1, 1975), calendar_jd(31, 12, 2025))

    sm = measure_sun_moon(program, sm_nights, args.jobs, log)
    mn = measure_minima(program, mn_nights, rng, args.jobs, log)

    def cell(values, scale, digits, unit):
        text, n = stats(values, scale, digits)
        return f"{text}{unit if unit == '′' else ' ' + unit} (n={n})"

    def row(label, values, unit_d, unit_p, scale_d=1.0, scale_p=1.0, dig_d=2, dig_p=2):
        return (f"| {label} | {cell(values[0], scale_d, dig_d, unit_d)} "
                f"| {cell(values[1], scale_p, dig_p, unit_p)} |")

    def share(r):
        return (f"{r['phase_off']} of {r['phase_total']} "
                f"({100.0 * r['phase_off'] / r['phase_total']:.1f} %)")
    d, p = sm["default"], sm["precise"]
    md, mp = mn["default"], mn["precise"]

    def both(res_d, res_p, key):
        return res_d[key], res_p[key]
    table = [
        "| Quantity | Default mode (median / p95 / max) | Precise mode (median / p95 / max) |",
        "|---|---|---|",
        row("Minimum time, HJD epochs", both(md, mp, "hjd"), "min", "s", 1440.0, DAY),
        row("Minimum time, BJD_TDB epochs", both(md, mp, "bjd"), "min", "s", 1440.0, DAY),
        row("Sunset (centre at −0.8333°, geometric)", both(d, p, "sun_set"), "min", "min",
            dig_p=3),
        row("Sunrise (centre at −0.8333°, geometric)", both(d, p, "sun_rise"), "min", "min",
            dig_p=3),
        row("Moonset (upper limb, 34′ refraction, topocentric)", both(d, p, "moon_set"),
            "min", "min", dig_p=3),
        row("Moonrise (upper limb, 34′ refraction, topocentric)", both(d, p, "moon_rise"),
            "min", "min", dig_p=3),
        f"| New/full Moon dates off by a day or more (share of printed dates) | {share(d)} "
        f"| {share(p)} |",
        row("Moon age at 0 h UT", both(d, p, "age"), "h", "h"),
        row("Star altitude at the minimum (above 5°)", both(md, mp, "alt"), "′", "′",
            dig_p=3),
    ]

    def by_kind(r):
        return ", ".join(f"{k} {v}" for k, v in sorted(r["phase_off_by_kind"].items())) or "none"

    def above15(r):
        return stats(r["alt"][r["alt_ref"] > 15.0], digits=3)
    signed = {m: (np.median(mn[m]["hjd"]) * 1440.0, np.median(mn[m]["bjd"]) * 1440.0)
              for m in ("default", "precise")}
    hi_d, hi_p = above15(md), above15(mp)
    # A mean new Moon on the other side of 0 h UT from the true one puts the
    # printed "last new Moon" a whole lunation away: report those apart.
    slip = np.abs(np.asarray(d["age"])) > 15 * 24.0
    age_rest = stats(np.asarray(d["age"])[~slip])[0]
    notes = [
        "",
        f"Errors are absolute values of program − astropy; n is the number of cases. "
        f"Measured with `scripts/reference/measure_accuracy.py` (seed {args.seed}) on "
        f"`build/app/kelvarix` ({version}, sha256 {digest}…) "
        f"against astropy {astropy.__version__} (pyerfa {erfa.__version__}, builtin "
        f"ephemeris: ERFA epv00 and moon98), offline (no IERS download, degraded "
        f"accuracy ignored), UT1 − UTC = 0. The Sun, Moon and phase rows use "
        f"{args.nights} random nights (evening dates 1900–2100); the minima and "
        f"altitude rows use {args.nights} other random nights (1975–2025), each with "
        f"two stars, one with an HJD epoch and one with a BJD_TDB epoch. Sites are "
        f"uniform in latitude −65…65°, longitude −180…180° and elevation 0…2500 m. "
        f"Before 1972 and after 2026, where UTC is undefined, the printed UT is taken "
        f"as UT1 and astropy gets TT = UT1 + ΔT from the Espenak–Meeus polynomials.",
        "",
        f"- Minima: the true geocentric UTC of each minimum is drawn ≥ 30 min inside "
        f"astropy's night, on the program's 1e-5 d output grid. Its HJD is UTC + the "
        f"heliocentric light time and its BJD_TDB is TDB + the barycentric light time "
        f"(astropy `light_travel_time` at the geocentre). The catalogue epoch is set "
        f"0–3000 periods (0.3–5 d) earlier. Each star is drawn uniformly on the sky "
        f"until it stands above 8° at the minimum. The listed JD of the primary "
        f"minimum (`night D.M.YYYY --min-alt -90 --format csv`) is compared with the "
        f"true UTC. A precise-mode 0 s therefore means the program is within ±0.43 s; "
        f"any other value is its error in steps of 0.864 s. The default mode reads "
        f"the epoch as a UT JD, so its error is the light time itself, plus TT − UTC "
        f"for BJD_TDB (signed medians: HJD {signed['default'][0]:+.2f} min, BJD_TDB "
        f"{signed['default'][1]:+.2f} min). Minima not listed: default {md['missing']}, "
        f"precise {mp['missing']}.",
        f"- Sun and Moon (`info D.M.YYYY`): the reference events are astropy roots of "
        f"the geometric topocentric altitude (apparent places from `get_body`, AltAz "
        f"without refraction), sampled every 20 min for the Sun and 10 min for the "
        f"Moon and bisected to 0.01 s. The Sun's centre is at −0.8333°. The Moon's "
        f"centre is at −34′ minus its topocentric semidiameter (radius 1737.4 km). "
        f"For the Sun, the last set before local mean midnight and the first rise "
        f"after it are compared by UT clock time. For the Moon, the printed clock time "
        f"is placed within half a day of local mean midnight and compared with "
        f"astropy's nearest event of the same kind, only where both give one. An "
        f"event only in the program: default {d['moon_only_prog']}, precise "
        f"{p['moon_only_prog']}; only in astropy: default {d['moon_only_ref']}, "
        f"precise {p['moon_only_ref']}. Printed clock times step by 0.01 min.",
        f"- Phases: the reference instants are astropy roots of the Moon − Sun "
        f"geocentric apparent ecliptic longitude (true equinox of date) at 0° and "
        f"180°. They are the last new Moon at or before 0 h UT after the evening "
        f"date, the next new Moon after it, and the first full Moon after the last new "
        f"Moon. A printed date is off when it is not the UT date of astropy's instant "
        f"(default: {by_kind(d)}, at most {d['phase_max_off']:.0f} d; precise: "
        f"{by_kind(p)}). The age is compared with the time from astropy's last new "
        f"Moon to 0 h UT. It is printed to 0.01 d (±0.12 h), which is the precise "
        f"mode's whole error. In {int(slip.sum())} default-mode nights the mean new Moon "
        f"and the true one fall on opposite sides of 0 h UT. There the printed last "
        f"new Moon is a whole lunation off (the month-long date errors) and so is the age "
        f"(≈ 29.5 d); without them the default age error is {age_rest} h.",
        f"- Altitudes: in the precise mode the program's unrounded altitude is read to "
        f"±0.07″ by bisecting `--min-alt`, since the CSV prints 0.01° = 0.6′; the default "
        f"mode's CSV value is used as printed. The reference is the astropy "
        f"AltAz of the ICRS star at the listed JD. For the default mode it has no "
        f"refraction, since that mode is geometric and uses the J2000 place as of "
        f"date. For the precise mode it uses pressure 1013.25·exp(−h/8434.5) hPa, "
        f"10 °C, humidity 0 and wavelength 0.55 µm. Only altitudes above 5° are "
        f"counted. Above 15°: default {hi_d[0]}′, precise {hi_p[0]}′ (n={hi_p[1]}). "
        f"Using the 0.01° CSV value instead gives precise "
        f"{stats(mp['alt_printed'], digits=3)[0]}′.",
    ]
    text = "\n".join(table + notes) + "\n"
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w") as f:
        f.write(text)
    print(text)
    shutil.rmtree(snapshot, ignore_errors=True)
    log(f"written {args.out}")


if __name__ == "__main__":
    main()
