// The statements of a resource script: LANGUAGE, DIALOG/DIALOGEX with their options and
// controls, and STRINGTABLE, read into templates with the values the resource compiler
// would write into the module.
#include <windows.h>

#include "control_statements.h"
#include "script_tokens.h"

namespace win32 {
namespace {

// What a DIALOG or DIALOGEX has without a STYLE statement.
const DWORD kDefaultDialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;
// The compiler's language when the script names none.
const LANGID kDefaultLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
// Largest 16-bit value, used both as a range bound and as a mask.
const long long kWordLimit = 0xFFFF;
// Far deeper than any script writes, and shallow enough that the recursion stays on the stack.
const int kMaxExpressionDepth = 256;

// Thrown by Fail and caught only in ParseResourceScript, so any parse error unwinds the whole
// parse.
struct ParseError {
    std::string message;
};

// Recursive-descent reader over an already expanded token list. It depends on the list ending with
// a token of kind End, which Next never moves past.
class Parser {
public:
    // Holds a reference, so the token vector must outlive the parser.
    explicit Parser(const std::vector<ScriptToken>& tokens) : tokens_(tokens) {}

    // Reads statements until End. A top-level LANGUAGE changes the language of every resource that
    // follows it.
    void Script(ResourceScript* script)
    {
        while (!AtEnd()) {
            if (IsKeyword("LANGUAGE")) {
                Next();
                language_ = Language();
                continue;
            }
            if (IsKeyword("STRINGTABLE")) {
                Next();
                StringTable(script);
                continue;
            }
            // Defined names and system constants were already replaced by numbers when tokenizing,
            // so an identifier left here has no value.
            const ScriptToken& nameToken = Peek();
            if (nameToken.kind == TokenKind::Identifier) {
                Fail(nameToken, "unknown statement or undefined resource name " + nameToken.text);
            }
            // The name may be any expression, such as 100+1. Its range is checked only after the
            // type, so an unsupported type is reported first.
            const long long name = Number();
            const ScriptToken& type = Next();
            if (type.kind != TokenKind::Identifier || (type.text != "DIALOG" && type.text != "DIALOGEX")) {
                Fail(type, "unsupported resource type " + Describe(type));
            }
            if (name < 1 || name > kWordLimit) Fail(nameToken, "resource id out of range");
            // Ids must be unique across all dialogs; the second DIALOG with an id fails instead of
            // replacing the first.
            if (script->dialogs.count(static_cast<int>(name))) Fail(nameToken, "duplicate dialog " + std::to_string(name));
            script->dialogs[static_cast<int>(name)] = Dialog(type.text == "DIALOGEX");
        }
    }

private:
    // Builds "file:line: reason" from the token's origin, which after expansion is where a
    // definition was used.
    [[noreturn]] void Fail(const ScriptToken& at, const std::string& reason)
    {
        throw ParseError{at.file + ":" + std::to_string(at.line) + ": " + reason};
    }

    static std::string Describe(const ScriptToken& token)
    {
        switch (token.kind) {
        case TokenKind::End: return "end of file";
        case TokenKind::String: return "\"" + token.text + "\"";
        case TokenKind::Number: return std::to_string(token.number);
        default: return "'" + token.text + "'";
        }
    }

    const ScriptToken& Peek() const { return tokens_[position_]; }
    bool AtEnd() const { return Peek().kind == TokenKind::End; }
    // Stays on the End token once reached, so reading past the end keeps returning End instead of
    // indexing beyond the vector.
    const ScriptToken& Next()
    {
        const ScriptToken& token = tokens_[position_];
        if (!AtEnd()) ++position_;
        return token;
    }
    bool IsKeyword(const char* keyword) const { return Peek().kind == TokenKind::Identifier && Peek().text == keyword; }
    bool IsPunctuation(const char* text) const { return Peek().kind == TokenKind::Punctuation && Peek().text == text; }
    bool Accept(const char* punctuation)
    {
        if (!IsPunctuation(punctuation)) return false;
        Next();
        return true;
    }
    void Expect(const char* punctuation)
    {
        // The message names what was found, such as "expected ',' before end of file".
        if (!Accept(punctuation)) Fail(Peek(), std::string("expected '") + punctuation + "' before " + Describe(Peek()));
    }
    void Comma() { Expect(","); }

