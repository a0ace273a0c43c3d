// The resource compiler's preprocessor and tokenizer, for what resource scripts use: quoted
// includes of embedded headers, system includes whose constants the reader knows, object-like
// #define and #undef, #pragma (ignored), comments, numbers, strings and punctuation.
#include "script_tokens.h"

#include <cctype>
#include <map>
#include <set>

#include "system_constants.h"

namespace win32 {
namespace {

// The main file is depth 0, so up to 16 nested levels of quoted includes are allowed.
const int kMaxIncludeDepth = 16;
// Bounds on what definitions may expand to, far beyond any real script: a chain of definitions
// each naming the next recurses once per link, and definitions naming the previous one twice
// double with every line.
const size_t kMaxExpansionDepth = 256;
// 262144 tokens after expansion, across all files.
const size_t kMaxTokens = 1 << 18;
// Matched by exact, case-sensitive name. Including one reads nothing but makes system constant
// names known.
const char* const kSystemHeaders[] = {"windows.h", "winresrc.h", "winres.h", "winuser.h", "afxres.h"};

// The cast to unsigned char keeps bytes at or above 0x80 valid arguments to the ctype functions.
bool IsIdentifierStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Preprocesses and tokenizes a file into the caller's vector, expanding definitions and system
// constants as tokens are emitted. The first failure writes error_ and sets failed_, and the false
// result then unwinds every caller.
class Tokenizer {
public:
    Tokenizer(const ScriptIncludes& includes, std::vector<ScriptToken>* tokens, std::string* error)
        : includes_(includes), tokens_(tokens), error_(error)
    {
    }

    // Included files recurse through Include back into File with depth + 1, sharing one token
    // stream and one set of definitions.
    bool File(const std::string& name, const std::string& text, int depth)
    {
        if (depth > kMaxIncludeDepth) return Fail(name, 1, "includes nest too deeply");
        Source source{name, text, 0, 1, true};
        while (true) {
            SkipBlanks(source);
            // SkipBlanks returns nothing, so a failure there (an unterminated comment) is only
            // seen through failed_.
            if (failed_) return false;
            if (source.pos >= source.text.size()) return true;
            const char c = source.text[source.pos];
            // A '#' anywhere but the start of a line reaches Token and fails as an unexpected
            // character.
            if (c == '#' && source.atLineStart) {
                if (!Directive(source, depth)) return false;
                continue;
            }
            source.atLineStart = false;
            if (!Token(source)) return false;
        }
    }

private:
    struct Source {
        std::string name;
        // A reference: the text must outlive its Source.
        const std::string& text;
        size_t pos;
        int line;
        bool atLineStart;
    };

    // Returns false so callers can write return Fail(...).
    bool Fail(const std::string& file, int line, const std::string& reason)
    {
        *error_ = file + ":" + std::to_string(line) + ": " + reason;
        failed_ = true;
        return false;
    }

    // Skips white space and comments; a newline starts a line on which # begins a directive.
    void SkipBlanks(Source& s)
    {
        const std::string& t = s.text;
        while (s.pos < t.size()) {
            const char c = t[s.pos];
            if (c == '\n') {
                ++s.line;
                ++s.pos;
                s.atLineStart = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++s.pos;
            } else if (t.compare(s.pos, 2, "//") == 0) {
                while (s.pos < t.size() && t[s.pos] != '\n') ++s.pos;
            } else if (t.compare(s.pos, 2, "/*") == 0) {
                const int startLine = s.line;
                const size_t end = t.find("*/", s.pos + 2);
                if (end == std::string::npos) {
                    Fail(s.name, startLine, "unterminated comment");
                    return;
                }
                // Newlines inside the comment still count, so later tokens keep their real line
                // numbers.
                for (size_t i = s.pos; i < end; ++i) s.line += t[i] == '\n';
                s.pos = end + 2;
            } else {
                return;
            }
        }
    }

