// Every session-script example in README.md and host/script/LANGUAGE.md is played by verdigo-host, so that the
// docs cannot drift from the host. A fenced block tagged `vds` is a script; an HTML comment on the line before it
// says how to play it:
//   <!-- example NAME [setup=FILE] [fails] [every-command] -->
// NAME is the script's file name (messages name it); FILE, a script of tests/docs/, runs first; `fails` means that
// the run must stop with exactly the text of the next fenced block; `every-command` that the block uses every
// command the host knows. The files of tests/docs/ lie beside each example, so that it can include them; the text
// before an example names each of them that it needs (its setup, the files it includes), so that a reader can run it.
// Every fenced block names its language, so that no script hides in an untagged one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_list.h"
#include "host_process.h"
#include "script/script_parser.h"
#include "script_test_folder.h"

namespace {

using namespace verdigo;

constexpr const char* kScriptLanguage = "vds";
// Runs an example's setup and then the example, one include each.
constexpr const char* kSetupWrapper = "play_example.vds";

struct Block {
    int line = 0;   // of the opening fence
    std::string language;
    std::string text;
    std::string directive;   // the words of the example comment before it
    std::string prose;       // the lines between the block before and this one, example comments left out
};

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// The fenced blocks of a Markdown file; an indented fence (inside a list item) loses its indentation.
std::vector<Block> FencedBlocks(const std::string& path)
{
    static const std::regex fence(R"(^( *)```(\S*)\s*$)");
    static const std::regex exampleComment(R"(^ *<!-- example (.*) -->\s*$)");
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::vector<Block> blocks;
    Block* open = nullptr;
    std::size_t indent = 0;
    std::string directive;
    int directiveLine = 0;
    std::string prose;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        std::smatch match;
        if (open) {
            if (std::regex_match(line, match, fence) && match[2].length() == 0) {
                open = nullptr;
            } else {
                open->text += line.substr(std::min({indent, line.find_first_not_of(' '), line.size()})) + "\n";
            }
        } else if (std::regex_match(line, match, fence)) {
            blocks.push_back({number, match[2].str(), "", directive, prose});
            prose.clear();
            open = &blocks.back();
            indent = match[1].length();
            EXPECT_FALSE(open->language.empty()) << path << ":" << number << ": a fenced block without a language";
            EXPECT_TRUE(directive.empty() || open->language == kScriptLanguage)
                << path << ":" << directiveLine << ": an example comment before a block that is no script";
            directive.clear();
        } else if (std::regex_match(line, match, exampleComment)) {
            directive = match[1].str();
            directiveLine = number;
        } else if (line.find_first_not_of(' ') != std::string::npos) {
            EXPECT_TRUE(directive.empty()) << path << ":" << directiveLine << ": an example comment without its block";
            directive.clear();
            prose += line + "\n";
        }
    }
    EXPECT_EQ(open, nullptr) << path << ": a fenced block is not closed";
    return blocks;
}

struct Directive {
    std::string name = "example.vds";
    std::string setup;
    bool fails = false;
    bool everyCommand = false;
};

Directive ReadDirective(const std::string& text)
{
    Directive directive;
    const std::vector<std::string> words = Words(text);
    if (words.empty()) return directive;
    directive.name = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "fails") {
            directive.fails = true;
        } else if (words[i] == "every-command") {
            directive.everyCommand = true;
        } else if (words[i].rfind("setup=", 0) == 0) {
            directive.setup = words[i].substr(6);
        } else {
            ADD_FAILURE() << "unknown word in an example comment: " << words[i];
        }
    }
    return directive;
}

std::string SourcePath(const std::string& relative)
{
    return (std::filesystem::path(VERDIGO_SOURCE_DIR) / relative).string();
}

