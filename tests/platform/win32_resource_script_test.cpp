// The resource-script reader: what each statement gives, checked against what the Windows
// resource compiler writes for it, and clear errors for scripts it cannot read.
#include <gtest/gtest.h>

#include <win32_resource_script.h>
#include <windows.h>

#include <string>

namespace {

using win32::DialogItemTemplate;
using win32::DialogTemplate;
using win32::ResourceScript;
using win32::ScriptIncludes;

// Prepended to most well-formed scripts because system constants such as WS_CHILD stay undefined
// until a script includes the system header, as one of the malformed cases shows.
const std::string kHeader = "#include <windows.h>\n";

// Uses EXPECT_TRUE rather than ASSERT so a rejected script is reported with the reader's own
// message and the test goes on; the caller then gets whatever the reader left in the script.
ResourceScript Parse(const std::string& text, const ScriptIncludes& includes = {})
{
    ResourceScript script;
    std::string error;
    EXPECT_TRUE(win32::ParseResourceScript("test.rc", text, includes, &script, &error)) << error;
    return script;
}

// The one control of dialog 1 with the given body.
DialogItemTemplate OnlyControl(const std::string& dialogKeyword, const std::string& control)
{
    // Dialog 1 sits at 0, 0 with size 10 x 10 and holds only the given control line between BEGIN
    // and END.
    const ResourceScript script = Parse(kHeader + "1 " + dialogKeyword + " 0, 0, 10, 10\nBEGIN\n" + control + "\nEND\n");
    const auto dialog = script.dialogs.find(1);
    if (dialog == script.dialogs.end() || dialog->second.items.size() != 1) {
        ADD_FAILURE() << "no single control in: " << control;
        // A default item comes back so the caller's field checks also fail, rather than reading an
        // element that is not there.
        return {};
    }
    return dialog->second.items[0];
}

// One control statement and the item the resource compiler writes for it; every statement in the
// table places its control at 2, 3 with size 4 x 5, which the test checks for each row.
struct ControlCase {
    const char* statement;
    const wchar_t* className;
    const wchar_t* text;
    int id;
    DWORD style;
    DWORD exStyle;
};

// Styles as the resource compiler writes them: every control has WS_CHILD | WS_VISIBLE, each
// statement adds its own defaults, NOT clears bits (defaults included).
const ControlCase kControlCases[] = {
    {"LTEXT \"a\", 1, 2, 3, 4, 5", L"STATIC", L"a", 1, 0x50020000, 0},
    {"RTEXT \"a\", 1, 2, 3, 4, 5", L"STATIC", L"a", 1, 0x50020002, 0},
    {"CTEXT \"a\", 1, 2, 3, 4, 5", L"STATIC", L"a", 1, 0x50020001, 0},
    {"PUSHBUTTON \"a\", 1, 2, 3, 4, 5", L"BUTTON", L"a", 1, 0x50010000, 0},
    {"DEFPUSHBUTTON \"a\", 1, 2, 3, 4, 5", L"BUTTON", L"a", 1, 0x50010001, 0},
    {"CHECKBOX \"a\", 1, 2, 3, 4, 5", L"BUTTON", L"a", 1, 0x50010002, 0},
    {"AUTOCHECKBOX \"a\", 1, 2, 3, 4, 5", L"BUTTON", L"a", 1, 0x50010003, 0},
    {"RADIOBUTTON \"a\", 1, 2, 3, 4, 5", L"BUTTON", L"a", 1, 0x50010004, 0},
    {"AUTORADIOBUTTON \"a\", 1, 2, 3, 4, 5", L"BUTTON", L"a", 1, 0x50010009, 0},
    {"STATE3 \"a\", 1, 2, 3, 4, 5", L"BUTTON", L"a", 1, 0x50010005, 0},
    {"AUTO3STATE \"a\", 1, 2, 3, 4, 5", L"BUTTON", L"a", 1, 0x50010006, 0},
    {"GROUPBOX \"a\", 1, 2, 3, 4, 5", L"BUTTON", L"a", 1, 0x50000007, 0},
    {"EDITTEXT 1, 2, 3, 4, 5", L"EDIT", L"", 1, 0x50810000, 0},
    {"LISTBOX 1, 2, 3, 4, 5", L"LISTBOX", L"", 1, 0x50800001, 0},
    {"COMBOBOX 1, 2, 3, 4, 5", L"COMBOBOX", L"", 1, 0x50010001, 0},
    {"SCROLLBAR 1, 2, 3, 4, 5", L"SCROLLBAR", L"", 1, 0x50000000, 0},
    {"CONTROL \"a\", 1, \"button\", BS_AUTOCHECKBOX, 2, 3, 4, 5", L"BUTTON", L"a", 1, 0x50000003, 0},
    {"CONTROL \"a\", 1, ListBox, 0, 2, 3, 4, 5", L"LISTBOX", L"a", 1, 0x50000000, 0},
    {"CONTROL \"\", 1, \"CustEdit\", WS_TABSTOP, 2, 3, 4, 5, WS_EX_CLIENTEDGE", L"CustEdit", L"", 1, 0x50010000,
     0x200},
    {"CONTROL \"a\", 1, \"Foo\", NOT WS_VISIBLE | 0x4, 2, 3, 4, 5", L"Foo", L"a", 1, 0x40000004, 0},
    {"LTEXT \"a\", 1, 2, 3, 4, 5, NOT WS_GROUP", L"STATIC", L"a", 1, 0x50000000, 0},
    {"LISTBOX 1, 2, 3, 4, 5, LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP", L"LISTBOX", L"", 1,
     0x50A10901, 0},
    {"PUSHBUTTON \"say \"\"hi\"\"\", 1, 2, 3, 4, 5", L"BUTTON", L"say \"hi\"", 1, 0x50010000, 0},
    {"PUSHBUTTON L\"a\\tb\", (2 + 3) | 8 - ~-2 & 7, 2, 3, 4, 5", L"BUTTON", L"a\tb", 7, 0x50010000, 0},
};

TEST(Win32ResourceScript, EachControlStatementHasTheCompilersClassAndStyle)
{
    // Worked rows from the table: NOT WS_VISIBLE | 0x4 starts from WS_CHILD | WS_VISIBLE
    // (0x50000000), clears 0x10000000 and sets 4, giving 0x40000004; the id (2 + 3) | 8 - ~-2 & 7
    // follows C precedence, so ~-2 = 1, 8 - 1 = 7, 7 & 7 = 7, then 5 | 7 = 7; a doubled quote
    // inside text becomes one quote.
    for (const ControlCase& c : kControlCases) {
        SCOPED_TRACE(c.statement);
        // Every row goes into a DIALOGEX, so ids keep their full 32-bit value and the optional
        // extended style after the coordinates is allowed.
        const DialogItemTemplate item = OnlyControl("DIALOGEX", c.statement);
        EXPECT_EQ(item.className, c.className);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ(item.id, c.id);
        // std::hex applies to the streamed value, so a mismatch prints the style in the same hex
        // form the table uses.
        EXPECT_EQ(item.style, c.style) << std::hex << item.style;
        EXPECT_EQ(item.exStyle, c.exStyle);
        EXPECT_EQ(item.x, 2);
        EXPECT_EQ(item.y, 3);
        EXPECT_EQ(item.cx, 4);
        EXPECT_EQ(item.cy, 5);
    }
}

// A DIALOG stores a control id in 16 bits, so -1 reads back as 0xFFFF, while a DIALOGEX keeps it
// as -1; after the four coordinates a DIALOGEX control takes style, extended style and then the
// help id, here 0, 0 and 77.
TEST(Win32ResourceScript, ControlIdMinusOneIsAWordInDialogAndADoubleWordInDialogEx)
{
    EXPECT_EQ(OnlyControl("DIALOG", "LTEXT \"a\", -1, 0, 0, 1, 1").id, 0xFFFF);
    EXPECT_EQ(OnlyControl("DIALOGEX", "LTEXT \"a\", -1, 0, 0, 1, 1").id, -1);
    EXPECT_EQ(OnlyControl("DIALOGEX", "LTEXT \"a\", 1, 0, 0, 1, 1, 0, 0, 77").helpId, 77u);
}

TEST(Win32ResourceScript, DialogHeaderAndOptions)
{
    // The top-level LANGUAGE gives dialog 1 language 0, while dialog 2's own LANGUAGE 9, 1 gives
    // 0x409, the sub-language 1 shifted left by 10 bits over the primary 9; braces stand in for
    // BEGIN and END.
    const ResourceScript script = Parse(kHeader +
                                        "LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL\n"
                                        "1 DIALOG 1, 2, 30, 40\nBEGIN\nEND\n"
                                        "2 DIALOGEX 0, 0, 5, 6\nCAPTION \"Title\"\nEXSTYLE WS_EX_CLIENTEDGE\n"
                                        "FONT 8, \"MS Sans Serif\", 700, 1, 2\nLANGUAGE 9, 1\n{\n}\n"
                                        "3 DIALOGEX 0, 0, 5, 6\nCAPTION \"T\"\nSTYLE WS_CHILD\nBEGIN\nEND\n");
    ASSERT_EQ(script.dialogs.size(), 3u);
    const DialogTemplate& plain = script.dialogs.at(1);
    EXPECT_FALSE(plain.extended);
    // With no STYLE statement a DIALOG gets only the popup, border and system-menu bits.
    EXPECT_EQ(plain.style, static_cast<DWORD>(WS_POPUP | WS_BORDER | WS_SYSMENU));
    EXPECT_EQ(plain.language, 0);
    EXPECT_EQ(plain.x, 1);
    EXPECT_EQ(plain.y, 2);
    EXPECT_EQ(plain.cx, 30);
    EXPECT_EQ(plain.cy, 40);
    EXPECT_EQ(plain.fontPointSize, 0);
    EXPECT_TRUE(plain.items.empty());

    const DialogTemplate& full = script.dialogs.at(2);
    EXPECT_TRUE(full.extended);
    // CAPTION adds WS_CAPTION and FONT adds DS_SETFONT to the defaults; the three numbers after
    // the font name are weight, italic and charset.
    EXPECT_EQ(full.style, static_cast<DWORD>(WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(full.exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(full.caption, L"Title");
    EXPECT_EQ(full.fontPointSize, 8);
    EXPECT_EQ(full.fontName, L"MS Sans Serif");
    EXPECT_EQ(full.fontWeight, 700);
    EXPECT_EQ(full.fontItalic, 1);
    EXPECT_EQ(full.fontCharset, 2);
    EXPECT_EQ(full.language, 0x409);

    // STYLE replaces what came before it, the caption bit included.
    EXPECT_EQ(script.dialogs.at(3).style, static_cast<DWORD>(WS_CHILD));
}

TEST(Win32ResourceScript, StringTablesWithEscapesAndLanguages)
{
    const ResourceScript script = Parse(kHeader +
                                        "#define IDS_B 20\n"
                                        "STRINGTABLE\nBEGIN\n  10, \"plain\"\n  IDS_B \"tab\\there \"\"q\"\" \\\\ \\x\"\nEND\n"
                                        "STRINGTABLE LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL\n{\n 65535 L\"\"\n}\n");
    ASSERT_EQ(script.strings.size(), 3u);
    EXPECT_EQ(script.strings.at(10).text, L"plain");
    // A table without its own LANGUAGE statement, in a script without one either, takes 0x409.
    EXPECT_EQ(script.strings.at(10).language, 0x409);
    EXPECT_EQ(script.strings.at(20).text, L"tab\there \"q\" \\ \\x");
    // 65535 is the largest id accepted; 70000 is refused among the malformed cases.
    EXPECT_EQ(script.strings.at(65535).text, L"");
    EXPECT_EQ(script.strings.at(65535).language, 0);
}

TEST(Win32ResourceScript, DefinesAndQuotedIncludesResolveNames)
{
    // The included file's text is supplied through this map, keyed by the name inside the quotes.
    const ScriptIncludes includes = {{"ids.h", "#pragma once\n#define IDD_MAIN 7\n#define IDC_OK (IDC_BASE + 1)\n"}};
    // IDC_OK names IDC_BASE before the script defines it, and the id still comes out as 100 + 1 =
    // 101, so names expand where they are used and the later #undef does not reach back; block and
    // trailing comments around the dialog header are skipped.
    const ResourceScript script = Parse("#include \"ids.h\"\n#include <windows.h>\n#define IDC_BASE 100\n"
                                        "/* a block\n comment */ IDD_MAIN DIALOGEX 0, 0, 1, 1 // trailing\n"
                                        "BEGIN\n PUSHBUTTON \"OK\", IDC_OK, 0, 0, 1, 1\nEND\n"
                                        "#undef IDC_BASE\n",
                                        includes);
    ASSERT_EQ(script.dialogs.count(7), 1u);
    EXPECT_EQ(script.dialogs.at(7).items.at(0).id, 101);
}

struct MalformedCase {
    const char* script;
    // The expected message has no trailing newline or prefix; the test compares the whole string.
    const char* error;  // the whole message: file, line and reason
};

// Lines count from 1 within the script: an unterminated string is reported on the line where it
// opens, a dialog missing its END on the last line read, and '*' is rejected because
// multiplication is not among the operators the reader takes.
const MalformedCase kMalformedCases[] = {
    {"STRINGTABLE\nBEGIN\n 1 \"open\nEND\n", "test.rc:3: unterminated string"},
    {"/* never closed\n", "test.rc:1: unterminated comment"},
    {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n", "test.rc:2: missing END of the dialog"},
    {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n WIDGET \"a\", 1, 0, 0, 1, 1\nEND\n", "test.rc:3: unknown control statement 'WIDGET'"},
    {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n PUSHBUTTON \"a\", IDOK, 0, 0, 1, 1\nEND\n", "test.rc:3: undefined symbol IDOK"},
    {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n PUSHBUTTON \"a\" 1, 0, 0, 1, 1\nEND\n", "test.rc:3: expected ',' before 1"},
    {"1 DIALOG 0, 0, 1, 1\nBEGIN\n LTEXT \"a\", 1, 0, 0, 1, 1, 0, 0, 5\nEND\n", "test.rc:3: a help id needs DIALOGEX"},
    // System constants exist only once the script includes the system header.
    {"1 DIALOG 0, 0, 1, 1\nSTYLE WS_CHILD\nBEGIN\nEND\n", "test.rc:2: undefined symbol WS_CHILD"},
    {"1 DIALOG 0, 0, 1, 40000\nBEGIN\nEND\n", "test.rc:1: coordinate out of range"},
    {"1 MENU\nBEGIN\nEND\n", "test.rc:1: unsupported resource type 'MENU'"},
    {"MAINDIALOG DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", "test.rc:1: unknown statement or undefined resource name MAINDIALOG"},
    {"1 DIALOG 0, 0, 1, 1\nBEGIN\nEND\n1 DIALOGEX 0, 0, 1, 1\nBEGIN\nEND\n", "test.rc:4: duplicate dialog 1"},
    {"STRINGTABLE\nBEGIN\n 5 \"a\"\n 5 \"b\"\nEND\n", "test.rc:4: duplicate string id 5"},
    {"STRINGTABLE\nBEGIN\n 70000 \"a\"\nEND\n", "test.rc:3: string id out of range"},
    {"STRINGTABLE\nBEGIN\n 1 \"caf\xc3\xa9\"\nEND\n", "test.rc:3: the script must be ASCII"},
    // An escape neither smuggles in a character the script may not hold nor carries a string
    // over a line break.
    {"STRINGTABLE\nBEGIN\n 1 \"caf\\\xc3\xa9\"\nEND\n", "test.rc:3: the script must be ASCII"},
    {"STRINGTABLE\nBEGIN\n 1 \"one\\\ntwo\"\nEND\n", "test.rc:3: unterminated string"},
    {"\n#include \"missing.h\"\n", "test.rc:2: cannot open include file \"missing.h\""},
    {"#include <afx.h>\n", "test.rc:1: cannot open include file <afx.h>"},
    {"#ifdef X\n#endif\n", "test.rc:1: unsupported preprocessor directive #ifdef"},
    {"#define F(x) x\n", "test.rc:1: macros with parameters are not supported"},
    {"#define LOOP LOOP\nSTRINGTABLE\nBEGIN\n LOOP \"a\"\nEND\n", "test.rc:4: undefined symbol LOOP"},
    {"STRINGTABLE\nBEGIN\n 0x1FFFFFFFF \"a\"\nEND\n", "test.rc:3: number out of range"},
    {"STRINGTABLE\nBEGIN\n 12ab \"a\"\nEND\n", "test.rc:3: malformed number"},
    {"STRINGTABLE\nBEGIN\n 1 \"a\" ;\nEND\n", "test.rc:3: unexpected character ';'"},
    {"STRINGTABLE\nBEGIN\n (2 * 3) \"a\"\nEND\n", "test.rc:3: unexpected character '*'"},
};

TEST(Win32ResourceScript, MalformedScriptsGiveAnErrorWithFileAndLine)
{
    for (const MalformedCase& c : kMalformedCases) {
        SCOPED_TRACE(c.script);
        ResourceScript script;
        std::string error;
        // Each case gets an empty include map, so any #include fails to open.
        EXPECT_FALSE(win32::ParseResourceScript("test.rc", c.script, {}, &script, &error));
        EXPECT_EQ(error, c.error);
    }
}

// A count of zero or less gives an empty string.
std::string Repeated(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

// Definitions NAME0 .. NAME<count-1>, each expanding to the next one `uses` times.
std::string DefinitionChain(int count, int uses)
{
    std::string defines;
    for (int i = 0; i < count; ++i) {
        defines += "#define NAME" + std::to_string(i) + Repeated(" NAME" + std::to_string(i + 1), uses) + "\n";
    }
    // With count 2 and uses 2 this gives #define NAME0 NAME1 NAME1, #define NAME1 NAME2 NAME2,
    // #define NAME2 7, so NAME0 expands to uses to the power count, here 4, copies of 7 over count
    // + 1 lines.
    return defines + "#define NAME" + std::to_string(count) + " 7\n";
}

// A string table whose one entry has this id expression, after the given lines.
std::string StringWithId(const std::string& lines, const std::string& id)
{
    // The id lands two lines after the given ones end, so after a chain of count definitions it
    // sits on line count + 4.
    return lines + "STRINGTABLE\nBEGIN\n" + id + " \"a\"\nEND\n";
}

struct NestingCase {
    std::string script;
    const char* error;  // empty when the script parses, with string 7
};

// Nesting and expansion stay within bounds that keep the reader's recursion on the stack and its
// output finite; scripts far deeper than real ones are refused, not a crash or an endless run.
TEST(Win32ResourceScript, DeepExpressionsAndDefinitionsAreBounded)
{
    const NestingCase cases[] = {
        {StringWithId("", Repeated("(", 200) + "7" + Repeated(")", 200)), ""},
        {StringWithId("", Repeated("~", 200) + "7"), ""},
        {StringWithId(DefinitionChain(200, 1), "NAME0"), ""},
        {StringWithId("", Repeated("(", 100000) + "7" + Repeated(")", 100000)), "test.rc:3: expression nests too deeply"},
        {StringWithId("", Repeated("-", 100000) + "7"), "test.rc:3: expression nests too deeply"},
        {StringWithId(DefinitionChain(10000, 1), "NAME0"), "test.rc:10004: definitions nest too deeply in NAME256"},
        {StringWithId(DefinitionChain(40, 2), "NAME0"), "test.rc:44: the script expands to more than 262144 tokens"},
    };
    for (const NestingCase& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 60));
        ResourceScript script;
        std::string error;
        // An empty expected error means the script must parse; anything else must fail with
        // exactly that message.
        EXPECT_EQ(win32::ParseResourceScript("test.rc", c.script, {}, &script, &error), *c.error == '\0');
        EXPECT_EQ(error, c.error);
        if (*c.error == '\0') {
            EXPECT_EQ(script.strings.count(7), 1u);
        }
    }
}

TEST(Win32ResourceScript, ErrorsInAnIncludedFileNameThatFile)
{
    ResourceScript script;
    std::string error;
    EXPECT_FALSE(win32::ParseResourceScript("test.rc", "#include \"ids.h\"\n", {{"ids.h", "\n#bogus\n"}}, &script,
                                            &error));
    // An error inside an included file names that file and counts lines within it, so the bad
    // directive on its second line reads ids.h:2, not a line of test.rc.
    EXPECT_EQ(error, "ids.h:2: unsupported preprocessor directive #bogus");
}

}  // namespace
