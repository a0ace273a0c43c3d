#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace verdigo::script {

struct ScriptPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct IntRange {
    int min;
    int max;
};

// One parsed script line. The typed accessors throw ScriptError with a reason that names the command
// and the argument, e.g. `paint: argument 2 (radius): expected a number, got "abc"`. The optional
// `argName` parameters only make those reasons clearer.
struct Command {
    std::string name;
    std::vector<std::string> positional; // as written, quotes and escapes resolved
    std::map<std::string, std::string> named;
    std::string file;
    int line = 0;

    std::size_t ArgCount() const { return positional.size(); }

    std::string Text(std::size_t index, const std::string& argName = {}) const;
    // Text that names a node: well-formed UTF-8, as the plug-in can hold it, or the line fails naming the argument.
    std::string Name(std::size_t index, const std::string& argName = {}) const;
    double Float(std::size_t index, const std::string& argName = {}) const;
    int Int(std::size_t index, const std::string& argName = {}) const;
    // An integer that must lie in [range.min, range.max], such as a count that sizes work or memory.
    int Int(std::size_t index, const std::string& argName, IntRange range) const;
    bool Bool(std::size_t index, const std::string& argName = {}) const;
    ScriptPoint Point(std::size_t index, const std::string& argName = {}) const;

    bool HasNamed(const std::string& key) const { return named.count(key) != 0; }
    std::string NamedText(const std::string& key, const std::string& fallback) const;
    std::string NamedName(const std::string& key, const std::string& fallback) const;
    double NamedFloat(const std::string& key, double fallback) const;
    int NamedInt(const std::string& key, int fallback) const;
    int NamedInt(const std::string& key, int fallback, IntRange range) const;
    // An integer that must lie in [min, max], which may reach past the int range (a node handle).
    long long NamedLongInt(const std::string& key, long long fallback, long long min, long long max) const;
    bool NamedBool(const std::string& key, bool fallback) const;
    ScriptPoint NamedPoint(const std::string& key, ScriptPoint fallback) const;

    // Fails unless min <= ArgCount() <= max.
    void RequireArgCount(std::size_t min, std::size_t max) const;
    void RequireArgCount(std::size_t count) const { RequireArgCount(count, count); }
    // Fails on any named argument whose key is not in `accepted` (a typo must not pass unnoticed).
    void RejectUnknownNamed(std::initializer_list<const char*> accepted) const;

    // A path argument made relative to the folder of the script that holds this command;
    // absolute paths are returned unchanged. Fails as RefuseNulInFileName does.
    std::string PathBesideScript(const std::string& path) const;
};

// Fails, named after `command`, when the file name `name` holds a NUL byte: the system reads a name only up to it,
// so another file than the one named would be read or written.
void RefuseNulInFileName(const std::string& command, const std::string& name);

} // namespace verdigo::script
