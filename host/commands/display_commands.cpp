/*
 * Script commands that look at what the session shows: selecting a node, redrawing viewports,
 * saving a viewport as PNG, counting its pixels, picking at a window point, and printing or
 * checking an object's bounding boxes. Each handler reaches the session through a pointer bound at
 * registration. It reads its viewport or node by name from its first argument and reports failures
 * as ScriptError or through the expect helpers.
 */
#include "commands/display_commands.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <stdexcept>

#include "commands/object_commands.h"
#include "commands/output_files.h"
#include "commands/scene_commands.h"
#include "commands/script_geometry.h"
#include "script/expect.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace {

using script::Command;

// Every viewport command names its viewport in argument 0.
HostViewport& ViewportNamed(Session& session, const Command& c)
{
    const std::string name = c.Text(0, "viewport");
    HostViewport* viewport = session.Core().Viewports().Find(name);
    if (!viewport) throw script::ScriptError(c.name + ": no viewport named " + name);
    return *viewport;
}

std::string FormatPoint(const Point3& p)
{
    return script::FormatNumber(p.x) + "," + script::FormatNumber(p.y) + "," + script::FormatNumber(p.z);
}

// Selects NODE alone and edits it in the command panel (its rollup opens); without a node nothing stays selected
// and the panel edits nothing.
void Select(Session& session, const Command& c)
{
    c.RequireArgCount(0, 1);
    session.Core().SelectNode(c.ArgCount() == 1 ? &NodeNamed(session, c, 0) : nullptr);
}

// The picture is a PNG whatever the name says, so the name must say PNG (in either case: `.PNG` says it too).
void RequirePngName(const Command& c)
{
    const std::string name = c.Text(1, "file");
    const std::string png = ".png";
    // Takes the last four letters, or the whole name when it is shorter. a.PNG gives .PNG, which
    // is lowered to .png and accepted, while x gives x and fails.
    std::string ending = name.substr(name.size() - std::min(name.size(), png.size()));
    for (char& letter : ending) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (ending != png) throw script::ScriptError(c.name + ": " + name + " does not end in .png; the picture is a PNG");
}

void Snapshot(Session& session, const Command& c)
{
    c.RequireArgCount(2);
    RequirePngName(c);
    HostViewport& viewport = ViewportNamed(session, c);
    // Redrawn at the current time first, so the file shows the scene as it stands rather than the
    // last picture drawn.
    viewport.Redraw(session.Core().GetRootNode(), session.Core().GetTime());
    WriteOutputFile(session, c, 1, [&](std::ostream& out) { WritePng(viewport.Image(), out); });
}

// Counts the pixels of the viewport's picture that are drawn (not background), or of exactly color=RRGGBB.
void ExpectPixels(Session& session, const Command& c)
{
    c.RequireArgCount(1);
    c.RejectUnknownNamed({"color", "min", "max"});
    const RasterImage& image = ViewportNamed(session, c).Image();
    // Only the low 24 bits are compared, so the top byte of each packed pixel never changes the
    // count.
    const uint32_t rgbMask = 0x00FFFFFF;
    const bool byColor = c.HasNamed("color");
    const uint32_t wanted = byColor ? WireColorOf(c) : PackColor(kViewportBackground) & rgbMask;
    long long count = 0;
    for (uint32_t pixel : image.Pixels()) {
        // Without color, wanted is the background and pixels that differ from it are counted; with
        // color, only equal pixels are counted.
        if (((pixel & rgbMask) == wanted) == byColor) ++count;
    }
    const std::string what = byColor ? "pixels of colour " + c.NamedText("color", "") : "drawn pixels";
    // The least count defaults to 1, so a bare check needs something drawn. It defaults to 0 when
    // max is given, so max=0 alone asserts an empty picture.
    const long long least = c.NamedInt("min", c.HasNamed("max") ? 0 : 1);
    script::Expect(count >= least, what + " at least " + std::to_string(least) + ", got " + std::to_string(count));
    if (c.HasNamed("max")) {
        const long long most = c.NamedInt("max", 0);
        script::Expect(count <= most, what + " at most " + std::to_string(most) + ", got " + std::to_string(count));
    }
}

