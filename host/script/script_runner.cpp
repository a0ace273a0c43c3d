#include "script/script_runner.h"

#include <iostream>
#include <stdexcept>

#include "io/file_read.h"
#include "script/script_error.h"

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

// Only an include that the include command itself would accept is followed before the run; any other shape fails
// when it runs.
bool IsFollowedInclude(const Command& command)
{
    return command.name == ScriptRunner::kIncludeCommand && command.ArgCount() == 1 && command.named.empty();
}

} // namespace

template <class Body>
RunResult ScriptRunner::Run(Body body, Played played)
{
    if (running_) throw std::logic_error("a script run is already in progress");
    running_ = true;
    includeSites_.clear();
    files_.clear();
    bytesRead_ = 0;
    RunResult result;
    const auto attempt = [&result](auto part) {
        try {
            part();
        } catch (const RunFailure& failure) {
            result = RunResult{false, failure.message};
        } catch (const std::exception& error) {
            // The top-level file could not be read, or work the lines left pending failed: after a failed line,
            // that line's failure is the run's.
            if (result.ok) result = RunResult{false, ErrorReason(error), true};
        }
    };
    attempt(body);
    if (played == Played::Lines) {
        for (const auto& step : afterTheRun_) attempt(step);
        if (result.ok) attempt([this] { RunEndChecks(); });
    }
    files_.clear();   // the texts are not kept between runs
    running_ = false;
    return result;
}

std::string ScriptRunner::ReadTopScript(const std::string& path)
{
    std::string text;
    try {
        text = ReadScript(path);
    } catch (const std::bad_alloc&) {
        // Named as any other reason the script cannot be read, as an included file's failure names its line.
        throw ScriptError("cannot read script " + path + ": out of memory");
    }
    bytesRead_ = text.size();
    return text;
}

RunResult ScriptRunner::RunFile(const std::string& path)
{
    return Run([&] { RunText(ReadTopScript(path), path); }, Played::Lines);
}

RunResult ScriptRunner::CheckFile(const std::string& path)
{
    return Run([&] { CheckBeforeRunning(ReadTopScript(path), path); }, Played::Nothing);
}

RunResult ScriptRunner::RunString(const std::string& text, const std::string& name)
{
    return Run([&] { RunText(text, name); }, Played::Lines);
}

ScriptRunner::ScriptFile& ScriptRunner::ReadOnce(const std::string& path)
{
    const auto found = files_.find(path);
    if (found != files_.end()) return found->second;
    std::string text = ReadScript(path);
    if (bytesRead_ + text.size() > kMaxRunScriptBytes)
        throw ScriptError("the script and the files it includes hold more than " +
                          host::DescribeBytes(kMaxRunScriptBytes) + " together");
    bytesRead_ += text.size();
    return files_.emplace(path, ScriptFile{std::move(text)}).first->second;
}

template <class Body>
auto ScriptRunner::EnterInclude(const Command& site, const std::string& path, Body body)
{
    if (static_cast<int>(includeSites_.size()) >= kMaxIncludeDepth)
        throw ScriptError("includes nested deeper than " + std::to_string(kMaxIncludeDepth) +
                          " files (does a file include itself?)");
    const std::string resolved = site.PathBesideScript(path);
    ScriptFile& file = ReadOnce(resolved);
    includeSites_.emplace_back(site.file, site.line);
    auto result = body(file, resolved);
    includeSites_.pop_back();
    return result;
}

void ScriptRunner::Include(const Command& site, const std::string& path)
{
    if (!running_) throw std::logic_error("include outside a script run");
    EnterInclude(site, path, [this](const ScriptFile& file, const std::string& resolved) {
        ForEachLine(file.text, resolved, [this](const Command& command) { Execute(command); });
        return true;
    });
}

void ScriptRunner::RunText(std::string_view text, const std::string& file)
{
    CheckBeforeRunning(text, file);
    ForEachLine(text, file, [this](const Command& command) { Execute(command); });
}

void ScriptRunner::ForEachLine(std::string_view text, const std::string& file, const CommandVisitor& visit) const
{
    try {
        ForEachCommand(text, file, visit);
    } catch (const LocatedError& error) {
        throw RunFailure{error.what() + IncludeTrail()};
    }
}

// A mistyped command name or a missing included file is found before the first command changes anything. A file
// included again is not checked again unless it now lies deeper, so the check costs each file's lines once for
// every depth it is found at, however often it is included.
int ScriptRunner::CheckBeforeRunning(std::string_view text, const std::string& file)
{
    int includes = 0;
    ForEachLine(text, file, [&](const Command& command) {
        if (!registry_.Find(command.name)) FailUnknownCommand(command);
        if (!IsFollowedInclude(command)) return;
        includes += 1 + CheckIncluded(command);
        if (includes > kMaxIncludesPerRun)
            Fail(command, "the run would carry out more than " + std::to_string(kMaxIncludesPerRun) +
                              " include lines (counting each time a file is included)");
    });
    return includes;
}

int ScriptRunner::CheckIncluded(const Command& site)
{
    try {
        return EnterInclude(site, site.positional[0], [this](ScriptFile& file, const std::string& resolved) {
            const int depth = static_cast<int>(includeSites_.size());
            if (file.checkedAtDepth < depth) {
                file.includes = CheckBeforeRunning(file.text, resolved);
                file.checkedAtDepth = depth;
            }
            return file.includes;
        });
    } catch (const std::exception& error) {
        Fail(site, ErrorReason(error, site.name));
    }
}

void ScriptRunner::Execute(const Command& command)
{
    const CommandInfo* info = registry_.Find(command.name);
    if (!info) FailUnknownCommand(command);
    try {
        for (const auto& step : beforeEachCommand_) step(command);
        const LineProgress::Line line(progress_, command);
        info->handler(command);
        // What a line printed reaches a pipe before the next line begins: a run stopped during a long line (by
        // `timeout`, say) has shown everything the lines before it did.
        std::cout.flush();
        for (const auto& check : afterEachCommand_) check();
    } catch (const RunFailure&) {
        throw;
    } catch (const std::exception& error) {
        Fail(command, ErrorReason(error, command.name));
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

void ScriptRunner::RunEndChecks() const
{
    try {
        for (const auto& check : atTheEnd_) check();
    } catch (const LocatedError& error) {
        throw RunFailure{error.what()};
    }
}

std::string ScriptRunner::IncludeTrail() const
{
    std::string trail;
    for (auto site = includeSites_.rbegin(); site != includeSites_.rend(); ++site)
        trail += "\n  included from " + site->first + ":" + std::to_string(site->second);
    return trail;
}

} // namespace verdigo::script
