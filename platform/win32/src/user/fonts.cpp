/*
 * Hands out dialog fonts as handles that point at records of name, point size and base units, one
 * record per distinct name and size, and reads the units back from them.
 */
#include "fonts.h"

#include <list>
#include <string>

namespace win32_user {

namespace {

struct FontRecord {
    std::wstring name;
    int pointSize;
    win32::DialogBaseUnits units;
};

// A list, so records never move and the pointers handed out as HFONT stay valid as fonts are
// added.
std::list<FontRecord>& Fonts()
{
    static std::list<FontRecord> fonts;
    return fonts;
}

} // namespace

HFONT DialogFont(const win32::DialogTemplate& dialog)
{
    win32::DialogBaseUnits units;
    if (!win32::DialogFontBaseUnits(dialog, &units)) return nullptr;
    for (FontRecord& font : Fonts()) {
        if (font.name == dialog.fontName && font.pointSize == dialog.fontPointSize) {
            return reinterpret_cast<HFONT>(&font);
        }
    }
    Fonts().push_back(FontRecord{dialog.fontName, dialog.fontPointSize, units});
    return reinterpret_cast<HFONT>(&Fonts().back());
}

win32::DialogBaseUnits FontBaseUnits(HFONT font)
{
    // A null font stands for the system font: the units of an empty template.
    if (!font) {
        win32::DialogBaseUnits system;
        win32::DialogFontBaseUnits(win32::DialogTemplate{}, &system);
        return system;
    }
    return reinterpret_cast<const FontRecord*>(font)->units;
}

int FontCharacterHeight(HFONT font)
{
    return FontBaseUnits(font).y;
}

} // namespace win32_user
