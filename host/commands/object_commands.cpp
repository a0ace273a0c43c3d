/*
 * Registers the script commands that create and delete nodes, set the host time, set and check
 * parameter values, and search the plug-in's log. Parameters are reached through parameter block 0
 * of a node's object and looked up by their internal names. They are read or written at the core's
 * current time: as float when the definition's type is TYPE_FLOAT, and as int otherwise. When a
 * node or parameter lookup fails, the error names the nearest known name. NodeNamed and
 * LogIncompleteness are also used by the other command files.
 */
#include "commands/object_commands.h"

#include <algorithm>
#include <cstring>
#include <iparamb2.h>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_read.h"
#include "script/expect.h"
#include "script/nearest_name.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace {

using script::Command;

// A node without an object, or an object without block 0, fails the line.
IParamBlock2& BlockOf(HostNode& node)
{
    Object* object = node.GetObjectRef();
    IParamBlock2* block = object ? object->GetParamBlockByID(0) : nullptr;
    if (!block) throw script::ScriptError("node " + Narrow(node.GetName()) + " has no parameter block");
    return *block;
}

// Definitions without an internal name are skipped and can never match; the names gathered are
// only used for the nearest-name hint when nothing matches.
const ParamDef& ParamNamed(IParamBlock2& block, const std::string& name)
{
    std::vector<std::string> known;
    for (const ParamDef& def : block.GetDesc()->paramdefs) {
        if (!def.int_name) continue;
        known.push_back(Narrow(def.int_name));
        if (known.back() == name) return def;
    }
    const std::string nearest = script::NearestName(name, known);
    throw script::ScriptError("unknown parameter " + name +
                              (nearest.empty() ? "" : " (nearest known: " + nearest + ")"));
}

// Any type other than TYPE_FLOAT is read as int; the validity interval is filled in but not used.
double ReadParam(Session& session, IParamBlock2& block, const ParamDef& def)
{
    Interval valid = FOREVER;
    const TimeValue t = session.Core().GetTime();
    if (def.type == TYPE_FLOAT) {
        float value = 0.0f;
        block.GetValue(def.id, t, value, valid);
        return value;
    }
    int value = 0;
    block.GetValue(def.id, t, value, valid);
    return value;
}

void CreateObject(Session& session, const Command& command)
{
    command.RequireArgCount(1);
    const std::string name = command.Name(0, "name");
    // A name an existing node already has is refused before any object is created.
    if (session.Core().FindNode(Wide(name))) throw script::ScriptError("a node named " + name + " exists already");
    auto* object = static_cast<Object*>(session.ScatterClass().Create(FALSE));
    if (!object) throw script::ScriptError("the module created no object");
    session.Core().AddNode(Wide(name), object);
}

void SetParam(Session& session, const Command& command)
{
    command.RequireArgCount(3);
    IParamBlock2& block = BlockOf(NodeNamed(session, command, 0));
    const ParamDef& def = ParamNamed(block, command.Text(1, "parameter"));
    const TimeValue t = session.Core().GetTime();
    // The value's parse follows the parameter's type: Float for float parameters, Int for every
    // other type.
    if (def.type == TYPE_FLOAT) {
        block.SetValue(def.id, t, static_cast<float>(command.Float(2, "value")));
    } else {
        block.SetValue(def.id, t, command.Int(2, "value"));
    }
}

void ExpectParam(Session& session, const Command& command)
{
    command.RequireArgCount(3);
    command.RejectUnknownNamed({"tolerance"});
    IParamBlock2& block = BlockOf(NodeNamed(session, command, 0));
    const std::string name = command.Text(1, "parameter");
    const ParamDef& def = ParamNamed(block, name);
    // The default tolerance of 1e-6 also applies to int parameters, whose values are compared as
    // doubles.
    script::ExpectNear(ReadParam(session, block, def), command.Float(2, "value"),
                       command.NamedFloat("tolerance", 1e-6), name);
}

void ExpectLog(Session& session, const Command& command)
{
    command.RequireArgCount(1);
    const std::string prefix = command.Text(0, "line");
    std::string text;
    try {
        text = session.ReadLog();
    } catch (const FileReadError& error) {
        const char* failed = error.Step() == FileReadStep::Open ? "could not be opened" : "could not be read";
        throw script::ScriptError("the plug-in's log " + std::string(failed) + ": " + session.LogPath() + ": " +
                                  error.Reason());
    }
    // find returns npos on the last line, which min clamps to the text's end; start = end + 1 then
    // passes the end and the loop stops.
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        // Compares the line's first prefix.size() characters, so a line shorter than the prefix
        // never matches; for prefix "seed", a line "seed=4" matches.
        if (std::string_view(text).substr(start, end - start).compare(0, prefix.size(), prefix) == 0) return;
        start = end + 1;
    }
    // A line the plug-in failed to end runs on into the next one, where no prefix finds it.
    const std::string incomplete = LogIncompleteness(session);
    throw script::ScriptError("the log has no line starting with \"" + prefix + "\"" +
                              (incomplete.empty() ? "" : "; the log is " + incomplete));
}

} // namespace

std::string LogIncompleteness(const Session& session)
{
    // A nonzero value is an error number, turned into its text by strerror.
    const int error = session.LogWriteError();
    return error == 0 ? "" : std::string("incomplete: writing to it failed: ") + std::strerror(error);
}

HostNode& NodeNamed(Session& session, const Command& command, std::size_t index)
{
    const std::string name = command.Name(index, "node");
    // Only a failed lookup pays for the nearest-name search below.
    if (HostNode* node = session.Core().FindNode(Wide(name))) return *node;
    // Only a failed lookup gathers the names, one pass over the nodes.
    std::vector<std::string> names;
    for (const auto& [handle, node] : session.Core().Nodes()) names.push_back(Narrow(node->GetName()));
    const std::string nearest = script::NearestName(name, names);
    throw script::ScriptError(command.name + ": no node named " + name +
                              (nearest.empty() ? "" : " (nearest known: " + nearest + ")"));
}

void RegisterObjectCommands(script::CommandRegistry& registry, Session* session)
{
    registry.Register("create-object", "create-object NAME  (a scatter object on a new node)",
                      [session](const Command& c) { CreateObject(*session, c); });
    registry.Register("delete-node", "delete-node NAME", [session](const Command& c) {
        c.RequireArgCount(1);
        // The node is looked up by name first, so an unknown name fails with the nearest-name hint
        // before anything is deleted.
        session->Core().DeleteNode(&NodeNamed(*session, c, 0));
    });
    registry.Register("time", "time TICKS  (the host's current time)", [session](const Command& c) {
        c.RequireArgCount(1);
        session->Core().SetTime(c.Int(0, "ticks"));
    });
    registry.Register("set", "set NODE PARAMETER VALUE", [session](const Command& c) { SetParam(*session, c); });
    registry.Register("expect-param", "expect-param NODE PARAMETER VALUE [tolerance=T]",
                      [session](const Command& c) { ExpectParam(*session, c); });
    registry.Register("expect-log", "expect-log \"TEXT\"  (some log line starts with TEXT)",
                      [session](const Command& c) { ExpectLog(*session, c); });
}

} // namespace verdigo::host
