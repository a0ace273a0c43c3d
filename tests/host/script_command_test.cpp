/*
 * Tests how script values and commands are read. ParseFloat, ParseInt, ParseBool and ParsePoint
 * turn single tokens into optional values. Command, built by ParseLine, holds positional and named
 * arguments and reads them through typed accessors with optional ranges. Those accessors throw
 * errors whose reason, captured by ScriptErrorReason, names the command, the argument and the text
 * received. Further cases cover argument-count and named-argument checks, UTF-8 checks on names,
 * and paths resolved against the script's folder.
 */
#include "script/command.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <regex>
#include <string>

#include "script_error_reason.h"
#include "script/script_parser.h"
#include "script/value_parsing.h"

using namespace verdigo::script;

namespace {

Command Parse(const std::string& line, const std::string& file = "s.vds") { return *ParseLine(line, file, 1); }

// Accepted forms include a leading sign, a bare leading or trailing dot and an exponent. A number
// too small for a float becomes 0 (1e-400 → 0), but one too large for a float is refused, as are
// spaces, hex, inf, nan, a comma decimal and a lone dot.
TEST(ScriptValues, NumbersAsPeopleWriteThem)
{
    const struct {
        const char* text;
        double value;
    } good[] = {{"12", 12},   {"-0.5", -0.5},       {"+3", 3},         {".5", 0.5},
                {"5.", 5},    {"1e3", 1000},        {"-2.5E-2", -0.025}, {"-3.4e38", -3.4e38},
                {"1e-400", 0}, {"-1e-99999", 0}};
    for (const auto& row : good) {
        SCOPED_TRACE(row.text);
        ASSERT_TRUE(ParseFloat(row.text).has_value());
        EXPECT_DOUBLE_EQ(*ParseFloat(row.text), row.value);
    }
    // The last two lie beyond the float range: they would be stored as infinity.
    for (const char* text : {"", "abc", "1.5x", "0x10", "inf", "nan", "1e", "--1", "+-1", "1 ", " 1", ".", "1e400",
                             "1,5", "1e300", "-3.5e38"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseFloat(text).has_value());
    }
}

// The float range's ends, as the error message writes them, read back as exactly the largest float; the next
// number written past either end is refused.
TEST(ScriptValues, TheStatedFloatRangeIsTheOneTaken)
{
    // 1e39 lies past the float range, so the error states the range; the regex captures its two
    // ends from "from -X to Y,".
    const std::string reason = ScriptErrorReason([] { Parse("set huge=1e39").NamedFloat("huge", 0); });
    const std::smatch ends = [&] {
        std::smatch match;
        EXPECT_TRUE(std::regex_search(reason, match, std::regex("from -(\\S+) to (\\S+),"))) << reason;
        return match;
    }();
    ASSERT_EQ(ends.size(), 3u) << reason;
    // The range is symmetric, so both captured magnitudes must be the same text.
    EXPECT_EQ(ends[1].str(), ends[2].str());
    const double largest = std::numeric_limits<float>::max();
    // The printed end reads back as exactly the largest float, so the message's text round-trips.
    EXPECT_EQ(ParseFloat(ends[2].str()), largest) << ends[2];
    EXPECT_EQ(ParseFloat("-" + ends[1].str()), -largest) << ends[1];
    // to_chars writes the shortest text for the next double above the largest float and leaves one
    // byte for the terminating NUL written through the returned pointer.
    char past[32];
    *std::to_chars(past, past + sizeof past - 1, std::nextafter(largest, HUGE_VAL)).ptr = '\0';
    // Even the nearest number past the end is refused, so the limit is the exact largest float and
    // no rounding margin exists.
    EXPECT_FALSE(ParseFloat(past).has_value()) << past;
    EXPECT_FALSE(ParseFloat(std::string("-") + past).has_value()) << past;
}

// The accepted range is exactly the 32-bit int, with both ends inside it. Fractions, exponents,
// hex, a bare sign and trailing characters are refused rather than truncated.
TEST(ScriptValues, IntegersRejectFractionsAndOverflow)
{
    const struct {
        const char* text;
        int value;
    } good[] = {{"42", 42}, {"-7", -7}, {"+7", 7}, {"2147483647", 2147483647}, {"-2147483648", INT_MIN}};
    for (const auto& row : good) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseInt(row.text), row.value);
    }
    for (const char* text : {"", "-", "+", "7.0", "1e3", "2147483648", "-2147483649", "0x1", "12a"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseInt(text).has_value());
    }
}

