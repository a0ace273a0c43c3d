/*
 * Turns a script's file names into paths inside the session's output folder and writes output
 * files there. InsideOutput checks a relative name lexically. It normalises the name, refuses
 * names that leave the folder, name the folder itself or end in a folder, then checks the name's
 * folder part for links. OutputPath and WriteOutputFile both rely on it. WriteOutputFile then
 * writes through WriteWholeFile relative to the session's open output folder and records the path
 * in the summary. InputPath lets absolute names through unchanged for reading.
 */
#include "commands/output_files.h"

#include <filesystem>
#include <system_error>

#include "io/file_write.h"
#include "io/folder_links.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace fs = std::filesystem;

namespace {

// NAME as the folders and file below the output folder, under the rule OutputPath states.
fs::path InsideOutput(const std::string& outDir, const std::string& command, const std::string& name)
{
    if (name.empty()) throw script::ScriptError(command + ": the file name is empty");
    script::RefuseNulInFileName(command, name);
    const fs::path given(name);
    if (given.is_absolute()) {
        throw script::ScriptError(command + ": " + name +
                                  " is an absolute path; files are written inside the output folder (choose it with "
                                  "--out)");
    }
    // Normalising resolves "." and ".." in the text alone: "a/./b" becomes "a/b", and "a/../../b"
    // becomes "../b", which the next check refuses.
    const fs::path inside = given.lexically_normal();
    if (inside == ".") {
        throw script::ScriptError(command + ": " + name + " names the output folder itself; name a file inside it");
    }
    // A leading ".." after normalisation means the name climbs above the folder, e.g. "x/../../y"
    // becomes "../y".
    if (inside.empty() || *inside.begin() == "..") {
        throw script::ScriptError(command + ": " + name + " leads out of the output folder; name a file inside it");
    }
    // A name ending in a separator, such as "sub/", keeps an empty file name after normalising and
    // is refused here.
    if (!inside.has_filename()) {
        throw script::ScriptError(command + ": " + name + " names a folder; name a file inside it");
    }
    fs::path link;
    try {
        // Only the folders on the way are checked, relative to outDir; the file itself is not
        // checked as a link here.
        link = FirstLinkBelow(outDir, inside.parent_path());
    } catch (const std::system_error& error) {
        throw script::ScriptError(command + ": " + name + ": cannot check its folders for links: " +
                                  error.code().message());
    }
    if (!link.empty()) {
        throw script::ScriptError(command + ": " + name + " leads through the link " + link.string() +
                                  ", which may lead out of the output folder; name a file in a folder inside it");
    }
    return inside;
}

} // namespace

std::string OutputPath(const std::string& outDir, const std::string& command, const std::string& name)
{
    return (fs::path(outDir) / InsideOutput(outDir, command, name)).string();
}

std::string InputPath(const std::string& outDir, const std::string& command, const std::string& name)
{
    script::RefuseNulInFileName(command, name);
    // An absolute name skips the output-folder rule and is read where it stands.
    if (fs::path(name).is_absolute()) return name;
    return OutputPath(outDir, command, name);
}

void WriteOutputFile(Session& session, const script::Command& command, std::size_t argIndex,
                     const std::function<void(std::ostream& out)>& write)
{
    const std::string& outDir = session.Paths().outDir;
    const fs::path inside = InsideOutput(outDir, command.name, command.Text(argIndex, "file"));
    const std::string path = (fs::path(outDir) / inside).string();
    try {
        // The check above names a link planted on the way; the write itself holds to the folder the session began
        // with and follows no link, whatever changes after the check.
        WriteWholeFile(FileTarget{session.OutFolder(), inside.string(), path}, write);
    } catch (const script::ScriptError&) {
        throw;
    } catch (const std::runtime_error& error) {
        throw script::ScriptError(command.name + ": " + error.what());
    }
    // Reached only after a successful write, so a failed write leaves its path out of the summary.
    session.Summary().NoteFile(path);
}

} // namespace verdigo::host
