#pragma once
// Two computations of a star's night must agree to the last bit.
#include <gtest/gtest.h>

#include "catalogue/star.h"

namespace kelvarix {

inline void expectSameNightResults(const Star& a, const Star& b) {
    EXPECT_EQ(a.alt, b.alt);
    EXPECT_EQ(a.min.jd, b.min.jd);
    EXPECT_EQ(a.min.alt, b.min.alt);
    EXPECT_EQ(a.min.kind, b.min.kind);
    EXPECT_EQ(a.part.jd, b.part.jd);
    EXPECT_EQ(a.part.alt, b.part.alt);
}

}  // namespace kelvarix