// Only the lowercase spellings and 1/0 are accepted; "ON" and "2" are refused.
TEST(ScriptValues, Switches)
{
    for (const char* text : {"true", "on", "yes", "1"}) EXPECT_EQ(ParseBool(text), true) << text;
    for (const char* text : {"false", "off", "no", "0"}) EXPECT_EQ(ParseBool(text), false) << text;
    for (const char* text : {"", "ON", "2", "maybe"}) EXPECT_FALSE(ParseBool(text).has_value()) << text;
}

// A point is exactly three comma-separated numbers with no spaces and no empty part, so "1,2," and
// "1, 2,3" fail.
TEST(ScriptValues, PointsAreThreeNumbersInOneToken)
{
    const auto point = ParsePoint("10,0.5,-5");
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->x, 10);
    EXPECT_EQ(point->y, 0.5);
    EXPECT_EQ(point->z, -5);
    for (const char* text : {"", "1,2", "1,2,3,4", "1,,3", "1,2,", "1, 2,3", "a,b,c"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParsePoint(text).has_value());
    }
}

TEST(ScriptCommand, TypedAccessorsReadGoodArguments)
{
    // Tokens holding = become named arguments, leaving five positional ones; the quoted value
    // keeps its space.
    const Command command = Parse("paint Box01 2.5 -3 on 1,2,3 r=4 n=5 b=off p=0,0,1 t=\"a b\"");
    EXPECT_EQ(command.ArgCount(), 5u);
    EXPECT_EQ(command.Text(0), "Box01");
    EXPECT_EQ(command.Float(1), 2.5);
    EXPECT_EQ(command.Int(2), -3);
    EXPECT_TRUE(command.Bool(3));
    EXPECT_EQ(command.Point(4).z, 3);
    EXPECT_EQ(command.NamedFloat("r", 0), 4);
    EXPECT_EQ(command.NamedInt("n", 0), 5);
    EXPECT_FALSE(command.NamedBool("b", true));
    EXPECT_EQ(command.NamedPoint("p", {}).z, 1);
    EXPECT_EQ(command.NamedText("t", ""), "a b");
    EXPECT_TRUE(command.HasNamed("r"));
    EXPECT_FALSE(command.HasNamed("q"));
    // The ends of a range are inside it.
    const Command ends = Parse("paint -2147483648 2147483647 1 4 n=1 m=4");
    EXPECT_EQ(ends.Int(0), INT_MIN);
    EXPECT_EQ(ends.Int(1), INT_MAX);
    EXPECT_EQ(ends.Int(2, "steps", {1, 4}), 1);
    EXPECT_EQ(ends.Int(3, "steps", {1, 4}), 4);
    EXPECT_EQ(ends.NamedInt("n", 0, {1, 4}), 1);
    EXPECT_EQ(ends.NamedInt("m", 0, {1, 4}), 4);
}

TEST(ScriptCommand, AbsentNamedArgumentsTakeTheirDefaults)
{
    const Command command = Parse("paint");
    EXPECT_EQ(command.NamedText("t", "dflt"), "dflt");
    EXPECT_EQ(command.NamedFloat("r", 1.5), 1.5);
    EXPECT_EQ(command.NamedInt("n", 9), 9);
    EXPECT_TRUE(command.NamedBool("b", true));
    EXPECT_EQ(command.NamedPoint("p", ScriptPoint{1, 2, 3}).y, 2);
}

