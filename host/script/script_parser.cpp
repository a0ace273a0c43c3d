/*
 * Turns script text into Command values. LineTokenizer splits one line into tokens, ParseLine
 * takes the first as the command name and sorts the rest into positional and named arguments, and
 * ForEachCommand walks a whole text line by line, handing each command to a visitor. Errors inside
 * a line carry the reason only; ForEachCommand adds file and line.
 */
#include "script/script_parser.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "script/script_error.h"

namespace verdigo::script {
namespace {

constexpr char kComment = '#';
constexpr char kQuote = '"';
constexpr char kEscape = '\\';
constexpr char kNamedSeparator = '=';
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct Token {
    std::string text;        // unquoted word, or `key=` followed by the quoted value, or the quoted string
    bool quoted = false;     // the token is one quoted string (never a name or a named argument)
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
}

bool IsName(const std::string& text)
{
    if (text.empty() || !IsNameStart(text[0])) return false;
    for (char c : text)
        if (!IsNameChar(c)) return false;
    return true;
}

class LineTokenizer {
public:
    explicit LineTokenizer(std::string_view text) : text_(text) {}

    std::vector<Token> Tokens()
    {
        std::vector<Token> tokens;
        // Each token starts at a character that is neither a space nor '#'. A '#' reached between
        // tokens, or right after a word as in a#b, ends the line; inside quotes it is plain text.
        while (SkipSpaces())
            tokens.push_back(text_[pos_] == kQuote ? QuotedToken() : WordToken());
        return tokens;
    }

private:
    // False at the end of the line or at a comment.
    bool SkipSpaces()
    {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
        return pos_ < text_.size() && text_[pos_] != kComment;
    }

    Token QuotedToken() { return Token{QuotedString(), true}; }

    Token WordToken()
    {
        Token token;
        while (pos_ < text_.size() && !IsSpace(text_[pos_]) && text_[pos_] != kComment && text_[pos_] != kQuote)
            token.text += text_[pos_++];
        if (pos_ < text_.size() && text_[pos_] == kQuote) {
            // A quote may follow only a key= whose single '=' is its last byte: name="My Box"
            // becomes the token name=My Box, while a"x" or a=b="x" is refused.
            if (token.text.back() != kNamedSeparator || token.text.find(kNamedSeparator) + 1 != token.text.size())
                throw ScriptError("a quote may only start a token or follow key=: " + token.text + "\"...");
            token.text += QuotedString();
        }
        return token;
    }

    std::string QuotedString()
    {
        const std::size_t start = pos_++;
        std::string value;
        while (pos_ < text_.size() && text_[pos_] != kQuote) {
            if (text_[pos_] == kEscape) value += Escaped();
            else value += text_[pos_++];
        }
        // Reaching the end without a closing quote fails; start + 1 is the one-based column of the
        // opening quote.
        if (pos_ >= text_.size()) throw ScriptError("unterminated string starting at column " + std::to_string(start + 1));
        ++pos_;
        // A closing quote must end the token, so "a"b is refused rather than joined into one word.
        if (pos_ < text_.size() && !IsSpace(text_[pos_]) && text_[pos_] != kComment)
            throw ScriptError("expected a space after the closing quote at column " + std::to_string(pos_));
        return value;
    }

    char Escaped()
    {
        if (pos_ + 1 >= text_.size()) throw ScriptError("backslash at the end of the line inside a string");
        const char next = text_[pos_ + 1];
        if (next != kQuote && next != kEscape)
            throw ScriptError(std::string("unknown escape \\") + next + " in string (write \\\\ for a backslash)");
        pos_ += 2;
        return next;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

void AddArgument(Command& command, const Token& token)
{
    // A quoted token is always positional, even when its text holds '='. Otherwise the first '='
    // splits key from value, so a=b=c gives key a and value b=c, and a token starting with '='
    // fails as a bad name.
    const std::size_t separator = token.quoted ? std::string::npos : token.text.find(kNamedSeparator);
    if (separator == std::string::npos) {
        command.positional.push_back(token.text);
        return;
    }
    const std::string key = token.text.substr(0, separator);
    if (!IsName(key)) throw ScriptError("bad argument name in " + token.text);
    if (command.named.count(key)) throw ScriptError("argument " + key + "= given twice");
    command.named[key] = token.text.substr(separator + 1);
}

} // namespace

std::optional<Command> ParseLine(std::string_view text, const std::string& file, int line)
{
    const std::vector<Token> tokens = LineTokenizer(text).Tokens();
    if (tokens.empty()) return std::nullopt;
    if (tokens[0].quoted || !IsName(tokens[0].text))
        throw ScriptError("expected a command name, got " + tokens[0].text);
    Command command;
    command.name = tokens[0].text;
    command.file = file;
    command.line = line;
    for (std::size_t i = 1; i < tokens.size(); ++i) AddArgument(command, tokens[i]);
    return command;
}

void ForEachCommand(std::string_view text, const std::string& file, const CommandVisitor& visit)
{
    // A UTF-8 byte order mark at the very start is dropped so it does not end up in the first
    // command name.
    if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) text.remove_prefix(kUtf8ByteOrderMark.size());
    int line = 1;
    // A text ending in a newline yields no extra empty line, because start then equals the size. A
    // missing final newline still yields the last line, since find returns npos and is clamped to
    // the size.
    for (std::size_t start = 0; start < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view lineText = text.substr(start, end - start);
        // A carriage return before the newline is removed, since it would otherwise stick to the
        // last token.
        if (!lineText.empty() && lineText.back() == '\r') lineText.remove_suffix(1);
        std::optional<Command> command;
        try {
            command = ParseLine(lineText, file, line);
        } catch (const ScriptError& error) {
            throw LocatedError(file, line, error.what());
        } catch (const std::bad_alloc&) {
            throw LocatedError(file, line, "out of memory");
        }
        // The visitor runs outside the try, so its own exceptions pass through without this file
        // and line added.
        if (command) visit(*command);
        start = end + 1;
    }
}

} // namespace verdigo::script
