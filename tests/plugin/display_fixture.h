#pragma once
// A scatter object on its own node, seen by a top viewport whose graphics window records every call. Calls are
// compared as short trace lines ("polyline 49", "line 1,1,0.2", "limits 0x21") so a whole drawing reads as a table.
#include <cstdio>
#include <string>
#include <vector>

#include "paint/paint_command_mode.h"
#include "plugin/param_block.h"
#include "store_fixture.h"
#include "viewport/host_viewport.h"

namespace verdigo::test {

inline std::string Num(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

inline std::string Rgb(const Point3& c)
{
    return Num(c.x) + "," + Num(c.y) + "," + Num(c.z);
}

inline std::string TraceLine(const host::GraphicsCall& call)
{
    using Kind = host::GraphicsCall::Kind;
    char hex[32];
    switch (call.kind) {
    case Kind::SetRndLimits:
        std::snprintf(hex, sizeof hex, "limits 0x%X", static_cast<unsigned>(call.limits));
        return hex;
    case Kind::SetTransform: return call.transform == Matrix3(1) ? "tm I" : "tm node";
    case Kind::SetColor: return std::string(call.colorType == LINE_COLOR ? "line " : "fill ") + Rgb(call.color);
    case Kind::Polyline: return "polyline " + std::to_string(call.points.size()) + (call.closed ? " closed" : "");
    case Kind::Marker: return "marker " + std::to_string(call.marker);
    case Kind::PolygonN: return "polygonN " + std::to_string(call.points.size());
    case Kind::WPolyline: return "wpolyline " + std::to_string(call.windowPoints.size()) + (call.closed ? " closed" : "");
    case Kind::WMarker: return "wmarker " + std::to_string(call.marker);
    case Kind::SetHitRegion: return "region";
    case Kind::ClearHitCode: return "clear";
    }
    return "?";
}

inline void Append(std::vector<std::string>& to, const std::vector<std::string>& lines)
{
    to.insert(to.end(), lines.begin(), lines.end());
}

// The helper icon: the circle, then ten blades.
inline std::vector<std::string> IconTrace()
{
    std::vector<std::string> lines{"polyline 49"};
    lines.insert(lines.end(), 10, "polyline 8");
    return lines;
}

inline host::Camera TopCamera()
{
    host::Camera camera;
    camera.position = Point3(0, 0, 500);
    camera.target = Point3(0, 0, 0);
    camera.up = Point3(0, 1, 0);
    camera.orthoWidth = 640;
    return camera;
}

// The scatter node stands away from the origin, so that its transform and the identity tell apart.
const Point3 kNodePosition(-100.0f, -50.0f, 0.0f);

class DisplayTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        node->SetNodeTM(TransMatrix(kNodePosition));
    }

    std::vector<std::string> Trace() const
    {
        std::vector<std::string> lines;
        for (const host::GraphicsCall& call : viewport.Graphics().Calls()) lines.push_back(TraceLine(call));
        return lines;
    }
    const std::vector<host::GraphicsCall>& Calls() { return viewport.Graphics().Calls(); }
    // The calls of one kind, in order.
    std::vector<host::GraphicsCall> CallsOf(host::GraphicsCall::Kind kind)
    {
        std::vector<host::GraphicsCall> found;
        for (const host::GraphicsCall& call : Calls()) {
            if (call.kind == kind) found.push_back(call);
        }
        return found;
    }
    void SetFloat(ParamID id, float value) { object->pblock->SetValue(id, 0, value); }
    void SetInt(ParamID id, int value) { object->pblock->SetValue(id, 0, value); }
    int Display() { return object->Display(0, node, &viewport, 0); }
    int HitAt(IPoint2 p) { return object->HitTest(0, node, HITTYPE_POINT, 0, 0, &p, &viewport); }

    mutable host::HostViewport viewport{TopCamera()};
};

} // namespace verdigo::test
