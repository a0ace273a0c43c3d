#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/command_registry.h"
#include "script/line_progress.h"
#include "script/script_parser.h"

namespace verdigo::script {

struct RunResult {
    bool ok = true;
    // Empty when ok; otherwise "FILE:LINE: reason", followed by one "\n  included from FILE:LINE"
    // per enclosing include when the failing line sits in an included file.
    std::string error;
    // The script itself could not be read, so the error names no line.
    bool unread = false;
};

// Runs session scripts against a registry. Before the first command runs, the script and every file it includes are
// read and parsed and each command name is looked up, so a syntax error, an unknown command (the message names the
// nearest known one) or an include that cannot be read stops the run before anything happened. After that the run
// stops at the first line whose handler throws. Never exits the process; the caller decides what a failure means.
// Each file is read once per run and kept as text; its lines are parsed again as they run, so that a run holds its
// files' bytes and not a parsed command per line.
class ScriptRunner {
public:
    static constexpr int kMaxIncludeDepth = 16;
    static constexpr const char* kIncludeCommand = "include";
    // A script or included file larger than this fails unread.
    static constexpr std::uintmax_t kMaxScriptBytes = 16 << 20;
    // The script and the distinct files it includes together: what a run holds in memory.
    static constexpr std::uintmax_t kMaxRunScriptBytes = 4 * kMaxScriptBytes;
    // Include lines a run may carry out, counting each file as often as it is included: a few files that include
    // one another several times each would otherwise ask for millions.
    static constexpr int kMaxIncludesPerRun = 10000;

    // `clock` times each line for its progress (see LineProgress).
    explicit ScriptRunner(const CommandRegistry& registry,
                          LineProgress::Clock clock = std::chrono::steady_clock::now)
        : registry_(registry), progress_(std::move(clock))
    {
    }

    RunResult RunFile(const std::string& path);
    // Reads and checks the script and what it includes as RunFile does before its first command, and runs nothing:
    // a run that could not start then leaves no trace.
    RunResult CheckFile(const std::string& path);
    // `name` stands for the file in messages; includes in the text resolve against its folder.
    RunResult RunString(const std::string& text, const std::string& name);

    // A step that runs before every command, given the command, and may fail it by throwing as a handler does: for
    // work that commands leave pending, which any other command must find done.
    void BeforeEachCommand(std::function<void(const Command&)> step) { beforeEachCommand_.push_back(std::move(step)); }
    // A step that runs once a run has ended, whether it went well or not, before the checks at the end: for work
    // that commands leave pending. What it throws fails a run that had not failed yet, naming no line.
    void AfterTheRun(std::function<void()> step) { afterTheRun_.push_back(std::move(step)); }
    // A check that runs after every command and fails it by throwing (as a handler does): for conditions that any
    // command may bring about, such as a message box nobody expected.
    void AfterEachCommand(std::function<void()> check) { afterEachCommand_.push_back(std::move(check)); }
    // A check that runs once the last line of a run has gone well, and fails the run by throwing a LocatedError that
    // names the line it is about: for what a line asked to happen and nothing did, such as an answer to a message
    // box that never came.
    void AtTheEnd(std::function<void()> check) { atTheEnd_.push_back(std::move(check)); }

    // For the include command while a run is in progress: runs `path` (resolved beside the script
    // of `site`) one level deeper. A failure inside it ends the whole run.
    void Include(const Command& site, const std::string& path);

private:
    // A file of the run, read once however often it is included.
    struct ScriptFile {
        std::string text;
        int checkedAtDepth = -1;   // checked with this many enclosing includes; it holds at any depth up to there
        int includes = 0;          // include lines it carries out, its files' own counted in
    };

    // Whether a run plays the script's lines, and so ends with the steps and checks after a run, or only checks them.
    enum class Played { Lines, Nothing };
    template <class Body>
    RunResult Run(Body body, Played played);
    // Hands the file that `site` includes (and its resolved path) to `body` one include level deeper.
    template <class Body>
    auto EnterInclude(const Command& site, const std::string& path, Body body);
    // Reads the script a run starts from; counts its bytes toward the run's bound.
    std::string ReadTopScript(const std::string& path);
    ScriptFile& ReadOnce(const std::string& path);
    void RunText(std::string_view text, const std::string& file);
    void ForEachLine(std::string_view text, const std::string& file, const CommandVisitor& visit) const;
    // Returns the include lines the text carries out, counting those of the files it includes.
    int CheckBeforeRunning(std::string_view text, const std::string& file);
    int CheckIncluded(const Command& site);
    void Execute(const Command& command);
    [[noreturn]] void FailUnknownCommand(const Command& command) const;
    [[noreturn]] void Fail(const Command& command, const std::string& reason) const;
    std::string IncludeTrail() const;
    void RunEndChecks() const;

    const CommandRegistry& registry_;
    LineProgress progress_;
    bool running_ = false;
    std::vector<std::pair<std::string, int>> includeSites_;   // outermost first
    std::map<std::string, ScriptFile> files_;                  // by resolved path; cleared for each run
    std::uintmax_t bytesRead_ = 0;
    std::vector<std::function<void(const Command&)>> beforeEachCommand_;
    std::vector<std::function<void()>> afterTheRun_;
    std::vector<std::function<void()>> afterEachCommand_;
    std::vector<std::function<void()>> atTheEnd_;
};

} // namespace verdigo::script
