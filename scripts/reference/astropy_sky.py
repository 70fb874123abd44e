"""Astropy as make_reference.py and measure_accuracy.py both drive it.

Importing this module sets astropy up to run offline: no IERS download,
the degraded accuracy outside its bundled tables accepted, and the
dubious-year and IERS-range warnings silenced. It holds what the two
scripts must agree on with each other and with precise: the
constants of the rise, set and phase definitions (rise_set.h,
moon_phase.h), and the root finding on astropy's own altitudes and
longitudes, by sampling and bisection, vectorised over many nights.
"""

import math
import warnings

import numpy as np

from astropy import units as u
from astropy.coordinates import EarthLocation, GeocentricTrueEcliptic, get_body
from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.iers_degraded_accuracy = "ignore"
warnings.simplefilter("ignore")  # dubious-year and IERS-range warnings

DAY = 86400.0
LEAP_START = 2441317.5  # 1972-01-01, UTC with whole leap seconds from here
LEAP_END = 2461406.5    # 2027-01-01, end of the leap-second table in use
MOON_RADIUS_KM = 1737.4
SUNRISE_ALT = -50.0 / 60.0  # almanac sunrise: centre at -0.8333 deg geometric
HORIZON_REFRACTION = 34.0 / 60.0
GEOCENTRE = EarthLocation.from_geocentric(0 * u.m, 0 * u.m, 0 * u.m)


def espenak_meeus(y):
    """Espenak & Meeus, Polynomial Expressions for Delta T (NASA)."""
    if y < -500 or y >= 2150:
        return -20 + 32 * ((y - 1820) / 100) ** 2
    if y < 500:
        u_ = y / 100
        return (10583.6 - 1014.41 * u_ + 33.78311 * u_**2 - 5.952053 * u_**3
                - 0.1798452 * u_**4 + 0.022174192 * u_**5 + 0.0090316521 * u_**6)
    if y < 1600:
        u_ = (y - 1000) / 100
        return (1574.2 - 556.01 * u_ + 71.23472 * u_**2 + 0.319781 * u_**3
                - 0.8503463 * u_**4 - 0.005050998 * u_**5 + 0.0083572073 * u_**6)
    if y < 1700:
        t = y - 1600
        return 120 - 0.9808 * t - 0.01532 * t**2 + t**3 / 7129
    if y < 1800:
        t = y - 1700
        return 8.83 + 0.1603 * t - 0.0059285 * t**2 + 0.00013336 * t**3 - t**4 / 1174000
    if y < 1860:
        t = y - 1800
        return (13.72 - 0.332447 * t + 0.0068612 * t**2 + 0.0041116 * t**3
                - 0.00037436 * t**4 + 0.0000121272 * t**5 - 0.0000001699 * t**6
                + 0.000000000875 * t**7)
    if y < 1900:
        t = y - 1860
        return (7.62 + 0.5737 * t - 0.251754 * t**2 + 0.01680668 * t**3
                - 0.0004473624 * t**4 + t**5 / 233174)
    if y < 1920:
        t = y - 1900
        return -2.79 + 1.494119 * t - 0.0598939 * t**2 + 0.0061966 * t**3 - 0.000197 * t**4
    if y < 1941:
        t = y - 1920
        return 21.20 + 0.84493 * t - 0.076100 * t**2 + 0.0020936 * t**3
    if y < 1961:
        t = y - 1950
        return 29.07 + 0.407 * t - t**2 / 233 + t**3 / 2547
    if y < 1986:
        t = y - 1975
        return 45.45 + 1.067 * t - t**2 / 260 - t**3 / 718
    if y < 2005:
        t = y - 2000
        return (63.86 + 0.3345 * t - 0.060374 * t**2 + 0.0017275 * t**3
                + 0.000651814 * t**4 + 0.00002373599 * t**5)
    if y < 2050:
        t = y - 2000
        return 62.92 + 0.32217 * t + 0.005589 * t**2
    return -20 + 32 * ((y - 1820) / 100) ** 2 - 0.5628 * (2150 - y)


def moon_limb_altitude(alt, dist_km):
    """Zero when the Moon's upper limb touches the horizon with 34' of refraction.

    alt: geometric topocentric altitude of the centre (deg); dist_km: its
    topocentric distance. Returns alt + 34' + the semidiameter, deg."""
    return alt + HORIZON_REFRACTION + np.degrees(np.arcsin(MOON_RADIUS_KM / dist_km))


def moon_sun_elongation(t):
    """Moon minus Sun geocentric apparent ecliptic longitude (true equinox
    of date) at astropy Time(s) t, 0..360 deg: 0 at new Moon, 180 at full."""
    frame = GeocentricTrueEcliptic(obstime=t, equinox=t)
    lm = get_body("moon", t).transform_to(frame).lon.deg
    ls = get_body("sun", t).transform_to(frame).lon.deg
    return np.mod(lm - ls, 360.0)


def bisect(f, lo, hi, flo, tol=0.01 / DAY):
    """Vectorised bisection: f(lo) has the sign of flo, f(hi) the other."""
    lo, hi, flo = (np.array(x, dtype=float) for x in (lo, hi, flo))
    if lo.size == 0:
        return lo
    while np.max(hi - lo) > tol:
        mid = 0.5 * (lo + hi)
        fm = f(mid)
        same = (fm < 0) == (flo < 0)
        lo = np.where(same, mid, lo)
        flo = np.where(same, fm, flo)
        hi = np.where(same, hi, mid)
    return 0.5 * (lo + hi)


def crossings(g, starts, span, step):
    """Sign changes of g(times, night_index) on [start, start + span] per night.

    Returns (night index, time, rising) arrays; every night is sampled in
    one astropy call, then all roots are bisected together."""
    n = int(math.ceil(span / step))
    offs = span * np.arange(n + 1) / n
    k = len(starts)
    times = (np.asarray(starts)[:, None] + offs[None, :])
    idx = np.repeat(np.arange(k), n + 1)
    v = g(times.ravel(), idx).reshape(k, n + 1)
    night, col = np.nonzero((v[:, :-1] < 0) != (v[:, 1:] < 0))
    roots = bisect(lambda ts: g(ts, night), times[night, col], times[night, col + 1],
                   v[night, col])
    return night, roots, v[night, col] < 0
