#pragma once

#include <functional>
#include <string>

#include "script/script_error.h"

// The reason of the ScriptError that `action` throws, or "(no error)" when it throws none.
inline std::string ScriptErrorReason(const std::function<void()>& action)
{
    try {
        action();
    } catch (const verdigo::script::ScriptError& error) {
        return error.what();
    }
    return "(no error)";
}
