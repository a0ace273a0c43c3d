#pragma once
// Node wire colours (0x00BBGGRR) as the red, green and blue in [0, 1] that drawing takes.
#include <max.h>

inline Point3 WireColorToRgb(DWORD wire)
{
    return Point3(static_cast<float>(wire & 0xFF) / 255.0f, static_cast<float>((wire >> 8) & 0xFF) / 255.0f,
                  static_cast<float>((wire >> 16) & 0xFF) / 255.0f);
}
