/*
 * Script commands that add primitive mesh nodes and helper nodes, check a node's position, colour,
 * handle and parent, and save, load or clear the scene. Each add command builds its object, and
 * AddSceneNode takes ownership of it until the scene does. AddSceneNode also refuses a duplicate
 * name and sets the node's position and wire colour from at= and color=. Primitive sizes are
 * checked as the floats the meshes are built from.
 */
#include "commands/scene_commands.h"

#include <initializer_list>
#include <memory>

#include "commands/object_commands.h"
#include "commands/output_files.h"
#include "io/scene_file.h"
#include "scene/mesh_object.h"
#include "scene/object_classes.h"
#include "scene/primitives.h"
#include "commands/script_geometry.h"
#include "core/host_core.h"
#include "script/expect.h"
#include "script/line_progress.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace {

using script::Command;

// Mid grey; its byte order is the same whether read as RGB or BGR.
const DWORD kDefaultWireColor = 0x00808080;
const int kDefaultRoundSegments = 16;
const int kHexColorDigits = 6;

void AddMeshNode(Session& session, const Command& command, Mesh mesh)
{
    command.RequireArgCount(1);
    // The one positional argument is the node's name.
    AddSceneNode(session, command, new HostMeshObject(std::move(mesh)));
}

// Every size of every primitive, one rule: above 0 as the float the mesh is built from (a value too small for a
// float would be 0).
void RequireAboveZero(const Command& command, const char* key, std::initializer_list<float> values)
{
    for (const float value : values) {
        // The negated comparison also refuses NaN. A size of 1e-50 becomes 0 as a float and is
        // refused here.
        if (!(value > 0.0f)) {
            throw script::ScriptError(command.name + ": " + key + " must be above 0, got " +
                                      command.NamedText(key, ""));
        }
    }
}

void AddBox(Session& session, const Command& c)
{
    c.RejectUnknownNamed({"size", "at", "color"});
    // Each side defaults to 10.
    const script::ScriptPoint size = c.NamedPoint("size", {10, 10, 10});
    const auto width = static_cast<float>(size.x);
    const auto length = static_cast<float>(size.y);
    const auto height = static_cast<float>(size.z);
    // All three sides share the one key, so the message shows the whole size text.
    RequireAboveZero(c, "size", {width, length, height});
    AddMeshNode(session, c, MakeBoxMesh(width, length, height));
}

void AddSphere(Session& session, const Command& c)
{
    c.RejectUnknownNamed({"radius", "segments", "at", "color"});
    const int segments = c.NamedInt("segments", kDefaultRoundSegments, {kFewestSphereSegments, kMostPrimitiveSegments});
    AddMeshNode(session, c, MakeSphereMesh(PositiveNamed(c, "radius", 5), segments));
}

void AddCylinder(Session& session, const Command& c)
{
    c.RejectUnknownNamed({"radius", "height", "sides", "at", "color"});
    const int sides = c.NamedInt("sides", kDefaultRoundSegments, {kFewestCylinderSides, kMostPrimitiveSegments});
    AddMeshNode(session, c, MakeCylinderMesh(PositiveNamed(c, "radius", 5), PositiveNamed(c, "height", 10), sides));
}

void AddPlane(Session& session, const Command& c)
{
    c.RejectUnknownNamed({"width", "length", "segments", "at", "color"});
    // The same segment count is used along both width and length.
    const int segments = c.NamedInt("segments", 1, {1, kMostPrimitiveSegments});
    AddMeshNode(session, c,
                MakePlaneMesh(PositiveNamed(c, "width", 100), PositiveNamed(c, "length", 100), segments, segments));
}

void AddPoint(Session& session, const Command& c)
{
    c.RequireArgCount(1);
    c.RejectUnknownNamed({"at", "color"});
    AddSceneNode(session, c, new HostHelperObject());
}

void ExpectNode(Session& session, const Command& c)
{
    c.RequireArgCount(1);
    c.RejectUnknownNamed({"at", "color", "parent", "handle"});
    const std::string name = c.Name(0, "node");
    HostNode& node = NodeNamed(session, c, 0);
    if (c.HasNamed("at")) {
        const Point3 at = node.GetNodeTM(session.Core().GetTime()).GetTrans();
        const Point3 wanted = ToPoint3(c.NamedPoint("at", {}));
        // Each axis must lie within 1e-4 of the expected coordinate.
        for (int axis = 0; axis < 3; ++axis) script::ExpectNear(at[axis], wanted[axis], 1e-4, name + " position");
    }
    if (c.HasNamed("color")) script::ExpectEqual(node.GetWireColor(), WireColorOf(c), name + " wire colour");
    if (c.HasNamed("handle")) {
        // The expected handle must lie between 1 and kLastNodeHandle.
        script::ExpectEqual(node.GetHandle(), c.NamedLongInt("handle", 0, 1, kLastNodeHandle), name + " handle");
    }
    if (c.HasNamed("parent")) {
        // Empty for a node right under the scene root.
        HostNode* parent = node.Parent();
        // No parent and the scene root both count as top level, which parent= expects as an empty
        // name.
        const bool topLevel = !parent || parent == session.Core().Root();
        script::ExpectEqual(topLevel ? std::string() : Narrow(parent->GetName()), c.NamedName("parent", ""),
                            name + " parent");
    }
}

