/*
 * Registers the script commands that build and check a scatter object's source list, surface list
 * and instance records. The three add commands all put their changes into one InstanceBatch that
 * their lambdas share. The runner's hooks flush that batch before any other command and after the
 * run. So a run of consecutive add lines reaches its object together, and every other command sees
 * data that has already been written. The erase and expect commands read the object's ScatterData
 * directly with ReadScatterData, and erase-instances writes it back whole. ScatterObjectOf turns a
 * named node into its scatter object for all of them.
 */
#include "commands/instance_commands.h"

#include <cmath>
#include <memory>

#include "commands/instance_batch.h"
#include "commands/object_commands.h"
#include "commands/scatter_data.h"
#include "core/wire_color.h"
#include "commands/script_geometry.h"
#include "script/expect.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace {

using script::Command;

// Colour kept by an instance whose source node cannot be found or has no object; otherwise the
// source's wire colour replaces it.
const Point3 kUnknownSourceColor(0.5f, 0.9f, 0.4f);
// These three names are both the registered command names and the ones the BeforeEachCommand hook
// lets pass without a flush, so changing one here changes both.
const char* const kAddSource = "add-source";
const char* const kAddSurface = "add-surface";
const char* const kAddInstance = "add-instance";

// Falls back to "#" and the handle, e.g. "#42", when the core has no node with that handle, so a
// list entry whose node was deleted still shows in expect-sources output.
std::string NodeNameOf(Session& session, uint32_t handle)
{
    INode* node = session.Core().GetINodeByHandle(handle);
    return node ? Narrow(node->GetName()) : "#" + std::to_string(handle);
}

// Appends NODE's handle to the object's source or surface list.
void AddListEntry(Session& session, InstanceBatch& batch, const Command& c, std::vector<uint32_t> ScatterData::*list)
{
    c.RequireArgCount(2);
    // The handle goes into the data the batch holds for the object, not straight into the object,
    // and reaches it when the batch flushes.
    ScatterData& data = batch.DataOf(ScatterObjectOf(session, c, 0), session.Core());
    (data.*list).push_back(NodeNamed(session, c, 1).GetHandle());
}

// One instance of source slot S at a world point: upright, uniformly scaled, with the source's box and colour.
void AddInstance(Session& session, InstanceBatch& batch, const Command& c)
{
    c.RequireArgCount(3);
    c.RejectUnknownNamed({"scale"});
    ScatterData& data = batch.DataOf(ScatterObjectOf(session, c, 0), session.Core());
    // The slot is checked against the source list as the batch holds it, so a source added by an
    // earlier add-source line of the same run already counts.
    const int slot = c.Int(1, "source slot");
    // A record of a slot the object does not have is what a damaged scene may hold, not an instance to add.
    const size_t sources = data.sources.size();
    if (slot < 0 || static_cast<size_t>(slot) >= sources) {
        // For three sources the message reads "3 sources (slots 0 to 2)"; for one, "1 source (slot
        // 0)".
        const std::string has = sources == 0   ? "no source"
                                : sources == 1 ? "1 source (slot 0)"
                                               : std::to_string(sources) + " sources (slots 0 to " +
                                                     std::to_string(sources - 1) + ")";
        throw script::ScriptError(c.name + ": argument 2 (source slot): the object has " + has + ", got " +
                                  std::to_string(slot));
    }
    const float scale = static_cast<float>(c.NamedFloat("scale", 1.0));
    ScatterInstance instance;
    // The first three rows are a rotation-free uniform scale and the fourth is the translation, so
    // scale=2 at 1,2,3 gives rows (2,0,0), (0,2,0), (0,0,2), (1,2,3).
    instance.rows[0] = Point3(scale, 0, 0);
    instance.rows[1] = Point3(0, scale, 0);
    instance.rows[2] = Point3(0, 0, scale);
    instance.rows[3] = ToPoint3(c.Point(2, "position"));
    instance.sourceIndex = slot;
    instance.color = kUnknownSourceColor;
    // The source is looked up by handle now, so a source node deleted since it was added leaves
    // the default colour and the box's default-constructed corners in the record.
    INode* source = session.Core().GetINodeByHandle(data.sources[static_cast<size_t>(slot)]);
    Box3 box;
    if (source && source->GetObjectRef()) {
        // The box is the source's local bounds at the core's current time, not at any later render
        // time.
        source->GetObjectRef()->GetLocalBoundBox(session.Core().GetTime(), source, nullptr, box);
        instance.color = WireColorToRgb(source->GetWireColor());
    }
    instance.boundsMin = box.pmin;
    instance.boundsMax = box.pmax;
    data.instances.push_back(instance);
}

