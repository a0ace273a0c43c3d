// The session-script parser: a text either parses into commands with valid names or is refused with a located
// error.
#include <cstdlib>

#include "script/script_error.h"
#include "script/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        verdigo::script::ForEachCommand(text, "fuzz.vds", [](const verdigo::script::Command& command) {
            if (command.name.empty() || command.line < 1) std::abort();
        });
    } catch (const verdigo::script::LocatedError&) {
    }
    return 0;
}
