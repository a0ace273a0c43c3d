// A closed range of times [start, end], the validity of an animated value.
// Empty means start == end == TIME_NegInfinity (NEVER); FOREVER covers every time.
#pragma once

#include "maxtypes.h"

class Interval {
public:
    constexpr Interval() = default;  // empty
    constexpr Interval(TimeValue s, TimeValue e) : start(s), end(e) {}

    constexpr TimeValue Start() const { return start; }
    constexpr TimeValue End() const { return end; }
    void Set(TimeValue s, TimeValue e) { start = s; end = e; }
    void SetStart(TimeValue s) { start = s; }
    void SetEnd(TimeValue e) { end = e; }
    void SetInfinite() { start = TIME_NegInfinity; end = TIME_PosInfinity; }
    void SetEmpty() { start = TIME_NegInfinity; end = TIME_NegInfinity; }
    void SetInstant(TimeValue t) { start = t; end = t; }

    constexpr bool Empty() const { return start == TIME_NegInfinity && end == TIME_NegInfinity; }
    // Non-zero when t lies in [start, end]; the empty interval contains nothing.
    constexpr int InInterval(TimeValue t) const { return !Empty() && start <= t && t <= end; }

    // Intersection; disjoint ranges give the empty interval.
    Interval& operator&=(const Interval& i) {
        const TimeValue s = start > i.start ? start : i.start;
        const TimeValue e = end < i.end ? end : i.end;
        if (Empty() || i.Empty() || s > e) SetEmpty(); else Set(s, e);
        return *this;
    }
    constexpr bool operator==(const Interval& i) const { return start == i.start && end == i.end; }
    constexpr bool operator!=(const Interval& i) const { return !(*this == i); }

private:
    TimeValue start = TIME_NegInfinity;
    TimeValue end = TIME_NegInfinity;
};

inline constexpr Interval FOREVER{TIME_NegInfinity, TIME_PosInfinity};
inline constexpr Interval NEVER{TIME_NegInfinity, TIME_NegInfinity};
