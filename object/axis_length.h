#pragma once
// Lengths of a transform's axis rows. The host measures a row in single precision (the square root of the float
// sum of squares), and so do we; only where that sum overflows is the row measured again in double precision,
// where the square of any float fits, so that a row is past the float range only when its length itself is.
#include <cfloat>
#include <cmath>
#include <limits>

inline double AxisLength(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

// A length as a float: infinity when no float holds it, NaN when it is NaN.
inline float LengthAsFloat(double length)
{
    return length > FLT_MAX ? std::numeric_limits<float>::infinity() : static_cast<float>(length);
}

inline float AxisLengthAsFloat(float x, float y, float z)
{
    const float squared = x * x + y * y + z * z;
    return std::isfinite(squared) ? std::sqrt(squared) : LengthAsFloat(AxisLength(x, y, z));
}
