// Dialog units: a dialog's coordinates are fractions of its font's average character size,
// so a layout keeps its proportions whatever font the dialog asks for.
#include <wchar.h>

#include <win32_resource_script.h>

namespace win32 {
namespace {

struct FontMetrics {
    const wchar_t* name;
    int pointSize;
    DialogBaseUnits units;
};

// Average character width and character height at 96 dpi, as Windows reports them for these
// fonts (GetTextMetrics' tmHeight and the width averaged over the 52 Latin letters).
const FontMetrics kKnownFonts[] = {
    {L"MS Sans Serif", 8, {6, 13}},
    {L"MS Shell Dlg", 8, {6, 13}},
};
// The system font of dialogs without a FONT statement (GetDialogBaseUnits).
const DialogBaseUnits kSystemFontUnits = {8, 16};

const int kHorizontalUnitsPerBase = 4;
const int kVerticalUnitsPerBase = 8;

// value * numerator / denominator rounded to the nearest integer, halves away from zero.
LONG MulDivRounded(LONG value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<LONG>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

LONG Across(LONG dialogUnits, DialogBaseUnits units)
{
    return MulDivRounded(dialogUnits, units.x, kHorizontalUnitsPerBase);
}

LONG Down(LONG dialogUnits, DialogBaseUnits units)
{
    return MulDivRounded(dialogUnits, units.y, kVerticalUnitsPerBase);
}

}  // namespace

bool DialogFontBaseUnits(const DialogTemplate& dialog, DialogBaseUnits* units)
{
    if (dialog.fontPointSize == 0) {
        *units = kSystemFontUnits;
        return true;
    }
    for (const FontMetrics& font : kKnownFonts) {
        if (dialog.fontPointSize == font.pointSize && wcscasecmp(dialog.fontName.c_str(), font.name) == 0) {
            *units = font.units;
            return true;
        }
    }
    return false;
}

RECT DialogUnitsToPixels(const RECT& dialogUnits, DialogBaseUnits units)
{
    return RECT{Across(dialogUnits.left, units), Down(dialogUnits.top, units), Across(dialogUnits.right, units),
                Down(dialogUnits.bottom, units)};
}

RECT DialogPlacementToPixels(int x, int y, int cx, int cy, DialogBaseUnits units)
{
    const LONG left = Across(x, units);
    const LONG top = Down(y, units);
    return RECT{left, top, left + Across(cx, units), top + Down(cy, units)};
}

}  // namespace win32