// A pick pass at a window point: prints every node hit, in order; expect=NODE|none checks the first.
void HitTest(Session& session, const Command& c)
{
    c.RequireArgCount(2);
    c.RejectUnknownNamed({"expect"});
    HostViewport& viewport = ViewportNamed(session, c);
    // A pick outside the window would find nothing whatever the scene holds, and pass an expect=none unseen.
    const IPoint2 point = WindowPoint(c, 1);
    const Camera& camera = viewport.GetCamera();
    if (point.x < 0 || point.y < 0 || point.x >= camera.width || point.y >= camera.height) {
        throw script::ScriptError(c.name + ": the window point " + c.Text(1) + " lies outside viewport " + c.Text(0) +
                                  " (" + std::to_string(camera.width) + "x" + std::to_string(camera.height) + ")");
    }
    const std::vector<NodeHit> hits = viewport.Pick(session.Core().GetRootNode(), session.Core().GetTime(), point);
    // Every hit is printed even when expect= is given, and "hit none" marks an empty pick.
    for (const NodeHit& hit : hits) std::cout << "hit " << Narrow(hit.node->GetName()) << " code " << hit.code << "\n";
    if (hits.empty()) std::cout << "hit none\n";
    if (c.HasNamed("expect")) {
        // The check compares the viewport's closest hit with the named node, or with none when
        // nothing was hit.
        INode* closest = viewport.GetClosestHit();
        script::ExpectEqual(closest ? Narrow(closest->GetName()) : "none", c.NamedName("expect", ""), "picked node");
    }
}

// Both boxes are taken at the session's current time; a node without an object fails before either
// box is filled.
void Boxes(Session& session, HostNode& node, Box3& world, Box3& local)
{
    Object* object = node.GetObjectRef();
    if (!object) throw script::ScriptError("node " + Narrow(node.GetName()) + " has no object");
    const TimeValue t = session.Core().GetTime();
    object->GetWorldBoundBox(t, &node, nullptr, world);
    object->GetLocalBoundBox(t, &node, nullptr, local);
}

void PrintBounds(Session& session, const Command& c)
{
    c.RequireArgCount(1);
    Box3 world, local;
    Boxes(session, NodeNamed(session, c, 0), world, local);
    // Each box prints as its min corner then its max corner, each as X,Y,Z in the script's number
    // format.
    std::cout << "world " << FormatPoint(world.pmin) << " " << FormatPoint(world.pmax) << "\n";
    std::cout << "local " << FormatPoint(local.pmin) << " " << FormatPoint(local.pmax) << "\n";
}

void ExpectBounds(Session& session, const Command& c)
{
    c.RequireArgCount(4);
    c.RejectUnknownNamed({"tolerance"});
    Box3 world, local;
    Boxes(session, NodeNamed(session, c, 0), world, local);
    const std::string which = c.Text(1, "world|local");
    if (which != "world" && which != "local") throw script::ScriptError("expect-bounds: world or local, got " + which);
    const Box3& box = which == "world" ? world : local;
    const Point3 corners[2] = {ToPoint3(c.Point(2, "min")), ToPoint3(c.Point(3, "max"))};
    // Each axis of each corner is compared on its own, with tolerance=T defaulting to 1e-3.
    const double tolerance = c.NamedFloat("tolerance", 1e-3);
    for (int axis = 0; axis < 3; ++axis) {
        script::ExpectNear(box.pmin[axis], corners[0][axis], tolerance, which + " box minimum");
        script::ExpectNear(box.pmax[axis], corners[1][axis], tolerance, which + " box maximum");
    }
}

} // namespace

void RegisterDisplayCommands(script::CommandRegistry& registry, Session* session)
{
    // Wraps a handler that takes the session into the registry's callback. The pointer is captured
    // now and dereferenced only when the command runs, so a null session registered for help is
    // never touched unless a command runs.
    const auto bind = [session](void (*handler)(Session&, const Command&)) {
        return [session, handler](const Command& c) { handler(*session, c); };
    };
    registry.Register("select", "select [NODE]  (selects NODE alone; no NODE clears the selection)", bind(Select));
    registry.Register("redraw", "redraw  (redraws every viewport at the current time)", [session](const Command& c) {
        c.RequireArgCount(0);
        session->Core().RedrawViews(session->Core().GetTime());
    });
    registry.Register("snapshot", "snapshot VIEWPORT FILE  (redraws the viewport and writes it as PNG)", bind(Snapshot));
    registry.Register("expect-pixels", "expect-pixels VIEWPORT [color=RRGGBB] [min=N] [max=N]", bind(ExpectPixels));
    registry.Register("hit-test", "hit-test VIEWPORT X,Y [expect=NODE|none]", bind(HitTest));
    registry.Register("bounds", "bounds NODE  (prints the object's world and local boxes)", bind(PrintBounds));
    registry.Register("expect-bounds", "expect-bounds NODE world|local MINX,MINY,MINZ MAXX,MAXY,MAXZ [tolerance=T]",
                      bind(ExpectBounds));
}

} // namespace verdigo::host
