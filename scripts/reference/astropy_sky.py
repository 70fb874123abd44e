"""Astropy as make_reference.py and measure_accuracy.py both drive it.

Importing this module sets astropy up to run offline: no IERS download,
the degraded accuracy outside its bundled tables accepted, and the
dubious-year and IERS-range warnings silenced. It holds what the two
scripts must agree on with each other and with astro/precise: the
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
