#pragma once
// The renderer's value types: four-lane float vectors and affine transforms in its own layout.
#include <cstddef>
#include <cstdint>

// The renderer addresses some members of its classes by position; the stand-in checks those positions
// with offsetof, which is only conditionally supported for classes with virtual functions.
#if defined(__GNUC__)
#define VRAY_OFFSET_CHECKS_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define VRAY_OFFSET_CHECKS_END _Pragma("GCC diagnostic pop")
#else
#define VRAY_OFFSET_CHECKS_BEGIN
#define VRAY_OFFSET_CHECKS_END
#endif

namespace VUtils {

typedef uint64_t InterfaceID;

// A 16-byte vector; three-component values repeat the third component in the fourth lane.
struct alignas(16) Vector4f {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

// objectFromX style affine transform: a point p maps to p.x*axes[0] + p.y*axes[1] + p.z*axes[2] + offs.
struct VRayTransform {
    Vector4f axes[3];
    Vector4f offs;
};

} // namespace VUtils
