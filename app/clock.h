#pragma once
#include "astro/calendar.h"

namespace kelvarix {

// The clock the date dialogue reads; tests put a fixed one in its place.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime utcNow() const = 0;      // to the whole second
    virtual DateTime localToday() const = 0;  // date fields only
};

class SystemClock : public Clock {
public:
    DateTime utcNow() const override;
    DateTime localToday() const override;
};

}  // namespace kelvarix