    // Stops before the newline without consuming it and drops a trailing // comment. Block
    // comments and backslash continuations are kept as plain text.
    std::string RestOfLine(Source& s)
    {
        std::string line;
        while (s.pos < s.text.size() && s.text[s.pos] != '\n') {
            if (s.text.compare(s.pos, 2, "//") == 0) {
                while (s.pos < s.text.size() && s.text[s.pos] != '\n') ++s.pos;
                break;
            }
            line += s.text[s.pos++];
        }
        return line;
    }

    static std::string Trim(const std::string& text)
    {
        const size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos) return "";
        // "  define X 1\r" gives "define X 1".
        return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
    }

    bool Directive(Source& s, int depth)
    {
        // Saved before RestOfLine moves past the directive, so errors name the line of the '#'.
        const int line = s.line;
        ++s.pos;
        // The body is trimmed, so "#  define X 1" is read as a define.
        const std::string body = Trim(RestOfLine(s));
        size_t nameEnd = 0;
        while (nameEnd < body.size() && IsIdentifierChar(body[nameEnd])) ++nameEnd;
        const std::string name = body.substr(0, nameEnd);
        const std::string argument = Trim(body.substr(nameEnd));
        if (name == "include") return Include(s.name, line, argument, depth);
        if (name == "define") return Define(s.name, line, argument);
        if (name == "undef") {
            // Undefining an unknown name does nothing.
            defines_.erase(argument);
            return true;
        }
        if (name == "pragma") return true;
        return Fail(s.name, line, "unsupported preprocessor directive #" + name);
    }

    bool Include(const std::string& file, int line, const std::string& argument, int depth)
    {
        // A system header is accepted only when it is one of kSystemHeaders; nothing is read from
        // it.
        if (argument.size() >= 2 && argument.front() == '<' && argument.back() == '>') {
            const std::string header = argument.substr(1, argument.size() - 2);
            for (const char* known : kSystemHeaders) {
                if (header == known) {
                    systemHeaderIncluded_ = true;
                    return true;
                }
            }
            return Fail(file, line, "cannot open include file <" + header + ">");
        }
        if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"') {
            return Fail(file, line, "#include expects \"file\" or <file>");
        }
        const std::string name = argument.substr(1, argument.size() - 2);
        const auto found = includes_.find(name);
        if (found == includes_.end()) return Fail(file, line, "cannot open include file \"" + name + "\"");
        // The header's tokens carry its own name, and its definitions stay in force for the rest
        // of the including file.
        return File(name, found->second, depth + 1);
    }

    bool Define(const std::string& file, int line, const std::string& argument)
    {
        size_t nameEnd = 0;
        while (nameEnd < argument.size() && IsIdentifierChar(argument[nameEnd])) ++nameEnd;
        // The name must begin with a letter or underscore: "#define 1X" fails.
        if (nameEnd == 0 || !IsIdentifierStart(argument[0])) return Fail(file, line, "#define expects a name");
        // Only a '(' right after the name marks parameters; "#define X (1)" is a plain definition
        // whose body is "(1)".
        if (nameEnd < argument.size() && argument[nameEnd] == '(') {
            return Fail(file, line, "macros with parameters are not supported");
        }
        const std::string name = argument.substr(0, nameEnd);
        // Everything after the name, which may be empty: "#define X" makes X expand to nothing.
        const std::string value = argument.substr(nameEnd);
        std::vector<ScriptToken> body;
        // The body is tokenized now but expanded where it is used, as the C preprocessor does.
        Tokenizer bodyTokenizer(includes_, &body, error_);
        // The body tokenizer keeps names as identifiers, so definitions used inside a body are
        // looked up at expansion time.
        bodyTokenizer.expand_ = false;
        // Not at a line start, so a '#' in a body fails as an unexpected character.
        Source source{file, value, 0, line, false};
        while (true) {
            bodyTokenizer.SkipBlanks(source);
            // Replaces the body tokenizer's message with one naming the definition. A failing
            // token keeps the body tokenizer's own message, written through the same error_.
            if (bodyTokenizer.failed_) return Fail(file, line, "bad #define " + name);
            if (source.pos >= value.size()) break;
            if (!bodyTokenizer.Token(source)) {
                failed_ = true;
                return false;
            }
        }
        // Redefining a name silently replaces its earlier body.
        defines_[name] = body;
        return true;
    }

