#pragma once
// floor() and ceil() with the conversion to int in one, without the calls, for float or double values well inside
// int: drawing rounds every pixel's coordinates so.

namespace verdigo::host {

template <class Real>
int FloorToInt(Real v)
{
    const int truncated = static_cast<int>(v);
    return static_cast<Real>(truncated) > v ? truncated - 1 : truncated;
}

template <class Real>
int CeilToInt(Real v)
{
    const int truncated = static_cast<int>(v);
    return static_cast<Real>(truncated) < v ? truncated + 1 : truncated;
}

} // namespace verdigo::host
