#include "commands/summary_commands.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "commands/instance_commands.h"
#include "commands/scatter_data.h"
#include "script/expect.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace {

using script::Command;
namespace fs = std::filesystem;

// What the files a session writes hold, by their extension.
const std::map<std::string, std::string>& FileKinds()
{
    static const std::map<std::string, std::string> kinds = {
        {".vsc", "scene file"},          {".log", "diagnostic log"},      {".png", "viewport snapshot"},
        {".obj", "mesh, Wavefront OBJ"}, {".csv", "particles, CSV"},      {".json", "render report, JSON"},
    };
    return kinds;
}

std::string SignedChange(long long change)
{
    return (change > 0 ? "+" : "") + std::to_string(change);
}

// The object's instance count now, under LABEL; printed with the change since the object's previous tally.
void Tally(Session& session, std::map<std::string, long long>& lastCounts, const Command& c)
{
    c.RequireArgCount(2);
    c.RejectUnknownNamed({"same-as"});
    const std::string object = c.Text(0, "object");
    const std::string label = c.Text(1, "label");
    const auto count = static_cast<long long>(ReadScatterData(ScatterObjectOf(session, object)).instances.size());
    if (c.HasNamed("same-as")) {
        const std::string other = c.NamedText("same-as", "");
        script::ExpectEqual(count, CountNamed(session, other), "instances " + label + " against " + other);
    }
    std::string text = std::to_string(count) + " instances";
    const long long change = count - lastCounts[object];
    if (change != 0) text += " (" + SignedChange(change) + ")";
    lastCounts[object] = count;
    session.Summary().SetCount(label, count);
    session.Summary().AddLine(label, text);
    std::cout << label << ": " << text << "\n";
}

void PrintFiles(const std::string& outDir)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(outDir)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::cout << "Files in " << outDir << ":\n";
    for (const fs::path& file : files) {
        const auto kind = FileKinds().find(file.extension().string());
        std::cout << "  " << file.string() << "  (" << (kind == FileKinds().end() ? "" : kind->second + ", ")
                  << fs::file_size(file) << " bytes)\n";
    }
}

// Every line the steps reported, then every file in the output folder.
void PrintSummary(Session& session, const Command& c)
{
    c.RequireArgCount(0, 1);
    std::cout << (c.ArgCount() ? c.Text(0, "title") : std::string("Summary")) << "\n";
    const std::vector<SummaryLine>& lines = session.Summary().Lines();
    size_t width = 0;
    for (const SummaryLine& line : lines) width = std::max(width, line.label.size());
    for (const SummaryLine& line : lines) {
        std::cout << "  " << line.label << ":" << std::string(width - line.label.size() + 1, ' ') << line.text << "\n";
    }
    PrintFiles(session.Paths().outDir);
}

} // namespace

long long CountNamed(Session& session, const std::string& label)
{
    const std::optional<long long> count = session.Summary().Count(label);
    if (!count) throw script::ScriptError("no count was taken as " + label);
    return *count;
}

void RegisterSummaryCommands(script::CommandRegistry& registry, Session* session)
{
    auto lastCounts = std::make_shared<std::map<std::string, long long>>();
    registry.Register("tally", "tally OBJECT LABEL [same-as=LABEL]  (prints and keeps the instance count)",
                      [session, lastCounts](const Command& c) { Tally(*session, *lastCounts, c); });
    registry.Register("summary", "summary [TITLE]  (the counts kept so far and the files written)",
                      [session](const Command& c) { PrintSummary(*session, c); });
}

} // namespace verdigo::host
