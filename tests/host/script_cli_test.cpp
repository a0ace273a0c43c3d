/*
 * Tests the host program's command line from parsing to a full run. ParseCommandLine turns an
 * argument list and the executable's folder into a CliRequest (mode, help topic, session options),
 * or throws UsageError. HelpText builds help for one topic from the command line's own commands
 * and from a CommandRegistry filled with the built-in script commands. RunHost and RunHostArgs
 * start the host in a ScriptTestFolder and return its status, standard output and standard error.
 * The cases check defaults, exact messages, exit statuses (0 for help, 2 for a usage error, 1 for
 * a failed run), refusal of symbolic links inside the folders a run makes, and that a failing
 * script makes no folders.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/help_text.h"
#include "cli/session_folders.h"
#include "script/builtin_commands.h"
#include "host_process.h"
#include "script_test_folder.h"

using namespace verdigo::cli;

namespace {

// The executable's folder handed to the parser; kDefaultModule is the module file inside it, which
// every row without --module expects as its module path.
constexpr const char* kExeDir = "/opt/verdigo/bin";
constexpr const char* kDefaultModule = "/opt/verdigo/bin/VerdigoTool.dlo";

// Each row gives arguments, the mode and all four session fields. The output folder defaults to
// out/session, or out/demo for demo, and the drive folder defaults to the output folder plus
// /drive_c: "--out o" gives "o/drive_c". An explicit --drive-c "c" is kept as written, options may
// stand before or after the script, and "./-" passes because only a bare "-" is refused.
TEST(HostCommandLine, FillsOptionsAndDefaults)
{
    // demo with no --script runs this bundled script; the last two checks pin it to
    // examples/demo.vds.
    const std::string demo = BundledDemoScript();
    const struct {
        std::vector<std::string> args;
        Mode mode;
        SessionOptions expected;
    } cases[] = {
        {{"help"}, Mode::Help, {"", "out/session", "out/session/drive_c", kDefaultModule}},
        {{"--help"}, Mode::Help, {"", "out/session", "out/session/drive_c", kDefaultModule}},
        {{"-h"}, Mode::Help, {"", "out/session", "out/session/drive_c", kDefaultModule}},
        {{"info"}, Mode::Info, {"", "out/session", "out/session/drive_c", kDefaultModule}},
        {{"info", "--module", "m.dlo"}, Mode::Info, {"", "out/session", "out/session/drive_c", "m.dlo"}},
        {{"run", "s.vds"}, Mode::Run, {"s.vds", "out/session", "out/session/drive_c", kDefaultModule}},
        {{"run", "./-"}, Mode::Run, {"./-", "out/session", "out/session/drive_c", kDefaultModule}},
        {{"run", "--out", "o", "s.vds"}, Mode::Run, {"s.vds", "o", "o/drive_c", kDefaultModule}},
        {{"run", "s.vds", "--out", "o", "--drive-c", "c", "--module", "m"}, Mode::Run, {"s.vds", "o", "c", "m"}},
        {{"demo"}, Mode::Demo, {demo, "out/demo", "out/demo/drive_c", kDefaultModule}},
        {{"demo", "--script", "x.vds", "--out", "d"}, Mode::Demo, {"x.vds", "d", "d/drive_c", kDefaultModule}},
    };
    for (const auto& row : cases) {
        // Labels a failing row by its first and last argument, e.g. "run ... m".
        SCOPED_TRACE(row.args.front() + " ... " + row.args.back());
        const CliRequest request = ParseCommandLine(row.args, kExeDir);
        EXPECT_EQ(request.mode, row.mode);
        EXPECT_EQ(request.session.scriptPath, row.expected.scriptPath);
        EXPECT_EQ(request.session.outDir, row.expected.outDir);
        EXPECT_EQ(request.session.driveCDir, row.expected.driveCDir);
        EXPECT_EQ(request.session.modulePath, row.expected.modulePath);
    }
    // A command word after --help becomes the help topic; plain help leaves the topic empty.
    EXPECT_EQ(ParseCommandLine({"--help", "run"}, kExeDir).helpTopic, "run");
    EXPECT_EQ(ParseCommandLine({"help"}, kExeDir).helpTopic, "");
    EXPECT_EQ(std::filesystem::path(demo).filename(), "demo.vds");
    EXPECT_EQ(std::filesystem::path(demo).parent_path().filename(), "examples");
}

// Each row must throw UsageError with exactly this text. Unknown words name the nearest known
// command, so --version suggests --help. When a help flag follows an unknown word, the message
// also points to help for a session command, since the word may name one.
TEST(HostCommandLine, BadUsageSaysWhatIsWrong)
{
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "no command given"},
        {{"rnu", "s.vds"}, "unknown command rnu (nearest known: run)"},
        {{"--hlep"}, "unknown command --hlep (nearest known: --help)"},
        {{"--version"}, "unknown command --version (nearest known: --help)"},
        {{"--help", "run", "demo"}, "unexpected argument demo"},
        {{"run"}, "run needs a script"},
        {{"run", "a", "b"}, "unexpected argument b"},
        {{"run", "a", "--script", "x"}, "unknown option --script for run"},
        {{"info", "--out", "o"}, "unknown option --out for info"},
        {{"run", "a", "--out"}, "option --out needs a value"},
        {{"run", "a", "--out", "x", "--out", "y"}, "option --out given twice"},
        {{"run", "-"}, "run reads its script from a regular file, not from standard input (-)"},
        {{"demo", "--script", "-"}, "demo reads its script from a regular file, not from standard input (-)"},
        {{"add-box", "--help"},
         "unknown command add-box (nearest known: demo); for a session command: verdigo-host help add-box"},
        {{"rnu", "s.vds", "-h"},
         "unknown command rnu (nearest known: run); for a session command: verdigo-host help rnu"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.reason);
        try {
            ParseCommandLine(row.args, kExeDir);
            // Reached only if the parser returned instead of throwing.
            ADD_FAILURE() << "no error";
        } catch (const UsageError& error) {
            EXPECT_EQ(std::string(error.what()), row.reason);
        }
    }
}

// Help for one command names the command line's own and the session-script commands alike; a word that is neither
// names the nearest of both.
TEST(HostCommandLine, HelpForOneCommandShowsItsUsageAndArguments)
{
    // HelpText reads session-script commands such as echo from this registry, so the built-ins
    // must be registered before any help is asked for.
    verdigo::script::CommandRegistry registry;
    verdigo::script::ScriptRunner runner(registry);
    verdigo::script::RegisterBuiltinCommands(registry, runner, std::cout);
    const struct {
        const char* topic;
        const char* text;   // the help's start, or the error
    } cases[] = {
        {"run", "usage: verdigo-host run SCRIPT [--out DIR] [--drive-c DIR] [--module PATH]\n"
                "runs a session script\n"
                "  SCRIPT            the session script to run\n"
                "  --out DIR         the folder the session writes into"},
        {"-h", "usage: verdigo-host help [COMMAND] (or --help, -h)\n"},
        {"echo", "usage (a session-script line): echo TEXT...\n"
                 "What it does and the ranges of its arguments: host/script/LANGUAGE.md\n"},
        {"ech", "unknown command ech (nearest known: echo)"},
        {"rum", "unknown command rum (nearest known: run)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.topic);
        try {
            const std::string help = HelpText(row.topic, registry);
            // rfind with position 0 matches only at the start, so this checks that the help begins
            // with the row's text; an unknown topic throws instead, and the catch compares the
            // whole message.
            EXPECT_EQ(help.rfind(row.text, 0), 0u) << help;
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), row.text);
        }
    }
    // An empty topic gives the whole help: the usage text first, then the session commands
    // indented one per line, with echo just before include.
    const std::string whole = HelpText("", registry);
    EXPECT_EQ(whole.rfind(UsageText(), 0), 0u) << whole;
    EXPECT_NE(whole.find("\n  echo TEXT...\n  include FILE\n"), std::string::npos) << whole;
    // Searching back from size() - 2 skips the final newline, so the substring is the last line
    // alone.
    EXPECT_EQ(whole.substr(whole.rfind('\n', whole.size() - 2) + 1),
              "The session-script language, every command and the object's parameters: host/script/LANGUAGE.md\n");
}

// Every error of the command line starts with the program's name and is one line (a usage error adds the usage);
// help and a mistyped command end with the status a shell script can tell apart.
TEST(HostCommandLine, EachErrorStartsWithTheProgramAndEndsWithItsStatus)
{
    // a-file is a regular file, so any folder asked for beneath it fails with "Not a directory".
    const ScriptTestFolder folder;
    folder.Write("a-file", "");
    folder.Write("s.vds", "echo ran\n");
    // Links planted where the run makes its drive's folders, and a drive that is a link itself, as a user may name.
    namespace fs = std::filesystem;
    // Each planted link points at "elsewhere", and the check at the end that elsewhere is still
    // empty shows that no run wrote through a link.
    for (const char* made :
         {"elsewhere", "planted-drive", "planted-temp/drive_c", "drive", "real-drive", "hop-out", "real-out"}) {
        fs::create_directories(folder.Path(made));
    }
    for (const char* planted : {"planted-drive/drive_c", "planted-temp/drive_c/temp", "drive/temp", "hop-out/hop"}) {
        fs::create_directory_symlink(folder.Path("elsewhere"), folder.Path(planted));
    }
    // drive-link and out-link are links the user names directly. The rows that use them succeed,
    // while a link at drive/temp or hop-out/hop, which lies on the path the run creates, is
    // refused and named in the message.
    fs::create_directory_symlink(folder.Path("real-drive"), folder.Path("drive-link"));
    fs::create_directory_symlink(folder.Path("real-out"), folder.Path("out-link"));
    // A usage error prints its one-line reason followed by this usage text and exits with status
    // 2.
    const std::string usage = UsageText();
    // out is matched only as a prefix, while err must match in full.
    const struct {
        std::string args;
        int status;
        std::string out;   // the start of what is printed
        std::string err;   // all of it
    } cases[] = {
        {"help", 0, "usage:\n", ""},
        {"--help add-box", 0, "usage (a session-script line): add-box NAME ", ""},
        // A help flag after a command asks for that command's usage, wherever it stands.
        {"run --help", 0, "usage: verdigo-host run SCRIPT ", ""},
        {"run s.vds --out out -h", 0, "usage: verdigo-host run SCRIPT ", ""},
        {"demo --script --help", 0, "usage: verdigo-host demo ", ""},
        {"help --help", 0, "usage: verdigo-host help [COMMAND]", ""},
        {"info -h", 0, "usage: verdigo-host info ", ""},
        {"help ad-box", 2, "", "verdigo-host: unknown command ad-box (nearest known: add-box)\n" + usage},
        {"--hlep", 2, "", "verdigo-host: unknown command --hlep (nearest known: --help)\n" + usage},
        {"run absent.vds --out out", 1, "",
         "verdigo-host: cannot read script absent.vds: No such file or directory\n"},
        {"run s.vds --out a-file/out", 1, "",
         "verdigo-host: cannot make the output folder a-file/out: Not a directory\n"},
        {"run s.vds --out out --drive-c a-file", 1, "",
         "verdigo-host: cannot make the plug-in's temp folder a-file/temp: Not a directory\n"},
        {"run s.vds --out planted-drive", 1, "",
         "verdigo-host: cannot make the plug-in's temp folder planted-drive/drive_c/temp: planted-drive/drive_c is a "
         "symbolic link\n"},
        {"run s.vds --out planted-temp", 1, "",
         "verdigo-host: cannot make the plug-in's temp folder planted-temp/drive_c/temp: planted-temp/drive_c/temp is "
         "a symbolic link\n"},
        // The same folders named by a path written otherwise.
        {"run s.vds --out planted-drive/", 1, "",
         "verdigo-host: cannot make the plug-in's temp folder planted-drive/drive_c/temp: planted-drive/drive_c is a "
         "symbolic link\n"},
        {"run s.vds --out planted-drive --drive-c ./planted-drive/drive_c", 1, "",
         "verdigo-host: cannot make the plug-in's temp folder ./planted-drive/drive_c/temp: ./planted-drive/drive_c is "
         "a symbolic link\n"},
        {"run s.vds --out planted-temp --drive-c elsewhere/../planted-temp/drive_c", 1, "",
         "verdigo-host: cannot make the plug-in's temp folder elsewhere/../planted-temp/drive_c/temp: "
         "elsewhere/../planted-temp/drive_c/temp is a symbolic link\n"},
        {"run s.vds --out hop-out --drive-c hop-out/hop/../drive_c", 1, "",
         "verdigo-host: cannot make the plug-in's temp folder hop-out/hop/../drive_c/temp: hop-out/hop is a symbolic "
         "link\n"},
        {"run s.vds --out out --drive-c drive", 1, "",
         "verdigo-host: cannot make the plug-in's temp folder drive/temp: drive/temp is a symbolic link\n"},
        {"run s.vds --out out --drive-c drive-link", 0, "ran\n", ""},
        {"run s.vds --out out-link", 0, "ran\n", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.args);
        // Runs in the test folder, so relative names such as s.vds, out and a-file refer to what
        // was made above.
        const HostRun run = RunHost(row.args, folder.Path(""));
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.out.rfind(row.out, 0), 0u) << run.out;
        EXPECT_EQ(run.err, row.err);
    }
    // The drive named by its absolute path, the output folder by a relative one.
    const std::string drive = folder.Path("planted-drive/drive_c");
    // The drive folder is given as a list element holding an absolute path, and the message
    // repeats that path exactly as given.
    const HostRun absolute =
        RunHostArgs({"run", "s.vds", "--out", "planted-drive", "--drive-c", drive}, folder.Path(""));
    EXPECT_EQ(absolute.status, 1);
    EXPECT_EQ(absolute.err, "verdigo-host: cannot make the plug-in's temp folder " + drive + "/temp: " + drive +
                                " is a symbolic link\n");
    // After every refused run, nothing landed in the folder the planted links point to.
    EXPECT_TRUE(fs::is_empty(folder.Path("elsewhere")));
}

// A script that cannot run stops before the run makes its folders, loads the module or opens the plug-in's log.
TEST(HostCommandLine, AScriptThatCannotRunLeavesNothingBehind)
{
    const ScriptTestFolder folder;
    folder.Write("typo.vds", "echo a\nech b\n");
    folder.Write("syntax.vds", "echo a\necho \"open\n");
    folder.Write("lost-include.vds", "echo a\ninclude nowhere.vds\n");
    const struct {
        const char* script;
        std::string err;
    } cases[] = {
        {"absent.vds", "verdigo-host: cannot read script absent.vds: No such file or directory\n"},
        {"typo.vds", "typo.vds:2: unknown command ech (nearest known: echo)\n"},
        {"syntax.vds", "syntax.vds:2: unterminated string starting at column 6\n"},
        {"lost-include.vds", "lost-include.vds:2: cannot read script nowhere.vds: No such file or directory\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script);
        // Runs are made with the same arguments each time, so out and drive must not exist after
        // any row.
        const HostRun run = RunHostArgs({"run", row.script, "--out", "out", "--drive-c", "drive"}, folder.Path(""));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err);
        EXPECT_FALSE(std::filesystem::exists(folder.Path("out")));
        EXPECT_FALSE(std::filesystem::exists(folder.Path("drive")));
    }
}

// PrepareSessionFolders creates the drive folder's temp subfolder along with every missing parent,
// starting from an empty test folder.
TEST(HostCommandLine, SessionFoldersIncludeTheDebugLogFolder)
{
    const ScriptTestFolder folder;
    SessionOptions options;
    options.outDir = folder.Path("out/demo");
    options.driveCDir = folder.Path("out/demo/drive_c");
    PrepareSessionFolders(options);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("out/demo/drive_c/temp")));
}

} // namespace
