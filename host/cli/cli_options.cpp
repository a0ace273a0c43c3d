#include "cli/cli_options.h"

#include <filesystem>
#include <map>
#include <set>

#ifndef VERDIGO_EXAMPLES_DIR
#error "VERDIGO_EXAMPLES_DIR must name the folder of the bundled example scripts"
#endif

namespace verdigo::cli {

const char* const kUsage =
    "usage:\n"
    "  verdigo-host info [--module PATH]\n"
    "  verdigo-host run SCRIPT [--out DIR] [--drive-c DIR] [--module PATH]\n"
    "  verdigo-host demo [--out DIR] [--drive-c DIR] [--module PATH] [--script SCRIPT]\n"
    "  verdigo-host help (or --help, -h)\n"
    "defaults: --out out/session (demo: out/demo), --drive-c OUT/drive_c,\n"
    "          --module VerdigoTool.dlo beside verdigo-host\n";

namespace {

constexpr const char* kModuleFileName = "VerdigoTool.dlo";
constexpr const char* kDemoScriptName = "demo.vds";
constexpr const char* kSessionOutDir = "out/session";
constexpr const char* kDemoOutDir = "out/demo";
constexpr const char* kDriveCFolder = "drive_c";

struct ModeSyntax {
    Mode mode;
    bool takesScript;                 // run SCRIPT
    std::set<std::string> options;    // each takes one value
};

const std::map<std::string, ModeSyntax>& Modes()
{
    static const std::map<std::string, ModeSyntax> modes = {
        {"help", {Mode::Help, false, {}}},
        {"--help", {Mode::Help, false, {}}},
        {"-h", {Mode::Help, false, {}}},
        {"info", {Mode::Info, false, {"--module"}}},
        {"run", {Mode::Run, true, {"--out", "--drive-c", "--module"}}},
        {"demo", {Mode::Demo, false, {"--out", "--drive-c", "--module", "--script"}}},
    };
    return modes;
}

const ModeSyntax& FindMode(const std::string& word)
{
    const auto found = Modes().find(word);
    if (found == Modes().end()) throw UsageError("unknown command " + word);
    return found->second;
}

std::map<std::string, std::string> ReadOptions(const std::vector<std::string>& args, const ModeSyntax& syntax,
                                               std::vector<std::string>& positional)
{
    std::map<std::string, std::string> values;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word.rfind("--", 0) != 0) {
            positional.push_back(word);
            continue;
        }
        if (!syntax.options.count(word)) throw UsageError("unknown option " + word + " for " + args[0]);
        if (i + 1 >= args.size()) throw UsageError("option " + word + " needs a value");
        if (!values.emplace(word, args[++i]).second) throw UsageError("option " + word + " given twice");
    }
    return values;
}

std::string ValueOr(const std::map<std::string, std::string>& values, const std::string& option,
                    const std::string& fallback)
{
    const auto found = values.find(option);
    return found == values.end() ? fallback : found->second;
}

} // namespace

std::string BundledDemoScript()
{
    return (std::filesystem::path(VERDIGO_EXAMPLES_DIR) / kDemoScriptName).string();
}

CliRequest ParseCommandLine(const std::vector<std::string>& args, const std::string& executableDir)
{
    if (args.empty()) throw UsageError("no command given");
    const ModeSyntax& syntax = FindMode(args[0]);
    std::vector<std::string> positional;
    const auto values = ReadOptions(args, syntax, positional);
    const std::size_t wantedPositional = syntax.takesScript ? 1 : 0;
    if (positional.size() < wantedPositional) throw UsageError(args[0] + " needs a script");
    if (positional.size() > wantedPositional) throw UsageError("unexpected argument " + positional[wantedPositional]);

    CliRequest request;
    request.mode = syntax.mode;
    SessionOptions& session = request.session;
    const std::filesystem::path defaultOut = syntax.mode == Mode::Demo ? kDemoOutDir : kSessionOutDir;
    session.outDir = ValueOr(values, "--out", defaultOut.string());
    session.driveCDir = ValueOr(values, "--drive-c", (std::filesystem::path(session.outDir) / kDriveCFolder).string());
    session.modulePath = ValueOr(values, "--module", (std::filesystem::path(executableDir) / kModuleFileName).string());
    if (syntax.takesScript) session.scriptPath = positional[0];
    if (syntax.mode == Mode::Demo) session.scriptPath = ValueOr(values, "--script", BundledDemoScript());
    return request;
}

} // namespace verdigo::cli
