/*
 * Registers four script commands. add-terrain and add-obj build a mesh and hand it to
 * AddSceneNode, which names, places and colours the new node. node-transform and object-offset
 * build one Matrix3 from the named scale, rotation and position and set it on an existing node.
 */
#include "commands/surface_commands.h"

#include "commands/object_commands.h"
#include "commands/scene_commands.h"
#include "commands/script_geometry.h"
#include "scene/mesh_object.h"
#include "scene/obj_import.h"
#include "scene/terrain.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace {

using script::Command;

// Converts degrees to radians; for example, 90 degrees becomes about 1.5708.
const float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// Named as written: segments=0 fails as "segments", not as the side it sets.
int SegmentsNamed(const Command& command, const char* key, int fallback)
{
    // When the fallback is used and lies out of range, the error quotes empty text, because the
    // key was not written.
    const int value = command.NamedInt(key, fallback);
    if (value < 1 || value > kMaxTerrainSegments) {
        throw script::ScriptError(command.name + ": " + key + " must lie in [1, " +
                                  std::to_string(kMaxTerrainSegments) + "], got " + command.NamedText(key, ""));
    }
    return value;
}

void AddTerrain(Session& session, const Command& command)
{
    command.RequireArgCount(1);
    command.RejectUnknownNamed({"width", "length", "segments", "width-segments", "length-segments", "noise-height",
                                "noise-size", "seed", "at", "color"});
    TerrainShape shape;
    shape.width = PositiveNamed(command, "width", shape.width);
    shape.length = PositiveNamed(command, "length", shape.length);
    // segments only sets the fallback for both sides. For example, segments=8 width-segments=4
    // gives 4 across the width and 8 along the length.
    const int segments = SegmentsNamed(command, "segments", shape.widthSegments);
    shape.widthSegments = SegmentsNamed(command, "width-segments", segments);
    shape.lengthSegments = SegmentsNamed(command, "length-segments", segments);
    // Unlike the sizes, noise-height is not required to be positive, so zero or a negative height
    // passes.
    shape.noiseHeight = static_cast<float>(command.NamedFloat("noise-height", shape.noiseHeight));
    shape.noiseSize = PositiveNamed(command, "noise-size", shape.noiseSize);
    // Read as an int and converted, so a negative seed wraps; for example, -1 becomes 4294967295.
    shape.seed = static_cast<uint32_t>(command.NamedInt("seed", static_cast<int>(shape.seed)));
    // The new mesh object passes to AddSceneNode, which drops it when the name is taken or no
    // handle is left.
    AddSceneNode(session, command, new HostMeshObject(BuildTerrainMesh(shape)));
}

void AddObj(Session& session, const Command& command)
{
    command.RequireArgCount(2);
    command.RejectUnknownNamed({"at", "color"});
    // A relative file name resolves against the script's own folder.
    const std::string path = command.PathBesideScript(command.Text(1, "file"));
    try {
        AddSceneNode(session, command, new HostMeshObject(ReadObjMesh(path)));
    } catch (const ObjImportError& error) {
        // Import failures become script errors prefixed with the command name, so the script
        // reports which line failed.
        throw script::ScriptError(command.name + ": " + error.what());
    }
}

// Scale, then the rotations about x, y and z (degrees), then the position: the order the host's transform
// dialogs use.
Matrix3 TransformFrom(const Command& command)
{
    command.RejectUnknownNamed({"position", "rotation", "scale"});
    const Point3 scale = ToPoint3(command.NamedPoint("scale", {1, 1, 1}));
    // All three angles convert together, for example 0,90,0 to 0,1.5708,0.
    const Point3 rotation = ToPoint3(command.NamedPoint("rotation", {0, 0, 0})) * kRadiansPerDegree;
    Matrix3 tm = ScaleMatrix(scale);
    // Each call applies after what the matrix already holds, so a point is scaled, then turned
    // about x, y and z, and only then moved.
    tm.RotateX(rotation.x);
    tm.RotateY(rotation.y);
    tm.RotateZ(rotation.z);
    tm.Translate(ToPoint3(command.NamedPoint("position", {0, 0, 0})));
    return tm;
}

} // namespace

// Every handler captures `session` as a raw pointer, so the session must outlive the registry's
// use of these commands.
void RegisterSurfaceCommands(script::CommandRegistry& registry, Session* session)
{
    registry.Register("add-terrain",
                      "add-terrain NAME [width=W] [length=L] [segments=N] [width-segments=N] [length-segments=N] "
                      "[noise-height=H] [noise-size=S] [seed=N] [at=X,Y,Z] [color=RRGGBB]",
                      [session](const Command& c) { AddTerrain(*session, c); });
    registry.Register("add-obj", "add-obj NAME FILE [at=X,Y,Z] [color=RRGGBB]  (a mesh node from a Wavefront OBJ file)",
                      [session](const Command& c) { AddObj(*session, c); });
    registry.Register("node-transform", "node-transform NAME [position=X,Y,Z] [rotation=X,Y,Z] [scale=X,Y,Z]",
                      [session](const Command& c) {
                          c.RequireArgCount(1);
                          // This sets the node's own transform.
                          NodeNamed(*session, c, 0).SetNodeTM(TransformFrom(c));
                      });
    registry.Register("object-offset", "object-offset NAME [position=X,Y,Z] [rotation=X,Y,Z] [scale=X,Y,Z]",
                      [session](const Command& c) {
                          c.RequireArgCount(1);
                          // Unlike node-transform, this sets where the object sits relative to its
                          // node.
                          NodeNamed(*session, c, 0).SetObjectOffset(TransformFrom(c));
                      });
}

} // namespace verdigo::host