    std::wstring String()
    {
        const ScriptToken& token = Next();
        if (token.kind != TokenKind::String) Fail(token, "expected a string before " + Describe(token));
        // Each byte becomes one wide character; the tokenizer admits only ASCII into strings.
        return std::wstring(token.text.begin(), token.text.end());
    }

    // The C operators the compiler accepts, with C's precedence: | below & below + and -.
    long long Number()
    {
        // "1 | 2 & 3" reads as 1 | (2 & 3), giving 3.
        long long value = Conjunction();
        while (Accept("|")) value |= Conjunction();
        return value;
    }

    // Binds tighter than '|' and looser than + and -.
    long long Conjunction()
    {
        long long value = Sum();
        while (Accept("&")) value &= Sum();
        return value;
    }

    // Left to right: "5 - 2 + 1" gives 4.
    long long Sum()
    {
        long long value = Operand();
        while (IsPunctuation("+") || IsPunctuation("-")) {
            const bool add = Next().text == "+";
            const long long right = Operand();
            value = add ? value + right : value - right;
        }
        return value;
    }

    // operand := NUMBER | '(' number ')' | '-' operand | '~' operand
    long long Operand()
    {
        const ScriptToken& token = Next();
        // The depth is checked before it is counted, so at most 256 operands can be open at once,
        // whether from parentheses or chained unary signs.
        if (expressionDepth_ == kMaxExpressionDepth) Fail(token, "expression nests too deeply");
        const NestingLevel level(&expressionDepth_);
        // NestingLevel decrements the depth on every return and on every thrown ParseError alike.
        if (token.kind == TokenKind::Number) return token.number;
        if (token.kind == TokenKind::Punctuation) {
            if (token.text == "(") {
                const long long value = Number();
                Expect(")");
                return value;
            }
            if (token.text == "-") return -Operand();
            // Keeps 32 bits: ~0 gives 0xFFFFFFFF rather than -1.
            if (token.text == "~") return ~Operand() & 0xFFFFFFFFll;
        }
        if (token.kind == TokenKind::Identifier) Fail(token, "undefined symbol " + token.text);
        // Fail throws, so control never leaves the function without a value.
        Fail(token, "expected a number before " + Describe(token));
    }

    // A style: terms joined by '|' on top of the statement's default bits, where NOT term
    // clears bits (of the default too) instead of setting them.
    DWORD Style(DWORD defaultStyle)
    {
        // Terms are read with Conjunction, not Number, so that this loop sees each '|' and a NOT
        // can start any term. Terms apply in order: from WS_CHILD|WS_VISIBLE, "NOT WS_VISIBLE |
        // WS_BORDER" gives WS_CHILD|WS_BORDER.
        long long value = defaultStyle;
        do {
            const bool clear = IsKeyword("NOT");
            if (clear) Next();
            const long long term = Conjunction();
            value = clear ? (value & ~term) : (value | term);
        } while (Accept("|"));
        // Truncated to the 32 bits a style holds.
        return static_cast<DWORD>(value);
    }

    int Coordinate()
    {
        const ScriptToken& at = Peek();
        const long long value = Number();
        // Coordinates are signed 16-bit values, -32768 to 32767.
        if (value < -32768 || value > 32767) Fail(at, "coordinate out of range");
        return static_cast<int>(value);
    }

    LANGID Language()
    {
        const long long primary = Number();
        Comma();
        const long long sub = Number();
        // "LANGUAGE 9, 1" gives (1 << 10) | 9 = 0x0409. Neither part is range-checked.
        return MAKELANGID(primary, sub);
    }

    void Begin()
    {
        // Either BEGIN or '{' opens a block.
        if (IsKeyword("BEGIN") || IsPunctuation("{")) {
            Next();
            return;
        }
        Fail(Peek(), "expected BEGIN before " + Describe(Peek()));
    }

