// The resource-script reader that gives the rollup its dialog: a text either parses into dialogs and strings that
// the resource compiler could write, which then measure in pixels, or is refused with a located error.
// The input is the script, then, after each NUL byte, a header it may include as "resource.h", "resource2.h", ...;
// the script itself is includable under its own name.
#include <cstdlib>
#include <string>
#include <vector>

#include <win32_resource_script.h>

namespace {

const char kScriptName[] = "VerdigoTool.rc";
const long kCoordinateLimit = 32767;
const UINT kLargestStringId = 0xFFFF;
const wchar_t kLargestAscii = 0x7F;

std::string HeaderName(size_t index)
{
    return index == 1 ? "resource.h" : "resource" + std::to_string(index) + ".h";
}

// Scripts are ASCII, and so is every text read from one.
void CheckText(const std::wstring& text)
{
    for (wchar_t c : text) {
        if (c < 0 || c > kLargestAscii) std::abort();
    }
}

void CheckCoordinates(int x, int y, int cx, int cy)
{
    for (int value : {x, y, cx, cy}) {
        if (value < -kCoordinateLimit - 1 || value > kCoordinateLimit) std::abort();
    }
}

// Measures a rectangle the way the dialog manager does when it creates the window.
void MeasureRectangle(const win32::DialogBaseUnits& units, int x, int y, int cx, int cy)
{
    CheckCoordinates(x, y, cx, cy);
    const RECT pixels = win32::DialogPlacementToPixels(x, y, cx, cy, units);
    if (cx >= 0 ? pixels.right < pixels.left : pixels.right > pixels.left) std::abort();
}

void UseDialog(const win32::DialogTemplate& dialog)
{
    CheckText(dialog.caption);
    CheckText(dialog.fontName);
    for (const win32::DialogItemTemplate& item : dialog.items) {
        if (item.className.empty()) std::abort();
        CheckText(item.className);
        CheckText(item.text);
    }
    win32::DialogBaseUnits units;
    if (!win32::DialogFontBaseUnits(dialog, &units)) return;
    MeasureRectangle(units, dialog.x, dialog.y, dialog.cx, dialog.cy);
    for (const win32::DialogItemTemplate& item : dialog.items) MeasureRectangle(units, item.x, item.y, item.cx, item.cy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t end = input.find('\0', start);
        parts.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    win32::ScriptIncludes includes = {{kScriptName, parts[0]}};
    for (size_t i = 1; i < parts.size(); ++i) includes[HeaderName(i)] = parts[i];

    win32::ResourceScript script;
    std::string error;
    if (!win32::ParseResourceScript(kScriptName, parts[0], includes, &script, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& dialog : script.dialogs) {
        if (dialog.first < 1) std::abort();
        UseDialog(dialog.second);
    }
    for (const auto& string : script.strings) {
        if (string.first > kLargestStringId) std::abort();
        CheckText(string.second.text);
    }
    return 0;
}
