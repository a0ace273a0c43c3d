#include "script/command.h"

#include <filesystem>
#include <optional>
#include <win32_host.h>

#include "script/script_error.h"
#include "script/value_parsing.h"

namespace verdigo::script {
namespace {

template <class T>
using Parser = std::optional<T> (*)(const std::string&);

constexpr const char* kNumber = "a number";
constexpr const char* kFloatNumber = "a number from -3.4e38 to 3.4e38";
constexpr const char* kInteger = "an integer";
constexpr const char* kBoolean = "on/off, true/false, yes/no or 1/0";
constexpr const char* kPoint = "a point x,y,z";

std::string PositionalLabel(std::size_t index, const std::string& name)
{
    std::string label = "argument " + std::to_string(index + 1);
    if (!name.empty()) label += " (" + name + ")";
    return label;
}

std::string NamedLabel(const std::string& key) { return "argument " + key + "="; }

template <class T>
T Convert(const Command& command, const std::string& text, Parser<T> parse, const std::string& label,
          const char* expectation)
{
    const std::optional<T> value = parse(text);
    if (!value)
        throw ScriptError(command.name + ": " + label + ": expected " + expectation + ", got \"" + text + "\"");
    return *value;
}

const std::string& PositionalText(const Command& command, std::size_t index, const std::string& name)
{
    if (index >= command.positional.size())
        throw ScriptError(command.name + ": missing " + PositionalLabel(index, name));
    return command.positional[index];
}

template <class T>
T ConvertPositional(const Command& command, std::size_t index, const std::string& name, Parser<T> parse,
                    const char* expectation)
{
    return Convert(command, PositionalText(command, index, name), parse, PositionalLabel(index, name), expectation);
}

template <class T>
T ConvertNamed(const Command& command, const std::string& key, T fallback, Parser<T> parse,
               const char* expectation)
{
    const auto found = command.named.find(key);
    if (found == command.named.end()) return fallback;
    return Convert(command, found->second, parse, NamedLabel(key), expectation);
}

int InRange(const Command& command, int value, IntRange range, const std::string& label)
{
    if (value < range.min || value > range.max) {
        throw ScriptError(command.name + ": " + label + ": expected an integer from " + std::to_string(range.min) +
                          " to " + std::to_string(range.max) + ", got " + std::to_string(value));
    }
    return value;
}

// A number written as such but too large for a float is refused for its size.
const char* NumberExpectation(const std::string& text)
{
    return LooksLikeDecimal(text) ? kFloatNumber : kNumber;
}

// The text with each byte outside printable ASCII written as \xHH, so that a message about it is plain text.
std::string EscapedBytes(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            escaped += c;
        } else {
            escaped += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return escaped;
}

// The plug-in holds names as wide text, so a name must be text the conversion gives back as written: well-formed
// UTF-8. Otherwise a node made under it would be found again by its bytes and yet differ from the name the plug-in
// shows for it.
const std::string& CheckedName(const Command& command, const std::string& text, const std::string& label)
{
    if (Win32Utf8FromWide(Win32WideFromUtf8(text)) != text) {
        throw ScriptError(command.name + ": " + label + ": expected a name in UTF-8, got \"" + EscapedBytes(text) +
                          "\"");
    }
    return text;
}

std::string CountText(std::size_t min, std::size_t max)
{
    if (min == max) return std::to_string(min) + (min == 1 ? " argument" : " arguments");
    return std::to_string(min) + " to " + std::to_string(max) + " arguments";
}

} // namespace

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
    return ConvertPositional<double>(*this, index, argName, ParseFloat,
                                     NumberExpectation(PositionalText(*this, index, argName)));
}

int Command::Int(std::size_t index, const std::string& argName) const
{
    return ConvertPositional<int>(*this, index, argName, ParseInt, kInteger);
}

int Command::Int(std::size_t index, const std::string& argName, IntRange range) const
{
    return InRange(*this, Int(index, argName), range, PositionalLabel(index, argName));
}

bool Command::Bool(std::size_t index, const std::string& argName) const
{
    return ConvertPositional<bool>(*this, index, argName, ParseBool, kBoolean);
}

ScriptPoint Command::Point(std::size_t index, const std::string& argName) const
{
    return ConvertPositional<ScriptPoint>(*this, index, argName, ParsePoint, kPoint);
}

std::string Command::NamedText(const std::string& key, const std::string& fallback) const
{
    const auto found = named.find(key);
    return found == named.end() ? fallback : found->second;
}

std::string Command::NamedName(const std::string& key, const std::string& fallback) const
{
    const auto found = named.find(key);
    return found == named.end() ? fallback : CheckedName(*this, found->second, NamedLabel(key));
}

double Command::NamedFloat(const std::string& key, double fallback) const
{
    return ConvertNamed<double>(*this, key, fallback, ParseFloat, NumberExpectation(NamedText(key, "")));
}

int Command::NamedInt(const std::string& key, int fallback) const
{
    return ConvertNamed<int>(*this, key, fallback, ParseInt, kInteger);
}

int Command::NamedInt(const std::string& key, int fallback, IntRange range) const
{
    return InRange(*this, NamedInt(key, fallback), range, NamedLabel(key));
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
    if (positional.size() < min || positional.size() > max)
        throw ScriptError(name + ": takes " + CountText(min, max) + ", got " + std::to_string(positional.size()));
}

void Command::RejectUnknownNamed(std::initializer_list<const char*> accepted) const
{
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

std::string Command::PathBesideScript(const std::string& path) const
{
    const std::filesystem::path given(path);
    if (given.is_absolute()) return path;
    return (std::filesystem::path(file).parent_path() / given).lexically_normal().string();
}

} // namespace verdigo::script
