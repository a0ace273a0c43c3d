/*
 * Turns the text arguments of a parsed script line into typed values, failing with a ScriptError
 * whose message names the command, the argument by position or key, what was expected and what was
 * written. Positional and named accessors share the same converters: a parser returns an optional,
 * and an empty one becomes that message. Integers out of range and oversized decimals are refused
 * with the allowed range, names must survive a round trip through wide text, and paths are
 * resolved beside the script that holds the command.
 */
#include "script/command.h"

#include <charconv>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <win32_host.h>

#include "script/script_error.h"
#include "script/value_parsing.h"

namespace verdigo::script {
namespace {

// A parser gives no value for text it cannot read, leaving the message to the caller.
template <class T>
using Parser = std::optional<T> (*)(const std::string&);

constexpr const char* kNumber = "a number";
constexpr const char* kInteger = "an integer";
// Int without a range uses the whole int range, so only text too large for an int is refused for
// its size.
constexpr IntRange kWholeIntRange{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
constexpr const char* kBoolean = "on/off, true/false, yes/no or 1/0";
constexpr const char* kPoint = "a point x,y,z";

// Positions are shown from 1: index 1 with name radius reads "argument 2 (radius)".
std::string PositionalLabel(std::size_t index, const std::string& name)
{
    std::string label = "argument " + std::to_string(index + 1);
    if (!name.empty()) label += " (" + name + ")";
    return label;
}

std::string NamedLabel(const std::string& key) { return "argument " + key + "="; }

// The message ends with `shown` as passed: callers quote the written text, except in the range
// message, which shows it bare.
[[noreturn]] void FailExpected(const Command& command, const std::string& label, const std::string& expectation,
                               const std::string& shown)
{
    throw ScriptError(command.name + ": " + label + ": expected " + expectation + ", got " + shown);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

template <class T>
T Convert(const Command& command, const std::string& text, Parser<T> parse, const std::string& label,
          const std::string& expectation)
{
    const std::optional<T> value = parse(text);
    if (!value) FailExpected(command, label, expectation, Quoted(text));
    return *value;
}

// An integer written as such but out of range, whether of the int type or of the argument, is refused with the
// range it must lie in.
template <class T>
T ConvertInteger(const Command& command, const std::string& text, Parser<T> parse, T min, T max,
                 const std::string& label)
{
    const std::optional<T> value = parse(text);
    // Text that neither parses nor looks like an integer gets the plain expectation; text that
    // looks like one but does not parse, or parses but falls outside [min, max], gets the range
    // message.
    if (!value && !LooksLikeInteger(text)) FailExpected(command, label, kInteger, Quoted(text));
    if (!value || *value < min || *value > max) {
        FailExpected(command, label,
                     std::string(kInteger) + " from " + std::to_string(min) + " to " + std::to_string(max), text);
    }
    return *value;
}

int ConvertInt(const Command& command, const std::string& text, IntRange range, const std::string& label)
{
    return ConvertInteger<int>(command, text, ParseInt, range.min, range.max, label);
}

// A missing argument fails as "missing argument N" rather than as a conversion error.
const std::string& PositionalText(const Command& command, std::size_t index, const std::string& name)
{
    if (index >= command.positional.size())
        throw ScriptError(command.name + ": missing " + PositionalLabel(index, name));
    return command.positional[index];
}

template <class T>
T ConvertPositional(const Command& command, std::size_t index, const std::string& name, Parser<T> parse,
                    const std::string& expectation)
{
    return Convert(command, PositionalText(command, index, name), parse, PositionalLabel(index, name), expectation);
}

template <class T>
T ConvertNamed(const Command& command, const std::string& key, T fallback, Parser<T> parse,
               const std::string& expectation)
{
    // An absent key yields the fallback as given, without any check.
    const auto found = command.named.find(key);
    if (found == command.named.end()) return fallback;
    return Convert(command, found->second, parse, NamedLabel(key), expectation);
}

// The range's ends written so that each reads back as exactly that end: a user who copies one gets it accepted.
std::string FloatRangeText()
{
    // to_chars writes the shortest text that reads back as exactly this value; an exponent written
    // e+NN is then shortened to eNN.
    char digits[32];
    std::string largest(digits, std::to_chars(std::begin(digits), std::end(digits), kLargestNumber).ptr);
    const std::size_t exponentSign = largest.find("e+");
    if (exponentSign != std::string::npos) largest.erase(exponentSign + 1, 1);
    return std::string(kNumber) + " from -" + largest + " to " + largest;
}

// A number written as such but too large for a float is refused for its size.
const std::string& NumberExpectation(const std::string& text)
{
    // Both texts are built once, on first use, so the returned reference stays valid for the
    // program's life.
    static const std::string number = kNumber;
    static const std::string floatRange = FloatRangeText();
    return LooksLikeDecimal(text) ? floatRange : number;
}

// The text with each byte outside printable ASCII written as \xHH, so that a message about it is plain text.
std::string EscapedBytes(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Example: a tab becomes \x09 and byte 0xC3 becomes \xC3; space through tilde stay as
        // written.
        if (byte >= 0x20 && byte < 0x7F) {
            escaped += c;
        } else {
            escaped += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return escaped;
}

// The plug-in holds names as wide text that ends at its first NUL, so a name must be text the conversion gives back
// as written: well-formed UTF-8 without a NUL. Otherwise a node made under it would be found again by its bytes and
// yet differ from the name the plug-in shows for it.
const std::string& CheckedName(const Command& command, const std::string& text, const std::string& label)
{
    const char* refused = nullptr;
    // Malformed UTF-8 is reported before a NUL byte, so text with both is refused as not UTF-8.
    if (Win32Utf8FromWide(Win32WideFromUtf8(text)) != text) {
        refused = "a name in UTF-8";
    } else if (text.find('\0') != std::string::npos) {
        refused = "a name without a NUL byte";
    }
    // The text is escaped so that the message itself stays printable.
    if (refused) FailExpected(command, label, refused, Quoted(EscapedBytes(text)));
    return text;
}

std::string CountText(std::size_t min, std::size_t max)
{
    // Example: (1, 1) gives "1 argument", (2, 2) "2 arguments", (1, 3) "1 to 3 arguments".
    if (min == max) return std::to_string(min) + (min == 1 ? " argument" : " arguments");
    return std::to_string(min) + " to " + std::to_string(max) + " arguments";
}

} // namespace

// Only checks that the argument exists, then returns a copy of it.
std::string Command::Text(std::size_t index, const std::string& argName) const
{
    return PositionalText(*this, index, argName);
}

std::string Command::Name(std::size_t index, const std::string& argName) const
{
    return CheckedName(*this, PositionalText(*this, index, argName), PositionalLabel(index, argName));
}

double Command::Float(std::size_t index, const std::string& argName) const
{
    // A missing argument fails in PositionalText whichever lookup runs first, with the same
    // message.
    return ConvertPositional<double>(*this, index, argName, ParseFloat,
                                     NumberExpectation(PositionalText(*this, index, argName)));
}

int Command::Int(std::size_t index, const std::string& argName) const
{
    // Without a range the int type's own limits are the range, and they appear in the message for
    // a value past them.
    return Int(index, argName, kWholeIntRange);
}

int Command::Int(std::size_t index, const std::string& argName, IntRange range) const
{
    return ConvertInt(*this, PositionalText(*this, index, argName), range, PositionalLabel(index, argName));
}

bool Command::Bool(std::size_t index, const std::string& argName) const
{
    return ConvertPositional<bool>(*this, index, argName, ParseBool, kBoolean);
}

ScriptPoint Command::Point(std::size_t index, const std::string& argName) const
{
    return ConvertPositional<ScriptPoint>(*this, index, argName, ParsePoint, kPoint);
}

// The value is returned as written, without the name check that NamedName makes.
std::string Command::NamedText(const std::string& key, const std::string& fallback) const
{
    const auto found = named.find(key);
    return found == named.end() ? fallback : found->second;
}

std::string Command::NamedName(const std::string& key, const std::string& fallback) const
{
    const auto found = named.find(key);
    // Only a value that is present is checked; the fallback is returned as given.
    return found == named.end() ? fallback : CheckedName(*this, found->second, NamedLabel(key));
}

double Command::NamedFloat(const std::string& key, double fallback) const
{
    const auto found = named.find(key);
    if (found == named.end()) return fallback;
    return Convert<double>(*this, found->second, ParseFloat, NamedLabel(key), NumberExpectation(found->second));
}

int Command::NamedInt(const std::string& key, int fallback) const
{
    return NamedInt(key, fallback, kWholeIntRange);
}

int Command::NamedInt(const std::string& key, int fallback, IntRange range) const
{
    const auto found = named.find(key);
    return found == named.end() ? fallback : ConvertInt(*this, found->second, range, NamedLabel(key));
}

long long Command::NamedLongInt(const std::string& key, long long fallback, long long min, long long max) const
{
    const auto found = named.find(key);
    if (found == named.end()) return fallback;
    // The range message spells min and max in full, even where they reach past the int range.
    return ConvertInteger<long long>(*this, found->second, ParseLongInt, min, max, NamedLabel(key));
}

bool Command::NamedBool(const std::string& key, bool fallback) const
{
    return ConvertNamed<bool>(*this, key, fallback, ParseBool, kBoolean);
}

ScriptPoint Command::NamedPoint(const std::string& key, ScriptPoint fallback) const
{
    return ConvertNamed<ScriptPoint>(*this, key, fallback, ParsePoint, kPoint);
}

void Command::RequireArgCount(std::size_t min, std::size_t max) const
{
    // Example: RequireArgCount(1) with three arguments fails as "NAME: takes 1 argument, got 3".
    if (positional.size() < min || positional.size() > max)
        throw ScriptError(name + ": takes " + CountText(min, max) + ", got " + std::to_string(positional.size()));
}

void Command::RejectUnknownNamed(std::initializer_list<const char*> accepted) const
{
    // Fails on the first unknown key in the map's sorted order, listing every accepted key; with
    // an empty list the message says no named arguments are taken.
    for (const auto& entry : named) {
        bool known = false;
        for (const char* key : accepted) known = known || entry.first == key;
        if (known) continue;
        std::string list;
        for (const char* key : accepted) list += (list.empty() ? "" : ", ") + std::string(key);
        throw ScriptError(name + ": unknown argument " + entry.first + "=" +
                          (list.empty() ? std::string(" (takes no named arguments)") : " (accepted: " + list + ")"));
    }
}

void RefuseNulInFileName(const std::string& command, const std::string& name)
{
    if (name.find('\0') != std::string::npos) throw ScriptError(command + ": a file name cannot hold a NUL byte");
}

std::string Command::PathBesideScript(const std::string& path) const
{
    // The NUL check comes first, so an absolute path holding a NUL is refused too.
    RefuseNulInFileName(name, path);
    const std::filesystem::path given(path);
    // An absolute path is returned exactly as given, not normalised.
    if (given.is_absolute()) return path;
    // A relative path is joined to the folder of `file` and normalised lexically, so
    // textures/../a.obj beside scenes/main.txt resolves to the same path as scenes/a.obj, without
    // touching the disk.
    return (std::filesystem::path(file).parent_path() / given).lexically_normal().string();
}

} // namespace verdigo::script
