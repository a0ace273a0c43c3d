// Dialog units to pixels from the dialog's font: rectangles as MapDialogRect converts them, and windows where the
// dialog manager places them.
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

// Windows as Wine 8.0 places them from the same templates (CreateDialogParamW, then GetWindowRect mapped into the
// dialog; the dialogs' sizes from GetClientRect). Wine measures its 8-point "MS Sans Serif" at 7 x 13 and its system
// font at 9 x 16 (MapDialogRect of a 4 x 8 rectangle), so the rows carry those base units. Where the position and
// the size each round up, the right or bottom edge lies a pixel beyond the converted x + cx or y + cy.
struct PlacementCase {
    win32::DialogBaseUnits units;
    int x, y, cx, cy;
    RECT pixels;
};

const PlacementCase kWinePlacements[] = {
    {{7, 13}, 6, 2, 6, 2, {11, 3, 22, 6}},  // edges alone would give right 21, bottom 7
    {{7, 13}, 6, 34, 26, 12, {11, 55, 57, 75}},  // the rollup's Dot button; edges alone: right 56
    {{7, 13}, 1, 1, 1, 1, {2, 2, 4, 4}},
    {{7, 13}, 2, 3, 2, 3, {4, 5, 8, 10}},
    {{7, 13}, 3, 5, 3, 5, {5, 8, 10, 16}},
    {{7, 13}, 7, 7, 1, 1, {12, 11, 14, 13}},
    {{7, 13}, 5, 6, 7, 9, {9, 10, 21, 25}},
    {{7, 13}, 10, 11, 13, 15, {18, 18, 41, 42}},
    {{7, 13}, 4, 4, 32, 12, {7, 7, 63, 27}},
    {{7, 13}, 0, 0, 100, 100, {0, 0, 175, 163}},
    {{7, 13}, 0, 0, 108, 498, {0, 0, 189, 809}},
    {{9, 16}, 1, 1, 1, 1, {2, 2, 4, 4}},
    {{9, 16}, 0, 0, 100, 100, {0, 0, 225, 200}},
};

TEST(Win32DialogUnits, WindowsArePlacedAsWinePlacesThem)
{
    for (const PlacementCase& c : kWinePlacements) {
        SCOPED_TRACE(testing::Message() << c.units.x << "x" << c.units.y << " units: " << c.x << "," << c.y << " "
                                        << c.cx << "x" << c.cy);
        const RECT pixels = win32::DialogPlacementToPixels(c.x, c.y, c.cx, c.cy, c.units);
        EXPECT_EQ(pixels.left, c.pixels.left);
        EXPECT_EQ(pixels.top, c.pixels.top);
        EXPECT_EQ(pixels.right, c.pixels.right);
        EXPECT_EQ(pixels.bottom, c.pixels.bottom);
    }
}

}  // namespace
