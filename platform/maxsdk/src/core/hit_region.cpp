#include "gfx.h"

#include <algorithm>
#include <cmath>

// Fills a HitRegion from a hit type and points. A box spans p[0] and p[1] given in any order, a
// circle centres on p[0] with the rounded distance to p[1] as radius, and any other type becomes a
// point at p[0].
void MakeHitRegion(HitRegion& hr, int type, int crossing, int epsi, IPoint2* p)
{
    hr.crossing = crossing;
    hr.epsilon = epsi;
    switch (type) {
    case HITTYPE_BOX:
        hr.type = RECT_RGN;
        hr.rect.left = std::min(p[0].x, p[1].x);
        hr.rect.right = std::max(p[0].x, p[1].x);
        hr.rect.top = std::min(p[0].y, p[1].y);
        hr.rect.bottom = std::max(p[0].y, p[1].y);
        break;
    case HITTYPE_CIRCLE: {
        hr.type = CIRCLE_RGN;
        hr.circle.x = p[0].x;
        hr.circle.y = p[0].y;
        const double dx = p[1].x - p[0].x;
        const double dy = p[1].y - p[0].y;
        // Example: p[0] (10,10) and p[1] (13,14) give dx 3, dy 4 and radius 5.
        hr.circle.r = static_cast<LONG>(std::lround(std::sqrt(dx * dx + dy * dy)));
        break;
    }
    default:
        hr.type = POINT_RGN;
        // A point region is always tested with crossing set, whatever the caller passed.
        hr.crossing = 1;
        hr.pt.x = p[0].x;
        hr.pt.y = p[0].y;
        break;
    }
}
