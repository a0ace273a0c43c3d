// Dialog units to pixels from the dialog's font, as MapDialogRect converts them.
#include <gtest/gtest.h>

#include <win32_resource_script.h>

namespace {

struct FontCase {
    int pointSize;
    const wchar_t* name;
    bool known;
    int x, y;
};

const FontCase kFontCases[] = {
    {8, L"MS Sans Serif", true, 6, 13},
    {8, L"ms sans serif", true, 6, 13},  // font names ignore case
    {8, L"MS Shell Dlg", true, 6, 13},
    {0, L"", true, 8, 16},               // no FONT statement: the system font
    {10, L"MS Sans Serif", false, 0, 0},
    {8, L"Tahoma", false, 0, 0},
};

TEST(Win32DialogUnits, BaseUnitsOfTheDialogFont)
{
    for (const FontCase& c : kFontCases) {
        SCOPED_TRACE(testing::Message() << c.pointSize << " pt " << testing::PrintToString(std::wstring(c.name)));
        win32::DialogTemplate dialog;
        dialog.fontPointSize = c.pointSize;
        dialog.fontName = c.name;
        win32::DialogBaseUnits units;
        ASSERT_EQ(win32::DialogFontBaseUnits(dialog, &units), c.known);
        if (!c.known) continue;
        EXPECT_EQ(units.x, c.x);
        EXPECT_EQ(units.y, c.y);
    }
}

struct MappingCase {
    RECT dialogUnits;
    RECT pixels;
};

// With 6 x 13 base units one horizontal unit is 1.5 pixels and one vertical unit 1.625;
// halves round away from zero.
const MappingCase kMappingCases[] = {
    {{0, 0, 108, 498}, {0, 0, 162, 809}},   // 809.25
    {{1, 1, 3, 4}, {2, 2, 5, 7}},           // 1.5 -> 2, 1.625 -> 2, 4.5 -> 5, 6.5 -> 7
    {{2, 22, 106, 88}, {3, 36, 159, 143}},  // 35.75 -> 36, 143
    {{-1, -1, -3, -4}, {-2, -2, -5, -7}},
};

TEST(Win32DialogUnits, RectanglesMapLikeMapDialogRect)
{
    for (const MappingCase& c : kMappingCases) {
        const RECT pixels = win32::DialogUnitsToPixels(c.dialogUnits, {6, 13});
        SCOPED_TRACE(testing::Message() << c.dialogUnits.left << "," << c.dialogUnits.top << ","
                                        << c.dialogUnits.right << "," << c.dialogUnits.bottom);
        EXPECT_EQ(pixels.left, c.pixels.left);
        EXPECT_EQ(pixels.top, c.pixels.top);
        EXPECT_EQ(pixels.right, c.pixels.right);
        EXPECT_EQ(pixels.bottom, c.pixels.bottom);
    }
}

}  // namespace