// Works on the object's data directly, not through the batch; the runner hook has already flushed
// any pending add lines before this command runs.
void EraseInstances(Session& session, const Command& c)
{
    c.RequireArgCount(3);
    Object& object = ScatterObjectOf(session, c, 0);
    ScatterData data = ReadScatterData(object);
    const Point3 centre = ToPoint3(c.Point(1, "centre"));
    const float radius = static_cast<float>(c.Float(2, "radius"));
    // A negative radius would square to a positive one and erase as if it were its size.
    if (!(radius >= 0.0f)) {
        throw script::ScriptError(c.name + ": argument 3 (radius): expected a number not below 0, got \"" +
                                  c.Text(2) + "\"");
    }
    // Survivors keep their order, so instance indices after an erase are the old ones with the
    // erased entries closed up.
    std::vector<ScatterInstance> kept;
    for (const ScatterInstance& instance : data.instances) {
        // An instance stays when its squared distance is at least radius squared, so one exactly
        // on the sphere survives and radius 0 erases nothing; centre 0,0,0 radius 2 keeps 2,0,0 (4
        // >= 4) and erases 1,1,0 (2 < 4).
        if (LengthSquared(instance.rows[3] - centre) >= radius * radius) kept.push_back(instance);
    }
    data.instances = kept;
    WriteScatterData(object, data);
}

void ExpectList(Session& session, const Command& c, std::vector<uint32_t> ScatterData::*list, const char* what)
{
    // With only OBJECT given, the expected list is empty and the object's list must be empty too.
    c.RequireArgCount(1, 1000);
    const ScatterData data = ReadScatterData(ScatterObjectOf(session, c, 0));
    std::string actual;
    // Both sides are names joined by single spaces and compared as whole strings, so order and
    // duplicates matter.
    for (uint32_t handle : data.*list) actual += (actual.empty() ? "" : " ") + NodeNameOf(session, handle);
    std::string expected;
    // The expected names are taken as written and not looked up, so a deleted node can only be
    // matched by its "#handle" form.
    for (size_t k = 1; k < c.ArgCount(); ++k) expected += (expected.empty() ? "" : " ") + c.Name(k, "node");
    script::ExpectEqual(actual, expected, what);
}

void ExpectInstance(Session& session, const Command& c)
{
    c.RequireArgCount(2);
    c.RejectUnknownNamed({"source", "at", "scale", "tolerance"});
    const ScatterData data = ReadScatterData(ScatterObjectOf(session, c, 0));
    const int index = c.Int(1, "index");
    // Refuses a negative index and any index at or past the count; the message gives both the
    // index and the count.
    if (index < 0 || index >= static_cast<int>(data.instances.size())) {
        throw script::ScriptError("expect-instance: there is no instance " + std::to_string(index) + " of " +
                                  std::to_string(data.instances.size()));
    }
    const ScatterInstance& instance = data.instances[static_cast<size_t>(index)];
    // One tolerance serves both the position and the scale checks.
    const double tolerance = c.NamedFloat("tolerance", 1e-4);
    const std::string what = "instance " + std::to_string(index);
    if (c.HasNamed("source")) script::ExpectEqual(instance.sourceIndex, c.NamedInt("source", 0), what + " source");
    if (c.HasNamed("at")) {
        const Point3 at = ToPoint3(c.NamedPoint("at", {}));
        // Each axis is compared on its own, so the tolerance bounds every coordinate separately
        // rather than the distance.
        for (int axis = 0; axis < 3; ++axis) script::ExpectNear(instance.rows[3][axis], at[axis], tolerance, what + " position");
    }
    if (c.HasNamed("scale")) {
        // Measured in double precision: the squares of an axis as long as a float allows would overflow a float.
        const Point3& axis = instance.rows[0];
        script::ExpectNear(std::hypot(double{axis.x}, double{axis.y}, double{axis.z}), c.NamedFloat("scale", 1),
                           tolerance, what + " scale");
    }
}