    bool Token(Source& s)
    {
        const std::string& t = s.text;
        const char c = t[s.pos];
        ScriptToken token;
        token.file = s.name;
        token.line = s.line;
        // An L directly followed by a quote starts a wide string; any other L starts an
        // identifier.
        if (IsIdentifierStart(c) && !(c == 'L' && s.pos + 1 < t.size() && t[s.pos + 1] == '"')) {
            const size_t start = s.pos;
            while (s.pos < t.size() && IsIdentifierChar(t[s.pos])) ++s.pos;
            token.kind = TokenKind::Identifier;
            token.text = t.substr(start, s.pos - start);
            return Emit(token);
        }
        if (std::isdigit(static_cast<unsigned char>(c))) return Number(s, token);
        // c is 'L' here only when a quote follows, since every other L was taken as an identifier.
        if (c == '"' || c == 'L') return String(s, token);
        if (std::string("(),|+-&~{}").find(c) != std::string::npos) {
            ++s.pos;
            token.kind = TokenKind::Punctuation;
            token.text = std::string(1, c);
            return Emit(token);
        }
        // Bytes at or above 0x80 get their own message.
        if (static_cast<unsigned char>(c) >= 0x80) return Fail(s.name, s.line, "the script must be ASCII");
        return Fail(s.name, s.line, std::string("unexpected character '") + c + "'");
    }

