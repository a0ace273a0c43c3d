/*
 * Turns the words after the program name into a CliRequest, and writes the usage and help texts,
 * all from one table of commands (Modes) and one of options (kOptions). ParseCommandLine first
 * checks for --help or -h after the command word; if one is there, the request is Help for that
 * command and nothing else is read. Otherwise it splits the remaining words into options with
 * values and positional operands, checks them against the command's syntax and fills in the
 * defaults. UsageText, CommandLineHelp and CommandLineNames read the same tables, so an entry
 * added there shows up in parsing, help and nearest-name suggestions alike.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "script/nearest_name.h"

#ifndef VERDIGO_EXAMPLES_DIR
#error "VERDIGO_EXAMPLES_DIR must name the folder of the bundled example scripts"
#endif

namespace verdigo::cli {

namespace {

constexpr const char* kProgram = "verdigo-host";
constexpr const char* kModuleFileName = "VerdigoTool.dlo";
constexpr const char* kDemoScriptName = "demo.vds";
constexpr const char* kSessionOutDir = "out/session";
constexpr const char* kDemoOutDir = "out/demo";
constexpr const char* kDriveCFolder = "drive_c";
constexpr const char* kHelpCommand = "help";
// What many tools take for standard input in place of a file name.
constexpr const char* kStandardInput = "-";

struct OptionSyntax {
    const char* name;
    const char* value;
    const char* meaning;
};

// The order here is the order in which options appear in every usage line and help text. A
// command's own options set only decides which of them apply to it.
const OptionSyntax kOptions[] = {
    {"--out", "DIR", "the folder the session writes into (default out/session; demo: out/demo)"},
    {"--drive-c", "DIR",
     "where Windows paths C:\\... lead; the plug-in's log lands in its temp/ (default OUT/drive_c)"},
    {"--module", "PATH", "the plug-in module to load (default VerdigoTool.dlo beside verdigo-host)"},
    {"--script", "SCRIPT", "the script the demo runs (default the bundled examples/demo.vds)"},
};

// The one word a command takes besides its options, if any.
struct OperandSyntax {
    const char* name;      // as the usage shows it
    const char* noun;      // for "run needs a script"
    const char* meaning;
    bool optional;
};

struct ModeSyntax {
    const char* name;
    Mode mode;
    const char* meaning;
    std::vector<OperandSyntax> operands;   // none or one
    std::set<std::string> options;         // each takes one value
    std::vector<std::string> aliases;
};

// In the order the usage lists them.
const std::vector<ModeSyntax>& Modes()
{
    // Built once, on the first call. FindMode hands out pointers into this vector, and they stay
    // valid because the vector is never changed afterwards.
    static const std::vector<ModeSyntax> modes = {
        {"info", Mode::Info, "prints what the plug-in module reports about itself", {}, {"--module"}, {}},
        {"run", Mode::Run, "runs a session script", {{"SCRIPT", "a script", "the session script to run", false}},
         {"--out", "--drive-c", "--module"}, {}},
        {"demo", Mode::Demo, "runs the bundled demo: paints, saves, renders and exports", {},
         {"--out", "--drive-c", "--module", "--script"}, {}},
        {kHelpCommand, Mode::Help, "prints this help, or the usage of one command",
         {{"COMMAND", "a command", "a command of the command line or of session scripts", true}}, {}, {"--help", "-h"}},
    };
    return modes;
}

const ModeSyntax* FindMode(const std::string& word)
{
    for (const ModeSyntax& syntax : Modes()) {
        if (word == syntax.name) return &syntax;
        // Only help has aliases, so "help", "--help" and "-h" given as the first word all select
        // Mode::Help.
        for (const std::string& alias : syntax.aliases)
            if (word == alias) return &syntax;
    }
    return nullptr;
}

// `asksForHelp`: the word came with --help or -h, as a user who wants a session-script command's usage may write.
const ModeSyntax& ModeOrFail(const std::string& word, bool asksForHelp)
{
    if (const ModeSyntax* syntax = FindMode(word)) return *syntax;
    // The message suggests the closest of all command-line names and aliases, so a mistyped "rnu"
    // can point the user to run.
    const std::string unknown =
        "unknown command " + word + " (nearest known: " + script::NearestName(word, CommandLineNames()) + ")";
    if (!asksForHelp) throw UsageError(unknown);
    // With --help, an unknown word may be a session-script command, so the message adds the exact
    // line to type, e.g. "verdigo-host help paint".
    throw UsageError(unknown + "; for a session command: " + kProgram + " " + kHelpCommand + " " + word);
}

std::string UsageLine(const ModeSyntax& syntax)
{
    std::string line = std::string(kProgram) + " " + syntax.name;
    // A worked example for help: "verdigo-host help" becomes "verdigo-host help [COMMAND]". With
    // no options and the aliases appended, the result is "verdigo-host help [COMMAND] (or --help,
    // -h)".
    for (const OperandSyntax& operand : syntax.operands)
        line += operand.optional ? " [" + std::string(operand.name) + "]" : " " + std::string(operand.name);
    // Iterating kOptions rather than the command's set keeps options in table order, not in the
    // set's alphabetical order.
    for (const OptionSyntax& option : kOptions)
        if (syntax.options.count(option.name)) line += " [" + std::string(option.name) + " " + option.value + "]";
    std::string aliases;
    for (const std::string& alias : syntax.aliases) aliases += (aliases.empty() ? "" : ", ") + alias;
    return aliases.empty() ? line : line + " (or " + aliases + ")";
}

// "  WORD   meaning" lines with the meanings in one column.
std::string ArgumentLine(const std::string& word, const std::string& meaning)
{
    constexpr std::size_t kMeaningColumn = 20;
    std::string line = "  " + word;
    // Pads to column 20 but always leaves at least two spaces. "  --drive-c DIR" (15 characters)
    // gets 5 spaces; a word of 19 characters or more pushes its meaning past the column.
    line.resize(std::max(line.size() + 2, kMeaningColumn), ' ');
    return line + meaning + "\n";
}

std::string OptionLine(const OptionSyntax& option)
{
    return ArgumentLine(std::string(option.name) + " " + option.value, option.meaning);
}

// The help command's own spellings (--help, -h) after any command ask for that command's usage.
bool AsksForHelp(const std::vector<std::string>& args)
{
    const ModeSyntax* help = FindMode(kHelpCommand);
    // Starts after args[0], because a help spelling given as the command word itself is handled by
    // FindMode as an alias. So "run x.vds -h" asks for run's usage.
    return std::any_of(args.begin() + 1, args.end(), [help](const std::string& word) {
        return std::find(help->aliases.begin(), help->aliases.end(), word) != help->aliases.end();
    });
}

std::map<std::string, std::string> ReadOptions(const std::vector<std::string>& args, const ModeSyntax& syntax,
                                               std::vector<std::string>& positional)
{
    std::map<std::string, std::string> values;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Any word not starting with "--" counts as an operand, including "-". Arity is checked
        // later, in ParseCommandLine.
        if (word.rfind("--", 0) != 0) {
            positional.push_back(word);
            continue;
        }
        if (!syntax.options.count(word)) throw UsageError("unknown option " + word + " for " + args[0]);
        // Every option takes exactly the next word as its value, even when that word starts with
        // "--".
        if (i + 1 >= args.size()) throw UsageError("option " + word + " needs a value");
        // emplace returns false when the key already exists, which is how a repeated option is
        // caught.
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

std::string UsageText()
{
    std::string text = "usage:\n";
    for (const ModeSyntax& syntax : Modes()) text += "  " + UsageLine(syntax) + "\n";
    text += "options:\n";
    for (const OptionSyntax& option : kOptions) text += OptionLine(option);
    return text;
}

std::string CommandLineHelp(const std::string& word)
{
    const ModeSyntax* syntax = FindMode(word);
    if (!syntax) return {};
    std::string text = "usage: " + UsageLine(*syntax) + "\n" + syntax->meaning + "\n";
    for (const OperandSyntax& operand : syntax->operands) text += ArgumentLine(operand.name, operand.meaning);
    for (const OptionSyntax& option : kOptions)
        if (syntax->options.count(option.name)) text += OptionLine(option);
    return text;
}

std::vector<std::string> CommandLineNames()
{
    std::vector<std::string> names;
    for (const ModeSyntax& syntax : Modes()) {
        names.push_back(syntax.name);
        names.insert(names.end(), syntax.aliases.begin(), syntax.aliases.end());
    }
    return names;
}

std::string BundledDemoScript()
{
    return (std::filesystem::path(VERDIGO_EXAMPLES_DIR) / kDemoScriptName).string();
}

CliRequest ParseCommandLine(const std::vector<std::string>& args, const std::string& executableDir)
{
    if (args.empty()) throw UsageError("no command given");
    // Help detection comes before option checking, so "run --bogus -h" gives run's usage rather
    // than an unknown-option error.
    const bool asksForHelp = AsksForHelp(args);
    const ModeSyntax& syntax = ModeOrFail(args[0], asksForHelp);
    CliRequest request;
    if (asksForHelp) {
        request.mode = Mode::Help;
        request.helpTopic = syntax.name;
        return request;
    }
    std::vector<std::string> positional;
    const auto values = ReadOptions(args, syntax, positional);
    // Extra words are refused, and the first surplus word is named. Too few words fail only if the
    // first missing operand is required, so bare "run" gives "run needs a script" while bare
    // "help" passes.
    if (positional.size() > syntax.operands.size())
        throw UsageError("unexpected argument " + positional[syntax.operands.size()]);
    if (positional.size() < syntax.operands.size() && !syntax.operands[positional.size()].optional)
        throw UsageError(args[0] + " needs " + syntax.operands[positional.size()].noun);

    request.mode = syntax.mode;
    SessionOptions& session = request.session;
    // The drive_c default is built from outDir after --out has been applied. For example, "--out
    // x" gives x/drive_c unless --drive-c is given.
    const std::filesystem::path defaultOut = syntax.mode == Mode::Demo ? kDemoOutDir : kSessionOutDir;
    session.outDir = ValueOr(values, "--out", defaultOut.string());
    session.driveCDir = ValueOr(values, "--drive-c", (std::filesystem::path(session.outDir) / kDriveCFolder).string());
    session.modulePath = ValueOr(values, "--module", (std::filesystem::path(executableDir) / kModuleFileName).string());
    // positional[0] exists here because run's only operand is required and was checked above.
    if (syntax.mode == Mode::Run) session.scriptPath = positional[0];
    // With no topic, helpTopic stays empty, which means the whole help.
    if (syntax.mode == Mode::Help && !positional.empty()) request.helpTopic = positional[0];
    if (syntax.mode == Mode::Demo) session.scriptPath = ValueOr(values, "--script", BundledDemoScript());
    // A script is a file: its includes are found beside it, and its size is known before it is read.
    if (session.scriptPath == kStandardInput)
        throw UsageError(args[0] + " reads its script from a regular file, not from standard input (-)");
    // For Info, and for Help without --script, scriptPath stays empty, so the standard-input check
    // above never fires for them.
    return request;
}

} // namespace verdigo::cli