void Load(Session& session, const Command& c)
{
    c.RequireArgCount(1);
    const std::string path = InputPath(session.Paths().outDir, c.name, c.Text(0, "file"));
    try {
        // The factory is given the session's scatter class so scatter objects in the file can be
        // created; ReportLineSteps reports progress as the load goes.
        LoadScene(session.Core(), path, SceneObjectFactory(&session.ScatterClass()), script::ReportLineSteps);
    } catch (const SceneFileError& error) {
        throw script::ScriptError(std::string("load: ") + error.what());
    }
}

void Save(Session& session, const Command& c)
{
    c.RequireArgCount(1);
    // The scene is written through the session's output-file handling, relative to the output
    // folder.
    WriteOutputFile(session, c, 0, [&](std::ostream& out) { SaveScene(session.Core(), out); });
}

} // namespace

void AddSceneNode(Session& session, const Command& command, Object* object)
{
    // The object goes with a name refused here; once handed to the scene, the scene owns it.
    const auto release = [](Object* made) { made->DeleteThis(); };
    // DeleteThis frees the object if a check below throws first, such as a bad or duplicate name.
    std::unique_ptr<Object, decltype(release)> owned(object, release);
    const std::string name = command.Name(0, "name");
    if (session.Core().FindNode(Wide(name))) throw script::ScriptError("a node named " + name + " exists already");
    HostNode* node = nullptr;
    try {
        // Ownership is released into the call, because the scene owns the object once it is added.
        node = session.Core().AddNode(Wide(name), owned.release());
    } catch (const NodeHandlesExhausted& error) {
        throw script::ScriptError(command.name + ": " + error.what());
    }
    // An identity matrix with only the at= translation, so new nodes are never rotated or scaled.
    Matrix3 tm(1);
    tm.SetTrans(ToPoint3(command.NamedPoint("at", {})));
    node->SetNodeTM(tm);
    node->SetWireColor(WireColorOf(command));
}

float PositiveNamed(const Command& command, const char* key, double fallback)
{
    // Cast to float before the check, so a value that only a double can hold is refused.
    const auto value = static_cast<float>(command.NamedFloat(key, fallback));
    RequireAboveZero(command, key, {value});
    return value;
}

DWORD WireColorOf(const Command& command)
{
    if (!command.HasNamed("color")) return kDefaultWireColor;
    const std::string text = command.NamedText("color", "");
    // Exactly six hex digits; a prefix, sign or space fails.
    if (text.size() != kHexColorDigits || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw script::ScriptError(command.name + ": color: expected RRGGBB in hex, got \"" + text + "\"");
    }
    const unsigned long rgb = std::stoul(text, nullptr, 16);
    // Swaps red and blue: text RRGGBB becomes 0x00BBGGRR. "FF8000" gives 0xFF | 0x8000 | 0, which
    // is 0x0080FF.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

void RegisterSceneCommands(script::CommandRegistry& registry, Session* session)
{
    // Adapts a handler taking the session to the registry's callback type; each callback holds the
    // session pointer.
    const auto bind = [session](void (*handler)(Session&, const Command&)) {
        return [session, handler](const Command& c) { handler(*session, c); };
    };
    registry.Register("add-box", "add-box NAME [size=W,L,H] [at=X,Y,Z] [color=RRGGBB]", bind(AddBox));
    registry.Register("add-sphere", "add-sphere NAME [radius=R] [segments=N] [at=X,Y,Z] [color=RRGGBB]", bind(AddSphere));
    registry.Register("add-cylinder", "add-cylinder NAME [radius=R] [height=H] [sides=N] [at=X,Y,Z] [color=RRGGBB]",
                      bind(AddCylinder));
    registry.Register("add-plane", "add-plane NAME [width=W] [length=L] [segments=N] [at=X,Y,Z] [color=RRGGBB]",
                      bind(AddPlane));
    registry.Register("add-point", "add-point NAME [at=X,Y,Z] [color=RRGGBB]  (a helper without geometry)",
                      bind(AddPoint));
    registry.Register("expect-node", "expect-node NAME [at=X,Y,Z] [color=RRGGBB] [handle=H] [parent=NAME]",
                      bind(ExpectNode));
    registry.Register("save", "save FILE  (the scene; relative to the output folder)", bind(Save));
    registry.Register("load", "load FILE  (replaces the scene; a damaged file fails and keeps it)", bind(Load));
    registry.Register("reset-scene", "reset-scene  (deletes every node)", [session](const Command& c) {
        c.RequireArgCount(0);
        // Deletes the nodes directly; no file is read.
        session->Core().DeleteAllNodes();
    });
}

} // namespace verdigo::host