    bool Number(Source& s, ScriptToken& token)
    {
        const std::string& t = s.text;
        // No octal: "010" is read in base 10 as 10.
        const bool hex = t.compare(s.pos, 2, "0x") == 0 || t.compare(s.pos, 2, "0X") == 0;
        size_t pos = s.pos + (hex ? 2 : 0);
        const size_t digitsStart = pos;
        unsigned long long value = 0;
        while (pos < t.size() && (hex ? std::isxdigit(static_cast<unsigned char>(t[pos]))
                                      : std::isdigit(static_cast<unsigned char>(t[pos])))) {
            const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(t[pos])));
            value = value * (hex ? 16 : 10) + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : d - 'a' + 10);
            // Checked after each digit, so values above 0xFFFFFFFF fail. The product cannot
            // overflow first, since it never exceeds 0xFFFFFFFF * 16 + 15.
            if (value > 0xFFFFFFFFull) return Fail(s.name, s.line, "number out of range");
            ++pos;
        }
        // "0x" with no digits after it fails here.
        if (pos == digitsStart) return Fail(s.name, s.line, "malformed number");
        while (pos < t.size() && (t[pos] == 'L' || t[pos] == 'l' || t[pos] == 'U' || t[pos] == 'u')) ++pos;
        // A letter or digit right after the number fails, as in "12ab" or "0x1g".
        if (pos < t.size() && IsIdentifierChar(t[pos])) return Fail(s.name, s.line, "malformed number");
        s.pos = pos;
        token.kind = TokenKind::Number;
        token.number = static_cast<long long>(value);
        return Emit(token);
    }

    bool String(Source& s, ScriptToken& token)
    {
        const std::string& t = s.text;
        if (t[s.pos] == 'L') ++s.pos;
        ++s.pos;  // the opening quote
        std::string text;
        while (true) {
            // A string cannot span lines; the error names the line where it opened.
            if (s.pos >= t.size() || t[s.pos] == '\n') return Fail(s.name, token.line, "unterminated string");
            const char c = t[s.pos++];
            if (c == '"') {
                // "say ""hi""" gives: say "hi".
                if (s.pos < t.size() && t[s.pos] == '"') {  // "" stands for one quote
                    text += '"';
                    ++s.pos;
                    continue;
                }
                break;
            }
            if (c == '\\' && s.pos < t.size()) {
                switch (t[s.pos]) {
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                case 'r': text += '\r'; break;
                case 'a': text += '\a'; break;
                case '\\': text += '\\'; break;
                case '"': text += '"'; break;
                default:
                    // Kept as written, as the compiler does: the backslash, then the next character
                    // read like any other (so a line break still ends the string unterminated).
                    text += '\\';
                    continue;
                }
                ++s.pos;
                continue;
            }
            if (static_cast<unsigned char>(c) >= 0x80) return Fail(s.name, s.line, "the script must be ASCII");
            text += c;
        }
        token.kind = TokenKind::String;
        token.text = text;
        return Emit(token);
    }

    // Appends a token, replacing a defined name by its definition (recursively, but never a
    // name inside its own expansion) and a system constant by its value.
    bool Emit(const ScriptToken& token)
    {
        // Body tokenizers and non-identifiers are stored as read.
        if (!expand_ || token.kind != TokenKind::Identifier) return Append(token);
        const auto found = defines_.find(token.text);
        // A name already being expanded is left as an identifier, so "#define A A" emits A itself,
        // which the parser then reports as an undefined symbol.
        if (found != defines_.end() && !expanding_.count(token.text)) {
            // Bounds the recursion, since each nested expansion adds one name to expanding_.
            if (expanding_.size() == kMaxExpansionDepth) {
                return Fail(token.file, token.line, "definitions nest too deeply in " + token.text);
            }
            expanding_.insert(token.text);
            for (ScriptToken part : found->second) {
                // Expanded tokens take the file and line of the use site, so errors point where
                // the name was used.
                part.file = token.file;
                part.line = token.line;
                if (!Emit(part)) return false;
            }
            expanding_.erase(token.text);
            return true;
        }
        long long value = 0;
        // Definitions are checked first, so a #define can shadow a constant. Constants such as
        // WS_CHILD are replaced only after a known system header was included; otherwise they stay
        // identifiers and the parser reports them.
        if (systemHeaderIncluded_ && SystemConstant(token.text, &value)) {
            ScriptToken number = token;
            number.kind = TokenKind::Number;
            number.number = value;
            return Append(number);
        }
        return Append(token);
    }

    bool Append(const ScriptToken& token)
    {
        // Every appended token passes this check, so the vector never grows past kMaxTokens.
        if (tokens_->size() == kMaxTokens) {
            return Fail(token.file, token.line, "the script expands to more than " + std::to_string(kMaxTokens) + " tokens");
        }
        tokens_->push_back(token);
        return true;
    }

    const ScriptIncludes& includes_;
    std::vector<ScriptToken>* tokens_;
    std::string* error_;
    // Each defined name maps to its unexpanded body tokens.
    std::map<std::string, std::vector<ScriptToken>> defines_;
    // The names currently being expanded, at most kMaxExpansionDepth of them.
    std::set<std::string> expanding_;
    bool systemHeaderIncluded_ = false;
    // False only in the tokenizers Define creates for definition bodies.
    bool expand_ = true;
    // Set by Fail so errors inside SkipBlanks, which returns nothing, still stop the walk.
    bool failed_ = false;
};

}  // namespace

bool TokenizeResourceScript(const std::string& fileName, const std::string& text, const ScriptIncludes& includes,
                            std::vector<ScriptToken>* tokens, std::string* error)
{
    // Cleared first. After a failure the vector holds whatever was emitted before the error.
    tokens->clear();
    Tokenizer tokenizer(includes, tokens, error);
    if (!tokenizer.File(fileName, text, 0)) return false;
    ScriptToken end;
    end.file = fileName;
    // The closing token carries the main file's name and the last token's line (1 if there were
    // none), so an end-of-file error points near the end.
    end.line = tokens->empty() ? 1 : tokens->back().line;
    tokens->push_back(end);
    return true;
}

}  // namespace win32
