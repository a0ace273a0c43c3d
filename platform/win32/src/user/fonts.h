// The fonts that dialogs hand to their controls. There are no font files here: a font is known by the
// measurements Windows reports for it (win32::DialogFontBaseUnits), which is all that layout needs.
#pragma once

#include <win32_resource_script.h>

namespace win32_user {

// The font of a dialog template (one handle per distinct font, alive for the process), or NULL when the font
// cannot be measured.
HFONT DialogFont(const win32::DialogTemplate& dialog);
// The base units of a font from DialogFont; the system font's for NULL.
win32::DialogBaseUnits FontBaseUnits(HFONT font);
// The character height in pixels of a font from DialogFont; the system font's for NULL.
int FontCharacterHeight(HFONT font);

} // namespace win32_user
