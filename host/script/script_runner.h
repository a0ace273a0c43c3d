#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "script/command_registry.h"

namespace verdigo::script {

struct RunResult {
    bool ok = true;
    // Empty when ok; otherwise "FILE:LINE: reason", followed by one "\n  included from FILE:LINE"
    // per enclosing include when the failing line sits in an included file.
    std::string error;
};

// Runs session scripts against a registry. Before the first command runs, the script and every file it includes are
// read and parsed and each command name is looked up, so a syntax error, an unknown command (the message names the
// nearest known one) or an include that cannot be read stops the run before anything happened. After that the run
// stops at the first line whose handler throws. Never exits the process; the caller decides what a failure means.
class ScriptRunner {
public:
    static constexpr int kMaxIncludeDepth = 16;
    static constexpr const char* kIncludeCommand = "include";
    // A script or included file larger than this fails unread.
    static constexpr std::uintmax_t kMaxScriptBytes = 16 << 20;

    explicit ScriptRunner(const CommandRegistry& registry) : registry_(registry) {}

    RunResult RunFile(const std::string& path);
    // `name` stands for the file in messages; includes in the text resolve against its folder.
    RunResult RunString(const std::string& text, const std::string& name);

    // A check that runs after every command and fails it by throwing (as a handler does): for conditions that any
    // command may bring about, such as a message box nobody expected.
    void AfterEachCommand(std::function<void()> check) { afterEachCommand_.push_back(std::move(check)); }

    // For the include command while a run is in progress: runs `path` (resolved beside the script
    // of `site`) one level deeper. A failure inside it ends the whole run.
    void Include(const Command& site, const std::string& path);

private:
    template <class Body>
    RunResult Run(Body body);
    // Reads the file that `site` includes and hands its commands to `body` one include level deeper.
    template <class Body>
    void EnterInclude(const Command& site, const std::string& path, Body body);
    void RunText(const std::string& text, const std::string& file);
    std::vector<Command> Parse(const std::string& text, const std::string& file) const;
    void CheckBeforeRunning(const std::vector<Command>& commands);
    void Execute(const Command& command);
    [[noreturn]] void FailUnknownCommand(const Command& command) const;
    [[noreturn]] void Fail(const Command& command, const std::string& reason) const;
    std::string IncludeTrail() const;

    const CommandRegistry& registry_;
    bool running_ = false;
    std::vector<std::pair<std::string, int>> includeSites_;   // outermost first
    std::vector<std::function<void()>> afterEachCommand_;
};

} // namespace verdigo::script