// Positions in messages are 1-based (index 0 is argument 1), named arguments appear as "r=", and a
// label given to the accessor appears in parentheses. Text that could not be read is quoted, while
// an integer that was read but lies out of range is shown bare (got 5). An integer beyond the int
// type reports the argument's own range when one is given, and the int type's range otherwise.
TEST(ScriptCommand, BadArgumentsNameCommandAndArgument)
{
    const Command command = Parse("paint 1.5x 7.0 maybe 1,2 r=abc n=1.5");
    const Command counted = Parse("paint 5 n=0 huge=-1e39");
    // sign=- is not a number at all, so it gets the plain integer message rather than a range.
    const Command beyondInt = Parse("paint 2147483648 99999999999 n=-2147483649 m=99999999999 sign=-");
    const struct {
        std::function<void()> read;
        const char* reason;
    } cases[] = {
        {[&] { command.Float(0, "radius"); }, R"(paint: argument 1 (radius): expected a number, got "1.5x")"},
        {[&] { command.Int(1); }, R"(paint: argument 2: expected an integer, got "7.0")"},
        {[&] { command.Bool(2, "visible"); },
         R"(paint: argument 3 (visible): expected on/off, true/false, yes/no or 1/0, got "maybe")"},
        {[&] { command.Point(3, "at"); }, R"(paint: argument 4 (at): expected a point x,y,z, got "1,2")"},
        {[&] { command.Text(9, "name"); }, "paint: missing argument 10 (name)"},
        {[&] { command.Float(4); }, "paint: missing argument 5"},
        {[&] { command.NamedFloat("r", 0); }, R"(paint: argument r=: expected a number, got "abc")"},
        {[&] { command.NamedInt("n", 0); }, R"(paint: argument n=: expected an integer, got "1.5")"},
        {[&] { command.NamedInt("n", 0, {1, 4}); }, R"(paint: argument n=: expected an integer, got "1.5")"},
        {[&] { counted.Int(0, "steps", {1, 4}); },
         "paint: argument 1 (steps): expected an integer from 1 to 4, got 5"},
        {[&] { counted.NamedInt("n", 1, {1, 4}); }, "paint: argument n=: expected an integer from 1 to 4, got 0"},
        {[&] { counted.NamedFloat("huge", 0); },
         "paint: argument huge=: expected a number from -3.4028234663852886e38 to 3.4028234663852886e38, got "
         "\"-1e39\""},
        // Beyond the int type: the type's range, or the argument's own when it has one.
        {[&] { beyondInt.Int(0, "ticks"); },
         "paint: argument 1 (ticks): expected an integer from -2147483648 to 2147483647, got 2147483648"},
        {[&] { beyondInt.NamedInt("n", 0); },
         "paint: argument n=: expected an integer from -2147483648 to 2147483647, got -2147483649"},
        {[&] { beyondInt.Int(1, "steps", {1, 4}); },
         "paint: argument 2 (steps): expected an integer from 1 to 4, got 99999999999"},
        {[&] { beyondInt.NamedInt("m", 1, {1, 4}); },
         "paint: argument m=: expected an integer from 1 to 4, got 99999999999"},
        {[&] { beyondInt.NamedInt("sign", 1, {1, 4}); }, R"(paint: argument sign=: expected an integer, got "-")"},
        {[&] { command.RequireArgCount(1); }, "paint: takes 1 argument, got 4"},
        {[&] { command.RequireArgCount(5, 6); }, "paint: takes 5 to 6 arguments, got 4"},
        {[&] { command.RequireArgCount(0); }, "paint: takes 0 arguments, got 4"},
        {[&] { command.RejectUnknownNamed({"r", "speed"}); }, "paint: unknown argument n= (accepted: r, speed)"},
        {[&] { command.RejectUnknownNamed({}); }, "paint: unknown argument n= (takes no named arguments)"},
    };
    // Each lambda must throw; the row compares the reason it carries.
    for (const auto& row : cases) {
        EXPECT_EQ(ScriptErrorReason(row.read), row.reason);
    }
}

