#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "precise/root_finder.h"

namespace kelvarix::precise {
namespace {

// Each root lies in its bracket, so the middle of the final bracket is
// within half the tolerance of it.
TEST(BracketedRoot, FindsKnownRoots) {
    constexpr double kTolerance = 1e-9;
    struct Case {
        const char* name;
        std::function<double(double)> f;
        double a, b, root;
    };
    const Case cases[] = {
        {"line", [](double x) { return 2.0 * x - 1.0; }, 0.0, 3.0, 0.5},
        {"cosine", [](double x) { return std::cos(x); }, 0.0, 3.0, std::numbers::pi / 2.0},
        {"cube", [](double x) { return x * x * x - 2.0; }, 0.0, 2.0, std::cbrt(2.0)},
        // Lopsided: f(b) is 10^4 times -f(a), so plain regula falsi keeps b
        // and creeps up from a, still short of 0.005 after 100 steps; the
        // Illinois halving of f(b) gets there in about 20.
        {"exponential", [](double x) { return std::exp(10.0 * x) - 2.0; }, 0.0, 1.0, std::numbers::ln2 / 10.0},
        // A jump through zero is found like a root.
        {"step", [](double x) { return x < 0.3 ? -1.0 : 1.0; }, 0.0, 1.0, 0.3},
        // A first secant step landing on the root itself (zero counts as
        // positive) leaves it at the bracket's end.
        {"zero hit", [](double x) { return x; }, -1.0, 2.0, 0.0},
    };
    for (const Case& c : cases) {
        const double x = bracketedRoot(c.f, c.a, c.f(c.a), c.b, c.f(c.b), kTolerance);
        EXPECT_NEAR(x, c.root, kTolerance / 2.0) << c.name;
    }
}

TEST(BracketedRoot, StopsAfter100StepsWhenTheToleranceIsOutOfReach) {
    int calls = 0;
    auto f = [&](double x) {
        ++calls;
        return x - 0.25;
    };
    const double x = bracketedRoot(f, 0.0, -0.25, 1.0, 0.75, 0.0);
    EXPECT_EQ(calls, 100);
    EXPECT_NEAR(x, 0.25, 1e-12);
}

}  // namespace
}  // namespace kelvarix::precise