std::string WithoutFinalNewline(std::string text)
{
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Plays the example in a fresh folder that holds the files of tests/docs/ and returns what the host printed.
HostRun Play(const Block& block, const Directive& directive, const ScriptTestFolder& folder)
{
    std::filesystem::copy(SourcePath("tests/docs"), folder.Path(""), std::filesystem::copy_options::recursive);
    EXPECT_FALSE(std::filesystem::exists(folder.Path(directive.name))) << directive.name << " hides a file of tests/docs";
    folder.Write(directive.name, block.text);
    std::string script = directive.name;
    if (!directive.setup.empty()) {
        folder.Write(kSetupWrapper, "include " + directive.setup + "\ninclude " + directive.name + "\n");
        script = kSetupWrapper;
    }
    HostRun run = RunHostArgs({"run", script, "--out", "out"}, folder.Path(""));
    // An error in the example names the wrapper as its last include site; the docs show the example alone.
    const std::string wrapperSite = std::string("\n  included from ") + kSetupWrapper + ":2";
    run.err = WithoutFinalNewline(run.err);
    if (run.err.size() >= wrapperSite.size() &&
        run.err.compare(run.err.size() - wrapperSite.size(), wrapperSite.size(), wrapperSite) == 0)
        run.err.resize(run.err.size() - wrapperSite.size());
    return run;
}

// The setup and the files of tests/docs/ that the example includes, each named where a reader sees it.
void ExpectFilesOfTheDocsNamed(const Block& block, const Directive& directive)
{
    std::vector<std::string> needed;
    if (!directive.setup.empty()) needed.push_back(directive.setup);
    script::ForEachCommand(block.text, directive.name, [&](const script::Command& command) {
        if (command.name == "include" && command.ArgCount() == 1 &&
            std::filesystem::exists(SourcePath("tests/docs/" + command.positional[0])))
            needed.push_back(command.positional[0]);
    });
    for (const std::string& file : needed) {
        EXPECT_NE(block.prose.find("tests/docs/" + file), std::string::npos)
            << "the text before the example does not name tests/docs/" << file;
    }
}

std::set<std::string> CommandsUsed(const Block& block, const std::string& name)
{
    std::set<std::string> used;
    script::ForEachCommand(block.text, name, [&](const script::Command& command) { used.insert(command.name); });
    return used;
}

void ExpectEveryCommandUsed(const Block& block, const std::string& name)
{
    script::CommandRegistry registry;
    script::ScriptRunner runner(registry);
    cli::RegisterAllCommands(registry, runner, nullptr);
    const std::set<std::string> used = CommandsUsed(block, name);
    for (const script::CommandInfo* info : registry.List())
        EXPECT_EQ(used.count(info->name), 1u) << "the example does not show " << info->name;
}

void PlayEveryExample(const std::string& relativePath)
{
    const std::vector<Block> blocks = FencedBlocks(SourcePath(relativePath));
    int played = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        if (block.language != kScriptLanguage) continue;
        SCOPED_TRACE(relativePath + ":" + std::to_string(block.line));
        const Directive directive = ReadDirective(block.directive);
        if (directive.everyCommand) ExpectEveryCommandUsed(block, directive.name);
        ExpectFilesOfTheDocsNamed(block, directive);
        const ScriptTestFolder folder;
        const HostRun run = Play(block, directive, folder);
        ++played;
        if (!directive.fails) {
            EXPECT_EQ(run.status, 0) << run.out << run.err;
            continue;
        }
        ASSERT_LT(i + 1, blocks.size()) << "a failing example without its message";
        EXPECT_EQ(blocks[i + 1].language, "text") << "a failing example's message is a text block";
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_EQ(run.err, WithoutFinalNewline(blocks[i + 1].text));
    }
    EXPECT_GT(played, 0) << "no example found in " << relativePath;
}

TEST(DocExamples, ReadmeExamplesRun)
{
    PlayEveryExample("README.md");
}

TEST(DocExamples, LanguageReferenceExamplesRun)
{
    PlayEveryExample("host/script/LANGUAGE.md");
}

// The table of the object's parameters in LANGUAGE.md (the one after "<!-- parameters -->"): its rows hold the ids 0,
// 1, 2, ... in order, and each row's name and default are what a new object of the plug-in has.
TEST(DocExamples, ParameterTableMatchesTheObject)
{
    static const std::regex row(R"(^\| (\d+) \| `(\w+)` \|(?: [^|]+ \|){3} ([-0-9.]+) \|)");
    std::ifstream file(SourcePath("host/script/LANGUAGE.md"));
    std::string script = "create-object S\n";
    int rows = 0;
    bool inTable = false;
    for (std::string line; std::getline(file, line) && !(inTable && line.empty());) {
        inTable = inTable || line == "<!-- parameters -->";
        std::smatch match;
        if (!inTable || !std::regex_search(line, match, row)) continue;
        EXPECT_EQ(std::stoi(match[1]), rows++) << line;
        script += "expect-param S " + match[2].str() + " " + match[3].str() + "\n";
    }
    EXPECT_GT(rows, 0) << "no parameter table";
    const ScriptTestFolder folder;
    folder.Write("parameters.vds", script);
    const HostRun run = RunHost("run parameters.vds --out out", folder.Path(""));
    EXPECT_EQ(run.status, 0) << script << run.err;
}

} // namespace
