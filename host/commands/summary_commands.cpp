#include "commands/summary_commands.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "commands/instance_commands.h"
#include "commands/object_commands.h"
#include "commands/scatter_data.h"
#include "io/file_read.h"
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
    const std::string object = c.Name(0, "object");
    const std::string label = c.Text(1, "label");
    const auto count = static_cast<long long>(ReadScatterData(ScatterObjectOf(session, c, 0)).instances.size());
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

// Whether `path` lies in `folder` or below, symbolic links followed. Throws std::filesystem::filesystem_error when
// the system cannot tell.
bool LiesIn(const std::string& path, const std::string& folder)
{
    const fs::path base = fs::weakly_canonical(folder);
    const fs::path relative = fs::weakly_canonical(path).lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

// The log's size so far, or why it could not be told; and, for a log that is there, whether the plug-in failed to
// get text into it (a log that cannot be opened is told as such).
std::string LogSizeText(const Session& session)
{
    std::string text;
    try {
        text = "still open: " + std::to_string(session.LogSize()) + " bytes so far";
    } catch (const FileReadError& error) {
        if (error.Step() == FileReadStep::Open) return "could not be opened: " + error.Reason();
        text = "its size could not be read: " + error.Reason();
    }
    const std::string incomplete = LogIncompleteness(session);
    return incomplete.empty() ? text : text + "; " + incomplete;
}

// What a listed file holds by size: "N bytes"; for the plug-in's log, which it writes until the session ends,
// "still open: N bytes so far" or why the log could not be opened; for a file whose size the system does not give,
// why. Empty for any other file that is not there.
std::string SizeText(const Session& session, const std::string& file)
{
    if (file == session.LogPath()) return LogSizeText(session);
    std::error_code error;
    const std::uintmax_t bytes = fs::file_size(file, error);
    if (!error) return std::to_string(bytes) + " bytes";
    return error == std::errc::no_such_file_or_directory ? "" : "its size could not be read: " + error.message();
}

// "LEADPATH  (KIND, SIZE)"; nothing for a file that is not there.
void PrintFile(const Session& session, const std::string& lead, const std::string& file)
{
    const std::string size = SizeText(session, file);
    if (size.empty()) return;
    const auto kind = FileKinds().find(fs::path(file).extension().string());
    std::cout << lead << file << "  (" << (kind == FileKinds().end() ? "" : kind->second + ", ") << size << ")\n";
}

// The files this run wrote (not what earlier runs left in the folder), and the plug-in's log: among them when its
// folder lies in the output folder (whatever may be planted at its name), on a line of its own when --drive-c puts
// it elsewhere, or when the system could not tell where its folder lies.
void PrintFiles(Session& session)
{
    const std::string& outDir = session.Paths().outDir;
    const std::string log = session.LogPath();
    std::set<std::string> files = session.Summary().Files();
    std::string ownLine = "The plug-in's log: ";
    bool logInside = false;
    try {
        logInside = LiesIn(fs::path(log).parent_path().string(), outDir);
    } catch (const fs::filesystem_error& error) {
        ownLine = "The plug-in's log (whether it lies in " + outDir + " could not be checked: " +
                  error.code().message() + "): ";
    }
    if (logInside) files.insert(log);
    std::cout << "Files in " << outDir << ":\n";
    for (const std::string& file : files) PrintFile(session, "  ", file);
    if (!logInside) PrintFile(session, ownLine, log);
}

// Every line the steps reported, then every file the run wrote.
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
    PrintFiles(session);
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