    bool AtBlockEnd()
    {
        // Either END or '}' closes a block, whichever one opened it.
        if (!IsKeyword("END") && !IsPunctuation("}")) return false;
        Next();
        return true;
    }

    // Order is fixed: x, y, cx, cy, then the DIALOGEX help id, then the options, then the control
    // block.
    DialogTemplate Dialog(bool extended)
    {
        DialogTemplate dialog;
        dialog.extended = extended;
        dialog.language = language_;
        dialog.style = kDefaultDialogStyle;
        dialog.x = Coordinate();
        Comma();
        dialog.y = Coordinate();
        Comma();
        dialog.cx = Coordinate();
        Comma();
        dialog.cy = Coordinate();
        // Read for its syntax and then discarded.
        if (extended && Accept(",")) Number();  // the dialog's help id
        DialogOptions(&dialog);
        Begin();
        while (!AtBlockEnd()) {
            // Checked after AtBlockEnd so a missing END gets its own message instead of "unknown
            // control statement end of file".
            if (AtEnd()) Fail(Peek(), "missing END of the dialog");
            dialog.items.push_back(Control(dialog));
        }
        return dialog;
    }

    // Options may come in any order and repeat; for each field the last one wins.
    void DialogOptions(DialogTemplate* dialog)
    {
        while (true) {
            if (IsKeyword("STYLE")) {
                Next();
                // Starts from 0, so STYLE replaces kDefaultDialogStyle wholly instead of adding to
                // it.
                dialog->style = Style(0);
            } else if (IsKeyword("EXSTYLE")) {
                Next();
                dialog->exStyle = Style(0);
            } else if (IsKeyword("CAPTION")) {
                Next();
                dialog->caption = String();
                dialog->style |= WS_CAPTION;
            } else if (IsKeyword("FONT")) {
                Next();
                Font(dialog);
                dialog->style |= DS_SETFONT;
            } else if (IsKeyword("LANGUAGE")) {
                Next();
                dialog->language = Language();
            } else {
                return;
            }
        }
    }

    void Font(DialogTemplate* dialog)
    {
        const ScriptToken& at = Peek();
        dialog->fontPointSize = static_cast<int>(Number());
        // Valid sizes are 1 to 65535.
        if (dialog->fontPointSize <= 0 || dialog->fontPointSize > kWordLimit) Fail(at, "font size out of range");
        Comma();
        dialog->fontName = String();
        // Weight, italic and charset exist only in DIALOGEX, each optional and only after the one
        // before it.
        if (!dialog->extended || !Accept(",")) return;
        dialog->fontWeight = static_cast<int>(Number());
        if (!Accept(",")) return;
        dialog->fontItalic = static_cast<int>(Number());
        if (!Accept(",")) return;
        dialog->fontCharset = static_cast<int>(Number());
    }

    // CONTROL names its class and gives its style before the rectangle. The keyword statements
    // imply a class and take an optional style after the rectangle.
    DialogItemTemplate Control(const DialogTemplate& dialog)
    {
        const ScriptToken& keyword = Next();
        DialogItemTemplate item;
        if (keyword.kind == TokenKind::Identifier && keyword.text == "CONTROL") {
            // CONTROL text, id, class, style, x, y, cx, cy [, exstyle [, helpid]]
            item.text = String();
            Comma();
            item.id = ControlId(dialog);
            Comma();
            item.className = ClassName();
            Comma();
            // CONTROL styles build only on WS_CHILD|WS_VISIBLE; no class defaults are added.
            item.style = Style(kControlBaseStyle);
            Comma();
            Rectangle(&item);
            Extras(dialog, &item);
            return item;
        }
        const ControlStatement* statement =
            keyword.kind == TokenKind::Identifier ? FindControlStatement(keyword.text) : nullptr;
        if (!statement) Fail(keyword, "unknown control statement " + Describe(keyword));
        // KEYWORD [text,] id, x, y, cx, cy [, style [, exstyle [, helpid]]]
        item.className = statement->className;
        if (statement->hasText) {
            item.text = String();
            Comma();
        }
        item.id = ControlId(dialog);
        Comma();
        Rectangle(&item);
        // An explicit style adds to or clears from these bits: PUSHBUTTON with ", NOT WS_TABSTOP"
        // keeps WS_CHILD|WS_VISIBLE|BS_PUSHBUTTON.
        item.style = kControlBaseStyle | statement->defaultStyle;
        if (Accept(",")) {
            item.style = Style(item.style);
            Extras(dialog, &item);
        }
        return item;
    }

