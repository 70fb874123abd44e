#include "precise/root_finder.h"

namespace kelvarix::precise {

double bracketedRoot(const std::function<double(double)>& f, double a, double fa, double b, double fb,
                     double tolerance) {
    // Which end the last step moved: -1 a, +1 b, 0 none yet.
    int lastSide = 0;
    for (int i = 0; i < 100 && b - a > tolerance; ++i) {
        double c = (a * fb - b * fa) / (fb - fa);
        // Rounding (or halved values) can put the secant's zero on or
        // outside an end: bisect instead.
        if (!(c > a && c < b)) c = 0.5 * (a + b);
        double fc = f(c);
        if ((fc < 0.0) == (fa < 0.0)) {
            a = c;
            fa = fc;
            if (lastSide == -1) fb /= 2.0;
            lastSide = -1;
        } else {
            b = c;
            fb = fc;
            if (lastSide == 1) fa /= 2.0;
            lastSide = 1;
        }
    }
    return 0.5 * (a + b);
}

}  // namespace kelvarix::precise
