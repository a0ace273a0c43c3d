#pragma once
// The pixels of the host's marker shapes, as offsets from the marker's centre.
#include <gfx.h>
#include <vector>

namespace verdigo::host {

struct PixelOffset {
    int dx;
    int dy;
};

const std::vector<PixelOffset>& MarkerPixels(MarkerType type);
// Half the width of the marker's footprint in pixels (0 for a one-pixel marker).
int MarkerRadius(MarkerType type);

} // namespace verdigo::host
