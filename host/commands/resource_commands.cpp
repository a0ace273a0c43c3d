#include "commands/resource_commands.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "commands/instance_commands.h"
#include "commands/process_memory.h"
#include "commands/scatter_data.h"
#include "commands/output_files.h"
#include "io/file_read.h"
#include "script/expect.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace {

using script::Command;

const size_t kBytesPerMiB = size_t(1) << 20;
// The bounds a session can ask for: a base of up to 1 TiB and up to 1 MiB for each instance.
const script::IntRange kBaseMiBRange{0, 1 << 20};
const script::IntRange kBytesPerInstanceRange{0, 1 << 20};
// Files compared byte for byte are read whole; a larger one fails unread.
const std::uintmax_t kMaxComparedFileBytes = std::uintmax_t(1) << 30;

std::string MiB(size_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / static_cast<double>(kBytesPerMiB));
    return text;
}

// Fails when `bytes` exceed `baseMiB` plus `perInstance` bytes for each instance.
void ExpectWithin(size_t bytes, int baseMiB, int perInstance, size_t instances, const std::string& what)
{
    const size_t bound = static_cast<size_t>(baseMiB) * kBytesPerMiB + static_cast<size_t>(perInstance) * instances;
    script::Expect(bytes <= bound, what + " of at most " + MiB(bound) + " for " + std::to_string(instances) +
                                       " instances, got " + MiB(bytes));
}

// Prints the process's memory and, with OBJECT, its instance count; with base= and per-instance= fails when the
// heap holds more than the base plus that much per instance.
void Memory(Session& session, const Command& c)
{
    c.RequireArgCount(0, 1);
    c.RejectUnknownNamed({"base", "per-instance"});
    const bool bounded = c.HasNamed("base") || c.HasNamed("per-instance");
    if (bounded && (c.ArgCount() == 0 || !c.HasNamed("base") || !c.HasNamed("per-instance"))) {
        throw script::ScriptError(c.name + ": a bound needs OBJECT, base=MIB and per-instance=BYTES");
    }
    const int baseMiB = c.NamedInt("base", 0, kBaseMiBRange);
    const int perInstance = c.NamedInt("per-instance", 0, kBytesPerInstanceRange);
    const ProcessMemory memory = ReadProcessMemory();
    size_t instances = 0;
    std::string line = "memory";
    if (c.ArgCount() == 1) {
        instances = ReadScatterData(ScatterObjectOf(session, c, 0)).instances.size();
        line += " instances=" + std::to_string(instances);
    }
    std::cout << line << " heap=" << MiB(memory.heapBytes) << " resident=" << MiB(memory.residentBytes)
              << " peak=" << MiB(memory.peakResidentBytes) << std::endl;
    if (bounded) {
        ExpectWithin(memory.heapBytes, baseMiB, perInstance, instances, "heap");
    }
}

std::string FileBytes(Session& session, const Command& c, std::size_t index)
{
    const std::string path = InputPath(session.Paths().outDir, c.name, c.Text(index, "file"));
    try {
        return ReadWholeFile(path, kMaxComparedFileBytes, "file");
    } catch (const FileReadError& error) {
        throw script::ScriptError(c.name + ": " + error.what());
    }
}

void ExpectSameFile(Session& session, const Command& c)
{
    c.RequireArgCount(2);
    c.RejectUnknownNamed({});
    const std::string first = FileBytes(session, c, 0);
    const std::string second = FileBytes(session, c, 1);
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    if (at == first.size() && at == second.size()) return;
    throw script::ScriptError(c.Text(0) + " (" + std::to_string(first.size()) + " bytes) and " + c.Text(1) + " (" +
                              std::to_string(second.size()) + " bytes) differ from byte " + std::to_string(at));
}

} // namespace

void RegisterResourceCommands(script::CommandRegistry& registry, Session* session)
{
    registry.Register("memory", "memory [OBJECT [base=MIB per-instance=BYTES]]  (prints heap and resident set)",
                      [session](const Command& c) { Memory(*session, c); });
    registry.Register("expect-same-file", "expect-same-file FILE1 FILE2  (byte for byte)",
                      [session](const Command& c) { ExpectSameFile(*session, c); });
}

} // namespace verdigo::host
