#include "precise/rise_set.h"

#include <cmath>
#include <limits>
#include <vector>

#include "precise/bodies_internal.h"
#include "precise/root_finder.h"
#include "precise/time_scales.h"

namespace kelvarix::precise {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSampleStep = 20.0 / 1440.0;  // days
constexpr double kRootTolerance = 1e-6;        // days, 0.09 s
constexpr double kExtremumTolerance = 1e-4;    // days, 9 s

struct Crossing {
    double t;
    bool rising;
};

bool below(double f) { return f < 0.0; }

// Instant in [a, b] where f is least (sign +1) or greatest (sign -1):
// golden-section search (Kiefer 1953).
template <class F>
double extremum(F& f, double a, double b, double sign) {
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = sign * f(c), fd = sign * f(d);
    while (b - a > kExtremumTolerance) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = sign * f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = sign * f(d);
        }
    }
    return 0.5 * (a + b);
}

// Every instant in [a, b] where f changes sign, in time order.
template <class F>
std::vector<Crossing> crossings(F&& f, double a, double b) {
    int n = static_cast<int>(std::ceil((b - a) / kSampleStep));
    double h = (b - a) / n;
    std::vector<double> t(n + 1), v(n + 1);
    for (int i = 0; i <= n; ++i) {
        t[i] = a + i * h;
        v[i] = f(t[i]);
    }
    std::vector<Crossing> found;
    auto add = [&](double t0, double f0, double t1, double f1) {
        found.push_back({bracketedRoot(f, t0, f0, t1, f1, kRootTolerance), below(f0)});
    };
    for (int i = 0; i < n; ++i) {
        if (below(v[i]) != below(v[i + 1])) {
            add(t[i], v[i], t[i + 1], v[i + 1]);
            continue;
        }
        // A sample nearer zero than both neighbours on the same side may
        // hide a brief crossing and return (the Sun grazing the horizon at
        // high latitude): look at the extremum itself.
        if (i == 0 || below(v[i - 1]) != below(v[i])) continue;
        bool dip = !below(v[i]) && v[i] <= v[i - 1] && v[i] <= v[i + 1];
        bool peak = below(v[i]) && v[i] >= v[i - 1] && v[i] >= v[i + 1];
        if (!dip && !peak) continue;
        double te = extremum(f, t[i - 1], t[i + 1], dip ? 1.0 : -1.0);
        double fe = f(te);
        if (below(fe) == below(v[i])) continue;
        // Crossings on both sides of the extremum. Both lie after every
        // crossing found so far: t[i - 1] and t[i] are on the same side.
        add(t[i - 1], v[i - 1], te, fe);
        add(te, fe, t[i + 1], v[i + 1]);
    }
    return found;
}

}  // namespace

RiseSetEvents sunEvents(double jdNight, const Observatory& site, double altitudeDeg) {
    double a = jdNight - 1.0, b = jdNight + 1.0;
    internal::EarthSpan earth(utToTt(a), utToTt(b));
    auto f = [&](double ut) {
        return internal::topocentric(internal::Body::sun, ut, site, earth.at(utToTt(ut))).geometricAltitudeDeg -
               altitudeDeg;
    };
    RiseSetEvents events{kNaN, kNaN};
    for (const Crossing& c : crossings(f, a, b)) {
        if (!c.rising && c.t > a && c.t <= jdNight) events.set = c.t;
        if (c.rising && c.t > jdNight && std::isnan(events.rise)) events.rise = c.t;
    }
    return events;
}

RiseSetEvents moonEvents(double jdNight, const Observatory& site) {
    double a = jdNight - 0.5, b = jdNight + 0.5;
    internal::EarthSpan earth(utToTt(a), utToTt(b));
    auto f = [&](double ut) {
        TopocentricPlace p = internal::topocentric(internal::Body::moon, ut, site, earth.at(utToTt(ut)));
        return p.geometricAltitudeDeg + kHorizonRefractionDeg + p.semidiameterDeg;
    };
    RiseSetEvents events{kNaN, kNaN};
    for (const Crossing& c : crossings(f, a, b)) {
        double& slot = c.rising ? events.rise : events.set;
        if (std::isnan(slot) || std::fabs(c.t - jdNight) < std::fabs(slot - jdNight)) slot = c.t;
    }
    return events;
}

}  // namespace kelvarix::precise
