// The module's resources as the host finds them: dialog 101 and string 3003 read from the real
// module, loaded in a fresh process, against the rollup's layout as designed (the table below is
// the expected data, written down independently of the resource script).
#include <gtest/gtest.h>

#include "plugin_test_support.h"
#include "rollup_layout.h"

#include <win32_host.h>
#include <win32_resource_script.h>
#include <plugapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace verdigo::test {
namespace {

// The module is loaded from the build's binary folder rather than taken from the test program, so
// the resources checked are the ones linked into the built module.
const std::string kModulePath = std::string(VERDIGO_BIN_DIR) + "/VerdigoTool.dlo";
const int kPanelDialog = 101;
const UINT kParametersString = 3003;

HMODULE LoadModule(const char* purpose)
{
    // The drive root is set before loading, so the module sees the folder chosen for this purpose
    // as its C: drive; the returned handle is null when loading fails, and each caller checks
    // that.
    Win32SetDriveRoot('C', SharedFolder(purpose).c_str());
    return LoadLibraryW(Win32WideFromUtf8(kModulePath).c_str());
}

// Every difference from the expected layout, one line each; empty when the dialog matches.
std::string LayoutDifferences(const win32::DialogTemplate& dialog)
{
    std::string differences;
    auto differ = [&differences](size_t index, const char* what) {
        differences += "control " + std::to_string(index) + ": " + what + "\n";
    };
    const size_t expectedCount = kPanelControlCount;
    // The count is compared first and reported on its own, because comparing controls index by
    // index only lines up when both lists have the same length.
    if (dialog.items.size() != expectedCount) {
        return "control count " + std::to_string(dialog.items.size()) + " instead of " + std::to_string(expectedCount);
    }
    for (size_t i = 0; i < expectedCount; ++i) {
        const ExpectedControl& expected = kPanelControls[i];
        const win32::DialogItemTemplate& item = dialog.items[i];
        // Each field is compared separately, so one control can add several lines, for example one
        // for "id" and one for "rectangle".
        if (item.id != expected.id) differ(i, "id");
        if (item.className != expected.className) differ(i, "class");
        if (item.text != expected.text) differ(i, "text");
        if (item.x != expected.x || item.y != expected.y || item.cx != expected.cx || item.cy != expected.cy) {
            differ(i, "rectangle");
        }
        if (item.style != expected.style) differ(i, "style");
        // The expected table carries no extended style, so every control is required to have none.
        if (item.exStyle != 0) differ(i, "extended style");
    }
    return differences;
}

TEST(RollupResources, PanelDialogInTheModuleHasTheDesignedLayout)
{
    // The threadsafe style re-runs the test binary for the child, so the module is loaded into a
    // fresh process that no other test has touched.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process; a failing CHECK_OR_EXIT or any layout difference ends
    // it with a nonzero code, and only reaching std::exit(0) passes.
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
            CHECK_OR_EXIT(dialog->fontPointSize == kPanelFont.pointSize && dialog->fontName == kPanelFont.faceName);
            const std::string differences = LayoutDifferences(*dialog);
            if (!differences.empty()) {
                // The differences go to the child's stderr so that they appear in the failure
                // output, then the nonzero exit fails the expectation.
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
