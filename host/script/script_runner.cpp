#include "script/script_runner.h"

#include <stdexcept>

#include "io/file_read.h"
#include "script/script_error.h"
#include "script/script_parser.h"

namespace verdigo::script {
namespace {

// The message of a failure that is already located. Deliberately not a std::exception, so that
// it passes through the handler of an include command and every enclosing level unchanged.
struct RunFailure {
    std::string message;
};

std::string ReadScript(const std::string& path)
{
    return host::ReadWholeFile(path, ScriptRunner::kMaxScriptBytes, "script");
}

} // namespace

template <class Body>
RunResult ScriptRunner::Run(Body body)
{
    if (running_) throw std::logic_error("a script run is already in progress");
    running_ = true;
    includeSites_.clear();
    RunResult result;
    try {
        body();
    } catch (const RunFailure& failure) {
        result = RunResult{false, failure.message};
    } catch (const std::exception& error) {   // the top-level file could not be read
        result = RunResult{false, error.what()};
    }
    running_ = false;
    return result;
}

RunResult ScriptRunner::RunFile(const std::string& path)
{
    return Run([&] { RunText(ReadScript(path), path); });
}

RunResult ScriptRunner::RunString(const std::string& text, const std::string& name)
{
    return Run([&] { RunText(text, name); });
}

template <class Body>
void ScriptRunner::EnterInclude(const Command& site, const std::string& path, Body body)
{
    if (static_cast<int>(includeSites_.size()) >= kMaxIncludeDepth)
        throw ScriptError("includes nested deeper than " + std::to_string(kMaxIncludeDepth) +
                          " files (does a file include itself?)");
    const std::string resolved = site.PathBesideScript(path);
    const std::string text = ReadScript(resolved);
    includeSites_.emplace_back(site.file, site.line);
    body(Parse(text, resolved));
    includeSites_.pop_back();
}

void ScriptRunner::Include(const Command& site, const std::string& path)
{
    if (!running_) throw std::logic_error("include outside a script run");
    EnterInclude(site, path, [this](const std::vector<Command>& commands) {
        for (const Command& command : commands) Execute(command);
    });
}

void ScriptRunner::RunText(const std::string& text, const std::string& file)
{
    const std::vector<Command> commands = Parse(text, file);
    CheckBeforeRunning(commands);
    for (const Command& command : commands) Execute(command);
}

std::vector<Command> ScriptRunner::Parse(const std::string& text, const std::string& file) const
{
    try {
        return ParseScript(text, file);
    } catch (const LocatedError& error) {
        throw RunFailure{error.what() + IncludeTrail()};
    }
}

// A mistyped command name or a missing included file is found before the first command changes anything.
// Only an include that the include command itself would accept is followed; any other shape fails when it runs.
void ScriptRunner::CheckBeforeRunning(const std::vector<Command>& commands)
{
    for (const Command& command : commands) {
        if (!registry_.Find(command.name)) FailUnknownCommand(command);
        if (command.name != kIncludeCommand || command.ArgCount() != 1 || !command.named.empty()) continue;
        try {
            EnterInclude(command, command.positional[0],
                         [this](const std::vector<Command>& included) { CheckBeforeRunning(included); });
        } catch (const std::exception& error) {
            Fail(command, error.what());
        }
    }
}

void ScriptRunner::Execute(const Command& command)
{
    const CommandInfo* info = registry_.Find(command.name);
    if (!info) FailUnknownCommand(command);
    try {
        info->handler(command);
        for (const auto& check : afterEachCommand_) check();
    } catch (const RunFailure&) {
        throw;
    } catch (const std::exception& error) {
        Fail(command, error.what());
    } catch (...) {
        Fail(command, command.name + ": failed with an exception of unknown type");
    }
}

void ScriptRunner::Fail(const Command& command, const std::string& reason) const
{
    throw RunFailure{LocatedError(command.file, command.line, reason).what() + IncludeTrail()};
}

void ScriptRunner::FailUnknownCommand(const Command& command) const
{
    const std::string nearest = registry_.Nearest(command.name);
    Fail(command, "unknown command " + command.name + (nearest.empty() ? "" : " (nearest known: " + nearest + ")"));
}

std::string ScriptRunner::IncludeTrail() const
{
    std::string trail;
    for (auto site = includeSites_.rbegin(); site != includeSites_.rend(); ++site)
        trail += "\n  included from " + site->first + ":" + std::to_string(site->second);
    return trail;
}

} // namespace verdigo::script