// Scripts are UTF-8 and the plug-in holds names as wide text that ends at a NUL: a name it could not hold as written
// is refused, with the bytes that break it shown as \xHH; every other well-formed name passes as it is.
TEST(ScriptCommand, NamesAreWellFormedUtf8)
{
    // A name holding a NUL byte gets this expected phrase instead of the default.
    const char* const withoutNul = "a name without a NUL byte";
    const struct {
        std::string name;
        const char* shown;   // in the reason; null for a name that passes
        // Rows that give no third value expect the generic UTF-8 phrase.
        const char* expected = "a name in UTF-8";
    } cases[] = {
        {"\xC0\x80", R"(\xC0\x80)"},                   // NUL written in two bytes
        {"\xC1\xBF", R"(\xC1\xBF)"},                   // the longest overlong two-byte form
        {"\xED\xA0\x80", R"(\xED\xA0\x80)"},           // a surrogate, U+D800
        {"\xFF\xFE", R"(\xFF\xFE)"},                   // bytes no UTF-8 has
        {"Rock\xE2\x82", R"(Rock\xE2\x82)"},           // a sequence cut short
        {"\xF4\x90\x80\x80", R"(\xF4\x90\x80\x80)"},   // U+110000, past the last character
        {"a\x01\xFF", R"(a\x01\xFF)"},                 // every byte outside printable ASCII is shown as \xHH
        {" ~\x1F\x7F\xFF", R"( ~\x1F\x7F\xFF)"},       // printable ASCII ends at the space and the tilde
        {std::string("A\0B", 3), R"(A\x00B)", withoutNul},
        {std::string(1, '\0'), R"(\x00)", withoutNul},
        {"\xC2\x80", nullptr},                         // the first two-byte character
        {"\xED\x9F\xBF", nullptr},                     // U+D7FF, just below the surrogates
        {"\xF4\x8F\xBF\xBF", nullptr},                 // U+10FFFF, the last character
        {"Gr\xC3\xB6\xC3\x9F" "e", nullptr},
        {"\xF0\x9F\xAA\xA8", nullptr},                 // a four-byte character
        {"\xEF\xBF\xBD", nullptr},                     // U+FFFD itself
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.shown ? std::string(row.shown) : row.name);
        // The parsed arguments are overwritten directly, so bytes the line parser would not
        // produce, such as NUL, still reach Name and NamedName.
        Command command = Parse("expect-node N parent=N");
        command.positional[0] = row.name;
        command.named["parent"] = row.name;
        if (!row.shown) {
            EXPECT_EQ(command.Name(0, "node"), row.name);
            EXPECT_EQ(command.NamedName("parent", ""), row.name);
            continue;
        }
        const std::string reason = ": expected " + std::string(row.expected) + ", got \"" + row.shown + "\"";
        EXPECT_EQ(ScriptErrorReason([&] { command.Name(0, "node"); }), "expect-node: argument 1 (node)" + reason);
        EXPECT_EQ(ScriptErrorReason([&] { command.NamedName("parent", ""); }),
                  "expect-node: argument parent=" + reason);
    }
    // An absent named name returns the default without any check.
    EXPECT_EQ(Parse("expect-node N").NamedName("parent", "none"), "none");
}

// RequireArgCount(1, 3) accepts any count from 1 to 3 inclusive, and RejectUnknownNamed passes
// when every named argument given is in the list.
TEST(ScriptCommand, ChecksPassForFittingArguments)
{
    const Command command = Parse("paint a b speed=1");
    EXPECT_NO_THROW(command.RequireArgCount(2));
    EXPECT_NO_THROW(command.RequireArgCount(1, 3));
    EXPECT_NO_THROW(command.RejectUnknownNamed({"time", "speed"}));
    EXPECT_NO_THROW(Parse("paint").RejectUnknownNamed({}));
    EXPECT_EQ(Parse("paint 4 n=1").Int(0, "steps", {1, 4}), 4);
    EXPECT_EQ(Parse("paint 4 n=1").NamedInt("n", 9, {1, 4}), 1);
}

// A relative path is joined to the script file's folder and normalised, so scripts/a.vds with
// ../meshes/c.obj gives meshes/c.obj. An absolute path is kept as is, and a script named
// "<string>" has no folder, so the path stays unchanged.
TEST(ScriptCommand, PathsResolveBesideTheScript)
{
    const struct {
        const char* scriptFile;
        const char* path;
        const char* resolved;
    } cases[] = {
        {"scripts/a.vds", "b.vds", "scripts/b.vds"},
        {"scripts/a.vds", "../meshes/c.obj", "meshes/c.obj"},
        {"/abs/scripts/a.vds", "sub/d.vds", "/abs/scripts/sub/d.vds"},
        {"scripts/a.vds", "/elsewhere/e.vds", "/elsewhere/e.vds"},
        {"<string>", "f.vds", "f.vds"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(Parse("x", row.scriptFile).PathBesideScript(row.path), row.resolved);
    }
}

} // namespace
