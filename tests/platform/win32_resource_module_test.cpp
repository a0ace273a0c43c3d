// A module's resources through its handle: LoadStringW with the Windows semantics, the dialog
// templates, and modules without readable resources. The test program carries the resource
// script fixtures/test_resources.rc; fixtures/broken_resources.rc goes into a module of its own.
#include <gtest/gtest.h>
#include <limits.h>

#include <win32_host.h>
#include <win32_resource_script.h>
#include <windows.h>

#include <string>

#include "platform/fixtures/test_resources.h"

namespace {

// Finds the module containing an address without adding a reference.
const DWORD kUnchangedAddressFlags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;

HMODULE ThisProgram()
{
    HMODULE module = nullptr;
    EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &module));
    return module;
}

// The platform library itself: a module without a resource script.
HMODULE PlatformLibrary()
{
    HMODULE module = nullptr;
    // The module containing LoadStringW, which carries no resource script.
    EXPECT_TRUE(GetModuleHandleExA(kUnchangedAddressFlags, reinterpret_cast<LPCSTR>(&LoadStringW), &module));
    return module;
}

std::wstring BesideProgram(const char* fileName)
{
    char path[PATH_MAX];
    // Uses the returned length, then keeps the program's directory with its trailing '/'.
    const std::string program(path, GetModuleFileNameA(nullptr, path, sizeof path));
    const std::string beside = program.substr(0, program.rfind('/') + 1) + fileName;
    return Win32WideFromUtf8(beside);
}

struct LoadStringCase {
    UINT id;
    int maxCount;
    int result;
    const wchar_t* buffer;  // the buffer afterwards
    // lastError is only compared when result is 0, where it tells an empty string from a missing
    // one.
    DWORD lastError;        // checked when the result is 0
};

// Eight '#' characters that show whether LoadStringW wrote to the buffer at all.
const wchar_t kUntouched[] = L"########";

const LoadStringCase kLoadStringCases[] = {
    {IDS_GREETING, 64, 12, L"Hello, world", 0},
    {IDS_GREETING, 13, 12, L"Hello, world", 0},
    {IDS_GREETING, 6, 5, L"Hello", 0},                  // cut to maxCount - 1 and terminated
    {IDS_GREETING, 1, 0, L"", ERROR_SUCCESS},           // room for the terminator only
    {IDS_GREETING + 0x10000, 64, 12, L"Hello, world", 0},  // only the id's low word counts
    {IDS_LAST, 64, 4, L"last", 0},
    {2, 64, 0, L"", ERROR_SUCCESS},                     // an empty string is found but has no characters
    {3, 64, 0, L"", ERROR_RESOURCE_NAME_NOT_FOUND},
    {IDS_GREETING, -1, 0, kUntouched, ERROR_INVALID_PARAMETER},
};

TEST(Win32Resources, LoadStringCopiesCutsAndTerminates)
{
    for (const LoadStringCase& c : kLoadStringCases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " maxCount " << c.maxCount);
        wchar_t buffer[16];
        wcscpy(buffer, kUntouched);
        // Reset so a zero result shows the error this call set.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(LoadStringW(ThisProgram(), c.id, buffer, c.maxCount), c.result);
        EXPECT_STREQ(buffer, c.buffer);
        if (c.result == 0) {
            EXPECT_EQ(GetLastError(), c.lastError);
        }
    }
}

TEST(Win32Resources, LoadStringWithoutBufferSizeGivesTheStringItself)
{
    LPCWSTR first = nullptr;
    // A maxCount of 0 makes the buffer receive a pointer to the stored string instead of a copy;
    // the string is read by its returned length of 12.
    ASSERT_EQ(LoadStringW(ThisProgram(), IDS_GREETING, reinterpret_cast<LPWSTR>(&first), 0), 12);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::wstring(first, 12), L"Hello, world");
    // The same resource every time, not a copy per call.
    LPCWSTR second = nullptr;
    LoadStringW(ThisProgram(), IDS_GREETING, reinterpret_cast<LPWSTR>(&second), 0);
    EXPECT_EQ(first, second);

    LPCWSTR missing = kUntouched;
    EXPECT_EQ(LoadStringW(ThisProgram(), 3, reinterpret_cast<LPWSTR>(&missing), 0), 0);
    // On a missing id the pointer is left as it was.
    EXPECT_EQ(missing, kUntouched);
    // A null buffer with maxCount 0 gives 0.
    EXPECT_EQ(LoadStringW(ThisProgram(), IDS_GREETING, nullptr, 0), 0);
}

TEST(Win32Resources, ModulesWithoutReadableResourcesLoadNoStrings)
{
    wchar_t buffer[8] = L"x";
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadStringW(PlatformLibrary(), IDS_GREETING, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
    // The buffer is emptied even though nothing was found.
    EXPECT_STREQ(buffer, L"");

    EXPECT_EQ(LoadStringW(nullptr, IDS_GREETING, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);

    HMODULE broken = LoadLibraryW(BesideProgram("win32_broken_resources_module.so").c_str());
    ASSERT_NE(broken, nullptr);
    std::string error;
    EXPECT_EQ(win32::ModuleResourceScript(broken, &error), nullptr);
    // The parse error names the script file and line.
    EXPECT_EQ(error, "broken_resources.rc:4: unterminated string");
    EXPECT_EQ(LoadStringW(broken, 1, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(broken));

    // The same error string is overwritten with the message for a module with no script at all.
    EXPECT_EQ(win32::ModuleResourceScript(PlatformLibrary(), &error), nullptr);
    EXPECT_EQ(error, "the module has no resource script");
}

TEST(Win32Resources, DialogTemplatesAreFoundByModuleAndId)
{
    const win32::DialogTemplate* dialog = win32::FindDialogTemplate(ThisProgram(), IDD_SMALL);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->style, static_cast<DWORD>(WS_POPUP | WS_BORDER | WS_SYSMENU | DS_SETFONT));
    ASSERT_EQ(dialog->items.size(), 1u);
    EXPECT_EQ(dialog->items[0].className, L"BUTTON");
    EXPECT_EQ(dialog->items[0].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON));
    // An id with no template and a module with no script both give null.
    EXPECT_EQ(win32::FindDialogTemplate(ThisProgram(), IDD_SMALL + 1), nullptr);
    EXPECT_EQ(win32::FindDialogTemplate(PlatformLibrary(), IDD_SMALL), nullptr);
}

}  // namespace
