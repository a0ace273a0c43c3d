// The tokens of a resource script after preprocessing: #include and #define have been
// applied, comments dropped, and each token knows the file and line it came from.
#pragma once

#include <string>
#include <vector>

#include <win32_resource_script.h>

namespace win32 {

enum class TokenKind { Identifier, Number, String, Punctuation, End };

struct ScriptToken {
    TokenKind kind = TokenKind::End;
    std::string text;    // identifier, string contents (escapes resolved) or punctuation
    long long number = 0;
    std::string file;
    int line = 0;
};

// Preprocesses and tokenizes a script; the list always ends with one End token. On failure
// returns false with *error set to "file:line: reason".
bool TokenizeResourceScript(const std::string& fileName, const std::string& text, const ScriptIncludes& includes,
                            std::vector<ScriptToken>* tokens, std::string* error);

}  // namespace win32
