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

const double kBytesPerMiB = 1024.0 * 1024.0;
// Files compared byte for byte are read whole; a larger one fails unread.
const std::uintmax_t kMaxComparedFileBytes = std::uintmax_t(1) << 30;

std::string MiB(size_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / kBytesPerMiB);
    return text;
}

// Fails when `bytes` exceed `baseMiB` plus `perInstance` bytes for each instance.
void ExpectWithin(size_t bytes, double baseMiB, double perInstance, size_t instances, const std::string& what)
{
    const double bound = baseMiB * kBytesPerMiB + perInstance * static_cast<double>(instances);
    script::Expect(static_cast<double>(bytes) <= bound, what + " of at most " + MiB(static_cast<size_t>(bound)) +
                                                            " for " + std::to_string(instances) + " instances, got " +
                                                            MiB(bytes));
}

// Prints the process's memory and, with OBJECT, its instance count; with base= and per-instance= fails when the
// heap holds more than the base plus that much per instance.
void Memory(Session& session, const Command& c)
{
    c.RequireArgCount(0, 1);
    c.RejectUnknownNamed({"base", "per-instance"});
    const ProcessMemory memory = ReadProcessMemory();
    const bool bounded = c.HasNamed("base") || c.HasNamed("per-instance");
    if (bounded && (c.ArgCount() == 0 || !c.HasNamed("base") || !c.HasNamed("per-instance"))) {
        throw script::ScriptError(c.name + ": a bound needs OBJECT, base=MIB and per-instance=BYTES");
    }
    size_t instances = 0;
    std::string line = "memory";
    if (c.ArgCount() == 1) {
        instances = ReadScatterData(ScatterObjectOf(session, c.Text(0, "object"))).instances.size();
        line += " instances=" + std::to_string(instances);
    }
    std::cout << line << " heap=" << MiB(memory.heapBytes) << " resident=" << MiB(memory.residentBytes)
              << " peak=" << MiB(memory.peakResidentBytes) << std::endl;
    if (bounded) {
        ExpectWithin(memory.heapBytes, c.NamedFloat("base", 0.0), c.NamedFloat("per-instance", 0.0), instances,
                     "heap");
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