// The count exactly, or within min= and max= (for painting, whose samples are random).
void ExpectInstanceCount(Session& session, const Command& c)
{
    c.RequireArgCount(1, 2);
    c.RejectUnknownNamed({"min", "max"});
    const ScatterData data = ReadScatterData(ScatterObjectOf(session, c, 0));
    // Widened to long long so the comparison with the parsed count and the min/max values happens
    // in one signed type.
    const auto count = static_cast<long long>(data.instances.size());
    // An exact count and min/max may be given together; every check that is given runs, in this
    // order.
    if (c.ArgCount() == 2) script::ExpectEqual(count, c.Int(1, "count"), "instance count");
    const std::string got = " instances, got " + std::to_string(count);
    // The message quotes min as the script wrote it, e.g. "at least 10 instances, got 7".
    if (c.HasNamed("min")) script::Expect(count >= c.NamedInt("min", 0), "at least " + c.NamedText("min", "") + got);
    if (c.HasNamed("max")) script::Expect(count <= c.NamedInt("max", 0), "at most " + c.NamedText("max", "") + got);
}

void ExpectCountLabel(Session& session, const Command& c)
{
    c.RequireArgCount(1);
    const ScatterData data = ReadScatterData(ScatterObjectOf(session, c, 0));
    const std::vector<HWND>& pages = session.Core().Panel().Pages();
    // Only the first open rollup page is read for the label.
    if (pages.empty()) throw script::ScriptError("no rollup is open");
    wchar_t label[64] = {};
    // Reads at most 63 characters plus the terminator into the zero-filled buffer.
    GetDlgItemTextW(pages.front(), 1063, label, 64);
    // For 12 records the label must read exactly "Instances: 12".
    script::ExpectEqual(Narrow(label), "Instances: " + std::to_string(data.instances.size()), "count label");
}

} // namespace

Object& ScatterObjectOf(Session& session, const Command& command, std::size_t index)
{
    // The name is read first so the failure message can quote it.
    const std::string nodeName = command.Name(index, "object");
    Object* object = NodeNamed(session, command, index).GetObjectRef();
    // Compares class IDs with the session's scatter class, so a node holding another kind of
    // object, or none, fails the line.
    if (!object || !(object->ClassID() == session.ScatterClass().ClassID())) {
        throw script::ScriptError("node " + nodeName + " holds no scatter object");
    }
    return *object;
}

void RegisterInstanceCommands(script::CommandRegistry& registry, script::ScriptRunner& runner, Session* session)
{
    // Owned jointly by the hooks and the three add lambdas, so it lives as long as any of them.
    const auto batch = std::make_shared<InstanceBatch>();
    runner.BeforeEachCommand([batch](const Command& c) {
        // Any command other than the three add commands first writes out the pending additions, so
        // it never sees stale data.
        if (c.name != kAddSource && c.name != kAddSurface && c.name != kAddInstance) batch->Flush();
    });
    // Flushes add lines that end the script, which no later command would flush.
    runner.AfterTheRun([batch] { batch->Flush(); });
    // The session is captured as a pointer and dereferenced on each call, so it must outlive the
    // registered commands.
    registry.Register(kAddSource, std::string(kAddSource) + " OBJECT NODE  (appends NODE to the object's sources)",
                      [session, batch](const Command& c) {
                          AddListEntry(*session, *batch, c, &ScatterData::sources);
                      });
    registry.Register(kAddSurface, std::string(kAddSurface) + " OBJECT NODE  (appends NODE to the object's surfaces)",
                      [session, batch](const Command& c) {
                          AddListEntry(*session, *batch, c, &ScatterData::surfaces);
                      });
    registry.Register(kAddInstance, std::string(kAddInstance) + " OBJECT SOURCE_SLOT X,Y,Z [scale=S]",
                      [session, batch](const Command& c) { AddInstance(*session, *batch, c); });
    registry.Register("erase-instances", "erase-instances OBJECT X,Y,Z RADIUS  (those strictly within RADIUS)",
                      [session](const Command& c) { EraseInstances(*session, c); });
    registry.Register("expect-instances", "expect-instances OBJECT COUNT | min=N [max=N]",
                      [session](const Command& c) { ExpectInstanceCount(*session, c); });
    registry.Register("expect-rollup-count", "expect-rollup-count OBJECT  (the open rollup shows its instance count)",
                      [session](const Command& c) { ExpectCountLabel(*session, c); });
    registry.Register("expect-sources", "expect-sources OBJECT [NODE...]  (the source list, in order)",
                      [session](const Command& c) { ExpectList(*session, c, &ScatterData::sources, "sources"); });
    registry.Register("expect-surfaces", "expect-surfaces OBJECT [NODE...]  (the surface list, in order)",
                      [session](const Command& c) { ExpectList(*session, c, &ScatterData::surfaces, "surfaces"); });
    registry.Register("expect-instance", "expect-instance OBJECT INDEX [source=S] [at=X,Y,Z] [scale=S] [tolerance=T]",
                      [session](const Command& c) { ExpectInstance(*session, c); });
}

} // namespace verdigo::host
