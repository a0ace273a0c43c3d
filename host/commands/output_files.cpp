#include "commands/output_files.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "script/script_error.h"

namespace verdigo::host {

namespace fs = std::filesystem;

namespace {

// Where a file is written before it takes its place: beside it, so that the rename stays on one file system, and
// under a hidden name that no command writes.
std::string PartialPath(const std::string& path)
{
    const fs::path target(path);
    return (target.parent_path() / ("." + target.filename().string() + ".partial")).string();
}

// The writers name the path they were given; the user named the target.
std::string NamingTarget(std::string text, const std::string& partial, const std::string& target)
{
    for (size_t at = text.find(partial); at != std::string::npos; at = text.find(partial, at + target.size())) {
        text.replace(at, partial.size(), target);
    }
    return text;
}

// Removes the partial file on every way out: after the rename there is none left to remove.
class PartialFile {
public:
    explicit PartialFile(std::string path) : path_(std::move(path)) {}
    ~PartialFile()
    {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace

std::string OutputPath(const std::string& outDir, const std::string& command, const std::string& name)
{
    if (name.empty()) throw script::ScriptError(command + ": the file name is empty");
    const fs::path given(name);
    if (given.is_absolute()) {
        throw script::ScriptError(command + ": " + name +
                                  " is an absolute path; files are written inside the output folder (choose it with "
                                  "--out)");
    }
    const fs::path inside = given.lexically_normal();
    if (inside.empty() || *inside.begin() == ".." || inside == ".") {
        throw script::ScriptError(command + ": " + name + " leads out of the output folder; name a file inside it");
    }
    return (fs::path(outDir) / inside).string();
}

std::string InputPath(const std::string& outDir, const std::string& command, const std::string& name)
{
    if (fs::path(name).is_absolute()) return name;
    return OutputPath(outDir, command, name);
}

void WriteOutputFile(Session& session, const script::Command& command, std::size_t argIndex,
                     const std::function<void(const std::string& path)>& write)
{
    const std::string path = OutputPath(session.Paths().outDir, command.name, command.Text(argIndex, "file"));
    const PartialFile partial(PartialPath(path));
    try {
        write(partial.Path());
        std::error_code error;
        fs::rename(partial.Path(), path, error);
        if (error) throw std::runtime_error("cannot write " + path + ": " + error.message());
    } catch (const script::ScriptError& error) {
        throw script::ScriptError(NamingTarget(error.what(), partial.Path(), path));
    } catch (const std::runtime_error& error) {
        throw script::ScriptError(command.name + ": " + NamingTarget(error.what(), partial.Path(), path));
    }
    session.Summary().NoteFile(path);
}

} // namespace verdigo::host
