#include "commands/export_commands.h"

#include <IParticleObjectExt.h>
#include <iostream>
#include <memory>
#include <triobj.h>

#include "commands/finite_exports.h"
#include "commands/object_commands.h"
#include "commands/output_files.h"
#include "scene/converted_mesh.h"
#include "scene/obj_export.h"
#include "scene/obj_import.h"
#include "script/expect.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace {

using script::Command;

Object& ObjectOf(HostNode& node)
{
    Object* object = node.GetObjectRef();
    if (!object) throw script::ScriptError("node " + Narrow(node.GetName()) + " has no object");
    return *object;
}

// Prints the mesh's size once it is written, so that a failed write reports the failure only.
void WriteMeshFile(Session& session, const Command& c, HostNode& node, const Mesh& mesh)
{
    RequireFiniteMesh(c, node, mesh, session.Core().GetTime());
    WriteOutputFile(session, c, 1, [&](std::ostream& out) { WriteObjMesh(mesh, out); });
    std::cout << "mesh " << mesh.getNumVerts() << " vertices " << mesh.getNumFaces() << " faces\n";
}

// The node's object as one triangle mesh, asked for as a mesh consumer does: through conversion, or with
// render=on through the render mesh. Writes it as OBJ and prints its size.
void ExportMesh(Session& session, const Command& c)
{
    c.RequireArgCount(2);
    c.RejectUnknownNamed({"render"});
    HostNode& node = NodeNamed(session, c, 0);
    Object& object = ObjectOf(node);
    const TimeValue t = session.Core().GetTime();
    OutputPath(session.Paths().outDir, c.name, c.Text(1, "file"));   // a bad name fails before any conversion
    if (c.NamedBool("render", false)) {
        if (object.SuperClassID() != GEOMOBJECT_CLASS_ID) {
            throw script::ScriptError("export-mesh: not a geometry object");
        }
        View view;
        BOOL needDelete = FALSE;
        Mesh* mesh = RequireMade(static_cast<GeomObject&>(object).GetRenderMesh(t, &node, view, needDelete));
        const std::unique_ptr<Mesh> owned(needDelete ? mesh : nullptr);
        WriteMeshFile(session, c, node, *mesh);
        return;
    }
    if (!object.CanConvertToType(triObjectClassID)) throw script::ScriptError("export-mesh: no conversion to a mesh");
    const ConvertedMesh mesh(object, t);
    WriteMeshFile(session, c, node, *mesh.Get());
}

// Reads an OBJ file back and checks its size.
void ExpectMesh(Session& session, const Command& c)
{
    c.RequireArgCount(1);
    c.RejectUnknownNamed({"verts", "faces"});
    Mesh mesh;
    try {
        mesh = ReadObjMesh(InputPath(session.Paths().outDir, c.name, c.Text(0, "file")), ObjFaces::MayBeNone);
    } catch (const ObjImportError& error) {
        throw script::ScriptError(std::string("expect-mesh: ") + error.what());
    }
    if (c.HasNamed("verts")) script::ExpectEqual(mesh.getNumVerts(), c.NamedInt("verts", 0), "mesh vertices");
    if (c.HasNamed("faces")) script::ExpectEqual(mesh.getNumFaces(), c.NamedInt("faces", 0), "mesh faces");
}

IParticleObjectExt& ParticlesOf(HostNode& node)
{
    BaseInterface* found = ObjectOf(node).GetInterface(PARTICLEOBJECTEXT_INTERFACE);
    if (!found) throw script::ScriptError("node " + Narrow(node.GetName()) + " offers no particles");
    return *static_cast<IParticleObjectExt*>(found);
}

std::string Csv(const Point3* p)
{
    if (!p) return ",,";
    return script::FormatNumber(p->x) + "," + script::FormatNumber(p->y) + "," + script::FormatNumber(p->z);
}

// A CSV field: as it is, or quoted with its quotes doubled when a comma, quote or line break in it would otherwise
// split or end the row.
std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// One CSV row per particle: index, source node (the particle's group), position, orientation (axis times angle),
// scale, scale per axis.
void DumpParticles(Session& session, const Command& c)
{
    c.RequireArgCount(2);
    HostNode& node = NodeNamed(session, c, 0);
    IParticleObjectExt& particles = ParticlesOf(node);
    particles.UpdateParticles(&node, session.Core().GetTime());
    const int count = particles.NumParticles();
    // A particle that is not finite fails the write there: the older file stays.
    WriteOutputFile(session, c, 1, [&](std::ostream& out) {
        out << "index,source,px,py,pz,ox,oy,oz,scale,sx,sy,sz\n";
        for (int i = 0; i < count; ++i) {
            const ParticleValues values = ReadParticle(particles, i);
            RequireFiniteParticle(c, node, i, values);
            INode* group = particles.GetParticleGroup(i);
            out << i << ',' << CsvField(group ? Narrow(group->GetName()) : "") << ',' << Csv(values.position) << ','
                << Csv(values.orientation) << ',' << script::FormatNumber(values.scale) << ','
                << Csv(values.scaleXYZ) << '\n';
        }
    });
    std::cout << "particles " << count << "\n";
}

} // namespace

void RegisterExportCommands(script::CommandRegistry& registry, Session* session)
{
    const auto bind = [session](void (*handler)(Session&, const Command&)) {
        return [session, handler](const Command& c) { handler(*session, c); };
    };
    registry.Register("export-mesh", "export-mesh NODE FILE [render=on]  (the object's mesh as OBJ)", bind(ExportMesh));
    registry.Register("expect-mesh", "expect-mesh FILE [verts=N] [faces=N]  (reads an OBJ file back)", bind(ExpectMesh));
    registry.Register("dump-particles", "dump-particles NODE FILE  (the object's particles as CSV)", bind(DumpParticles));
    registry.Register("expect-particles", "expect-particles NODE COUNT", [session](const Command& c) {
        c.RequireArgCount(2);
        IParticleObjectExt& particles = ParticlesOf(NodeNamed(*session, c, 0));
        script::ExpectEqual(particles.NumParticles(), c.Int(1, "count"), "particle count");
    });
}

} // namespace verdigo::host
