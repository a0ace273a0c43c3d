// The module's resources as the host finds them: dialog 101 and string 3003 read from the real
// module, loaded in a fresh process, against the rollup's layout as designed (the table below is
// the expected data, written down independently of the resource script).
#include <gtest/gtest.h>

#include "plugin_test_support.h"

#include <win32_host.h>
#include <win32_resource_script.h>
#include <plugapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace verdigo::test {
namespace {

const std::string kModulePath = std::string(VERDIGO_BIN_DIR) + "/VerdigoTool.dlo";
const int kPanelDialog = 101;
const UINT kParametersString = 3003;

struct ExpectedControl {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    int x, y, cx, cy;
    DWORD style;
};

const ExpectedControl kPanelControls[] = {
    {-1, L"BUTTON", L"Display", 2, 22, 104, 66, 0x50000007},
    {1030, L"BUTTON", L"Dot", 6, 34, 26, 12, 0x50031009},
    {1031, L"BUTTON", L"Box", 36, 34, 26, 12, 0x50011009},
    {1032, L"BUTTON", L"Wire", 66, 34, 36, 12, 0x50011009},
    {-1, L"STATIC", L"Dot Size:", 6, 51, 32, 8, 0x50020000},
    {1033, L"CustEdit", L"", 40, 49, 30, 12, 0x50810082},
    {1034, L"SpinnerControl", L"", 72, 49, 7, 10, 0x50010000},
    {-1, L"STATIC", L"Helper:", 6, 66, 32, 8, 0x50020000},
    {1035, L"CustEdit", L"", 40, 64, 30, 12, 0x50810082},
    {1036, L"SpinnerControl", L"", 72, 64, 7, 10, 0x50010000},
    {-1, L"BUTTON", L"Brush", 2, 322, 104, 58, 0x50000007},
    {-1, L"STATIC", L"Radius:", 6, 335, 26, 8, 0x50020000},
    {1020, L"CustEdit", L"", 40, 333, 34, 12, 0x50810082},
    {1021, L"SpinnerControl", L"", 76, 333, 7, 10, 0x50010000},
    {-1, L"STATIC", L"Spacing:", 6, 350, 28, 8, 0x50020000},
    {1022, L"CustEdit", L"", 40, 348, 34, 12, 0x50810082},
    {1023, L"SpinnerControl", L"", 76, 348, 7, 10, 0x50010000},
    {-1, L"STATIC", L"Pressure:", 6, 365, 30, 8, 0x50020000},
    {1024, L"CustEdit", L"", 40, 363, 34, 12, 0x50810082},
    {1025, L"SpinnerControl", L"", 76, 363, 7, 10, 0x50010000},
    {-1, L"BUTTON", L"Scale (%)", 2, 382, 104, 30, 0x50000007},
    {-1, L"STATIC", L"Min:", 6, 396, 14, 8, 0x50020000},
    {1040, L"CustEdit", L"", 22, 394, 26, 12, 0x50810082},
    {1041, L"SpinnerControl", L"", 50, 394, 7, 10, 0x50010000},
    {-1, L"STATIC", L"Max:", 60, 396, 16, 8, 0x50020000},
    {1042, L"CustEdit", L"", 76, 394, 22, 12, 0x50810082},
    {1043, L"SpinnerControl", L"", 100, 394, 7, 10, 0x50010000},
    {-1, L"BUTTON", L"Rotation (deg)", 2, 414, 104, 80, 0x50000007},
    {-1, L"STATIC", L"X:", 6, 428, 8, 8, 0x50020000},
    {1050, L"CustEdit", L"", 16, 426, 24, 12, 0x50810082},
    {1051, L"SpinnerControl", L"", 42, 426, 7, 10, 0x50010000},
    {-1, L"STATIC", L"Y:", 54, 428, 8, 8, 0x50020000},
    {1052, L"CustEdit", L"", 64, 426, 24, 12, 0x50810082},
    {1053, L"SpinnerControl", L"", 90, 426, 7, 10, 0x50010000},
    {-1, L"STATIC", L"Z:", 6, 444, 8, 8, 0x50020000},
    {1054, L"CustEdit", L"", 16, 442, 24, 12, 0x50810082},
    {1055, L"SpinnerControl", L"", 42, 442, 7, 10, 0x50010000},
    {-1, L"STATIC", L"Step:", 54, 444, 18, 8, 0x50020000},
    {1056, L"CustEdit", L"", 74, 442, 20, 12, 0x50810082},
    {1057, L"SpinnerControl", L"", 96, 442, 7, 10, 0x50010000},
    {1070, L"BUTTON", L"Align to Normal", 6, 460, 92, 10, 0x50010003},
    {-1, L"BUTTON", L"Surfaces", 2, 90, 104, 58, 0x50000007},
    {1010, L"LISTBOX", L"", 6, 102, 96, 24, 0x50A10901},
    {1011, L"BUTTON", L"Pick", 6, 130, 30, 14, 0x50011003},
    {1012, L"BUTTON", L"Remove", 38, 130, 30, 14, 0x50010000},
    {-1, L"BUTTON", L"Source Objects", 2, 150, 104, 104, 0x50000007},
    {1001, L"LISTBOX", L"", 6, 162, 96, 64, 0x50A10901},
    {1002, L"BUTTON", L"Pick", 6, 230, 30, 14, 0x50011003},
    {1003, L"BUTTON", L"Remove", 38, 230, 30, 14, 0x50010000},
    {1004, L"BUTTON", L"Replace", 70, 230, 32, 14, 0x50011003},
    {-1, L"BUTTON", L"Paint", 2, 256, 104, 58, 0x50000007},
    {1060, L"BUTTON", L"Brush Paint", 6, 268, 46, 16, 0x50011003},
    {1064, L"BUTTON", L"Single", 54, 268, 44, 16, 0x50011003},
    {1061, L"BUTTON", L"Erase", 6, 288, 46, 14, 0x50011003},
    {1062, L"BUTTON", L"Clear All", 54, 288, 44, 14, 0x50010000},
    {1063, L"STATIC", L"Instances: 0", 6, 304, 96, 8, 0x50020000},
};

HMODULE LoadModule(const char* purpose)
{
    Win32SetDriveRoot('C', SharedFolder(purpose).c_str());
    const std::wstring path(kModulePath.begin(), kModulePath.end());
    return LoadLibraryW(path.c_str());
}

// Every difference from the expected layout, one line each; empty when the dialog matches.
std::string LayoutDifferences(const win32::DialogTemplate& dialog)
{
    std::string differences;
    auto differ = [&differences](size_t index, const char* what) {
        differences += "control " + std::to_string(index) + ": " + what + "\n";
    };
    const size_t expectedCount = sizeof kPanelControls / sizeof kPanelControls[0];
    if (dialog.items.size() != expectedCount) {
        return "control count " + std::to_string(dialog.items.size()) + " instead of " + std::to_string(expectedCount);
    }
    for (size_t i = 0; i < expectedCount; ++i) {
        const ExpectedControl& expected = kPanelControls[i];
        const win32::DialogItemTemplate& item = dialog.items[i];
        if (item.id != expected.id) differ(i, "id");
        if (item.className != expected.className) differ(i, "class");
        if (item.text != expected.text) differ(i, "text");
        if (item.x != expected.x || item.y != expected.y || item.cx != expected.cx || item.cy != expected.cy) {
            differ(i, "rectangle");
        }
        if (item.style != expected.style) differ(i, "style");
        if (item.exStyle != 0) differ(i, "extended style");
    }
    return differences;
}

TEST(RollupResources, PanelDialogInTheModuleHasTheDesignedLayout)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HMODULE module = LoadModule("PanelDialog");
            CHECK_OR_EXIT(module != nullptr);
            std::string error;
            CHECK_OR_EXIT(win32::ModuleResourceScript(module, &error) != nullptr);
            const win32::DialogTemplate* dialog = win32::FindDialogTemplate(module, kPanelDialog);
            CHECK_OR_EXIT(dialog != nullptr);
            CHECK_OR_EXIT(dialog->language == 1033);
            CHECK_OR_EXIT(dialog->style == 0x50000040u);  // WS_CHILD | WS_VISIBLE | DS_SETFONT
            CHECK_OR_EXIT(dialog->exStyle == 0);
            CHECK_OR_EXIT(dialog->cx == 108 && dialog->cy == 498);
            CHECK_OR_EXIT(dialog->caption.empty());
            CHECK_OR_EXIT(dialog->fontPointSize == 8 && dialog->fontName == L"MS Sans Serif");
            const std::string differences = LayoutDifferences(*dialog);
            if (!differences.empty()) {
                std::fprintf(stderr, "%s", differences.c_str());
                std::exit(1);
            }
            CHECK_OR_EXIT(FreeLibrary(module));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RollupResources, ParametersStringLoadsFromTheModuleAndThroughItsClassDescriptor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HMODULE module = LoadModule("ParametersString");
            CHECK_OR_EXIT(module != nullptr);
            wchar_t buffer[32];
            CHECK_OR_EXIT(LoadStringW(module, kParametersString, buffer, 32) == 10);
            CHECK_OR_EXIT(std::wstring(buffer) == L"Parameters");
            CHECK_OR_EXIT(win32::ModuleResourceScript(module)->strings.at(kParametersString).language == 1033);
            auto classDesc = reinterpret_cast<ClassDesc* (*)(int)>(
                reinterpret_cast<void (*)()>(GetProcAddress(module, "LibClassDesc")));
            CHECK_OR_EXIT(classDesc != nullptr);
            const MCHAR* viaDescriptor = classDesc(0)->GetRsrcString(kParametersString);
            CHECK_OR_EXIT(viaDescriptor != nullptr && std::wstring(viaDescriptor) == L"Parameters");
            CHECK_OR_EXIT(classDesc(0)->GetRsrcString(kParametersString + 1) == nullptr);
            CHECK_OR_EXIT(FreeLibrary(module));
            // The descriptor's string outlives the module it came from.
            CHECK_OR_EXIT(std::wstring(viaDescriptor) == L"Parameters");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace verdigo::test
