#pragma once
// Lengths of a transform's axis rows, measured without overflow: the squares are summed in double precision, where
// the square of any float fits, so a row whose length a float can hold gets it even when its squares could not.
#include <cfloat>
#include <cmath>
#include <limits>

inline double AxisLength(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

// A length as a float, or infinity when no float holds it.
inline float LengthAsFloat(double length)
{
    return length <= FLT_MAX ? static_cast<float>(length) : std::numeric_limits<float>::infinity();
}