    // A DIALOG stores control ids as words, a DIALOGEX as double words: -1 reads back as
    // 0xFFFF from the one and as -1 from the other.
    int ControlId(const DialogTemplate& dialog)
    {
        const long long value = Number();
        // A DIALOG id keeps its low 16 bits (0x12345 becomes 0x2345); a DIALOGEX id keeps 32.
        return dialog.extended ? static_cast<int>(static_cast<DWORD>(value)) : static_cast<int>(value & kWordLimit);
    }

    std::wstring ClassName()
    {
        const ScriptToken& token = Next();
        // A bare identifier reaches here only if it is neither defined nor a system constant, so
        // CONTROL "", 1, Button, ... gives L"BUTTON".
        if (token.kind != TokenKind::String && token.kind != TokenKind::Identifier) {
            Fail(token, "expected a window class before " + Describe(token));
        }
        return ControlClassName(token.text);
    }

    void Rectangle(DialogItemTemplate* item)
    {
        item->x = Coordinate();
        Comma();
        item->y = Coordinate();
        Comma();
        item->cx = Coordinate();
        Comma();
        item->cy = Coordinate();
    }

    // [, exstyle [, helpid]]; the help id exists only in DIALOGEX.
    void Extras(const DialogTemplate& dialog, DialogItemTemplate* item)
    {
        if (!Accept(",")) return;
        // The extended style starts from 0 rather than from any default.
        item->exStyle = Style(0);
        if (!IsPunctuation(",")) return;
        // Checked before consuming the comma, so the error points at it.
        if (!dialog.extended) Fail(Peek(), "a help id needs DIALOGEX");
        Next();
        item->helpId = static_cast<DWORD>(Number());
    }

    void StringTable(ResourceScript* script)
    {
        // A LANGUAGE right after STRINGTABLE applies to this table only and leaves language_
        // unchanged.
        LANGID language = language_;
        if (IsKeyword("LANGUAGE")) {
            Next();
            language = Language();
        }
        Begin();
        while (!AtBlockEnd()) {
            if (AtEnd()) Fail(Peek(), "missing END of the string table");
            const ScriptToken& at = Peek();
            const long long id = Number();
            if (id < 0 || id > kWordLimit) Fail(at, "string id out of range");
            // The comma between id and text is optional.
            Accept(",");
            const std::wstring text = String();
            // Strings are keyed by id alone, so the same id in two tables with different languages
            // is still a duplicate.
            if (!script->strings.emplace(static_cast<UINT>(id), StringResource{text, language}).second) {
                Fail(at, "duplicate string id " + std::to_string(id));
            }
        }
    }

    // Counts one level of an expression's recursion for as long as it lives.
    class NestingLevel {
    public:
        explicit NestingLevel(int* depth) : depth_(depth) { ++*depth_; }
        ~NestingLevel() { --*depth_; }
        // Not copyable, so one level can never be decremented twice.
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;

    private:
        int* depth_;
    };

    const std::vector<ScriptToken>& tokens_;
    size_t position_ = 0;
    int expressionDepth_ = 0;
    // English (United States) until a top-level LANGUAGE changes it.
    LANGID language_ = kDefaultLanguage;
};

}  // namespace

bool ParseResourceScript(const std::string& fileName, const std::string& text, const ScriptIncludes& includes,
                         ResourceScript* script, std::string* error)
{
    std::vector<ScriptToken> tokens;
    // A tokenizer failure returns before script is touched.
    if (!TokenizeResourceScript(fileName, text, includes, &tokens, error)) return false;
    *script = ResourceScript();
    try {
        // On a ParseError the script keeps whatever was read before the failing token.
        Parser(tokens).Script(script);
    } catch (const ParseError& failure) {
        *error = failure.message;
        return false;
    }
    return true;
}

}  // namespace win32
