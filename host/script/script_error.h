#pragma once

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

} // namespace verdigo::script
