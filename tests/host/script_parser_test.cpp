/*
 * Checks that ParseLine turns one script line into a command name, positional arguments and
 * key=value arguments, stamped with the file and line number it was given. It also checks that
 * blank and comment-only lines yield no command, and that malformed lines throw with an exact
 * reason. ParseScript gathers what ForEachCommand delivers, so the later tests can check line
 * numbering, the file:line prefix on errors, and Windows line endings with a byte order mark.
 */
#include "script/script_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "script/script_error.h"
#include "script_error_reason.h"

using namespace verdigo::script;

namespace {

// One well-formed line and the command it must produce; only the first = splits a named argument,
// so "a=b=c" gives key a and value "b=c".
struct GoodLine {
    const char* text;
    const char* name;
    std::vector<std::string> positional;
    std::map<std::string, std::string> named;
};

// A # ends the line outside quotes even inside a token, so a#b gives "a". Backslashes outside
// quotes are kept as written, and a quoted "x=1" stays positional.
const GoodLine kGoodLines[] = {
    {"echo hello world", "echo", {"hello", "world"}, {}},
    {"\tmove\tBox01   10,0,-5  ", "move", {"Box01", "10,0,-5"}, {}},
    {R"(echo "hello  world")", "echo", {"hello  world"}, {}},
    {R"(echo "say \"hi\"")", "echo", {R"(say "hi")"}, {}},
    {R"(echo "a\\b")", "echo", {R"(a\b)"}, {}},
    {R"(echo "")", "echo", {""}, {}},
    {"echo a # trailing comment", "echo", {"a"}, {}},
    {"echo a#b", "echo", {"a"}, {}},
    {R"(echo "a # kept" # dropped)", "echo", {"a # kept"}, {}},
    {R"(open C:\temp\scene.vsc)", "open", {R"(C:\temp\scene.vsc)"}, {}},
    {R"(brush radius=40.5 name="My Box" 7)", "brush", {"7"}, {{"radius", "40.5"}, {"name", "My Box"}}},
    {"set key=", "set", {}, {{"key", ""}}},
    {R"(echo "x=1")", "echo", {"x=1"}, {}},
    {"node.create_2 a=b=c", "node.create_2", {}, {{"a", "b=c"}}},
};

TEST(ScriptParser, ReadsCommandsAndArguments)
{
    for (const GoodLine& row : kGoodLines) {
        SCOPED_TRACE(row.text);
        // The file name and line number 7 are arbitrary; every command must carry them back
        // unchanged.
        const auto command = ParseLine(row.text, "f.vds", 7);
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->name, row.name);
        EXPECT_EQ(command->positional, row.positional);
        EXPECT_EQ(command->named, row.named);
        EXPECT_EQ(command->file, "f.vds");
        EXPECT_EQ(command->line, 7);
    }
}

TEST(ScriptParser, BlankAndCommentLinesHoldNoCommand)
{
    for (const char* text : {"", "   ", "\t", "# comment", "   # indented comment"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseLine(text, "f.vds", 1).has_value());
    }
}

struct BadLine {
    const char* text;
    const char* reason;
};

// Columns count from one: in echo "abc the quote sits at column 6.
const BadLine kBadLines[] = {
    {R"(echo "abc)", "unterminated string starting at column 6"},
    {R"(echo "a\tb")", R"(unknown escape \t in string (write \\ for a backslash))"},
    {R"(echo "abc\)", "backslash at the end of the line inside a string"},
    {R"(echo abc"def")", R"(a quote may only start a token or follow key=: abc"...)"},
    {R"(echo a=b="x")", R"(a quote may only start a token or follow key=: a=b="...)"},
    {R"(echo "abc"def)", "expected a space after the closing quote at column 10"},
    {R"("echo" x)", "expected a command name, got echo"},
    {"9lives", "expected a command name, got 9lives"},
    {"x=1 echo", "expected a command name, got x=1"},
    {"echo =5", "bad argument name in =5"},
    {"echo a=1 a=2", "argument a= given twice"},
};

TEST(ScriptParser, RejectsMalformedLinesWithAReason)
{
    for (const BadLine& row : kBadLines) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ScriptErrorReason([&] { ParseLine(row.text, "f.vds", 1); }), row.reason);
    }
}

std::vector<Command> ParseScript(const std::string& text, const std::string& file)
{
    std::vector<Command> commands;
    ForEachCommand(text, file, [&](const Command& command) { commands.push_back(command); });
    return commands;
}

TEST(ScriptParser, ScriptNumbersLinesFromOneCountingBlankAndCommentLines)
{
    // The blank line and the comment still count, so the second echo is numbered 4, not 2.
    const auto commands = ParseScript("echo a\n\n# note\n  echo b\n", "s.vds");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 1);
    EXPECT_EQ(commands[1].line, 4);
}

TEST(ScriptParser, ScriptErrorNamesFileAndLine)
{
    try {
        // The unterminated quote is on the fourth line, so the message starts with the path as
        // passed and 4.
        ParseScript("echo a\n\n# note\necho \"open\necho b\n", "dir/s.vds");
        FAIL() << "no error";
    } catch (const LocatedError& error) {
        EXPECT_STREQ(error.what(), "dir/s.vds:4: unterminated string starting at column 6");
    }
}

TEST(ScriptParser, ScriptAcceptsWindowsLineEndingsAndByteOrderMark)
{
    // The byte order mark must not become part of the first name, and no \r may stay in "a" or
    // "b".
    const auto commands = ParseScript("\xEF\xBB\xBF" "echo a\r\necho \"b\"\r\n", "s.vds");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].name, "echo");
    EXPECT_EQ(commands[0].positional, std::vector<std::string>{"a"});
    EXPECT_EQ(commands[1].positional, std::vector<std::string>{"b"});
}

} // namespace
