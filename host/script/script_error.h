#pragma once

#include <new>
#include <stdexcept>
#include <string>

namespace verdigo::script {

// The one error type that handlers throw (directly or through the Expect helpers) to fail a run.
// Its text is the reason only; the runner adds "FILE:LINE: " in front.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A ScriptError that already knows where it happened; what() reads "FILE:LINE: reason".
class LocatedError : public ScriptError {
public:
    LocatedError(const std::string& file, int line, const std::string& reason)
        : ScriptError(file + ":" + std::to_string(line) + ": " + reason)
    {
    }
};

// The reason to show for a failure, after "COMMAND: " when a command is named. Running out of memory says so in
// words: the library's own text ("std::bad_alloc") tells a user nothing.
inline std::string ErrorReason(const std::exception& error, const std::string& command = {})
{
    if (!dynamic_cast<const std::bad_alloc*>(&error)) return error.what();
    return (command.empty() ? "" : command + ": ") + "out of memory";
}

} // namespace verdigo::script
