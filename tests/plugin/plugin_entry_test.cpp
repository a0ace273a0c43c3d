// The module as the host loads it: exports, DllMain, and what it leaves behind when unloaded. Each case loads the
// real module in a fresh process with its own drive C, so its log is the module's alone.
#include <gtest/gtest.h>

#include "host/host_process.h"
#include "host/script_test_folder.h"
#include "plugin/crash_handler.h"
#include "plugin_test_support.h"

#include <win32_host.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <plugapi.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace verdigo::test {
namespace {

const std::string kModulePath = std::string(VERDIGO_BIN_DIR) + "/VerdigoTool.dlo";


std::vector<std::string> LogOf(const std::string& root)
{
    std::ifstream file(root + "/temp/VerdigoTool_debug.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

HMODULE LoadModule(const std::string& root)
{
    Win32SetDriveRoot('C', root.c_str());
    return LoadLibraryW(Win32WideFromUtf8(kModulePath).c_str());
}

template <class Function>
Function Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}


TEST(PluginEntry, ExportsAnswerAsTheHostExpectsAndAttachLogsTwoLines)
{
    const std::string root = SharedFolder("Exports");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HMODULE module = LoadModule(root);
            CHECK_OR_EXIT(module != nullptr);
            auto description = Export<const MCHAR* (*)()>(module, "LibDescription");
            auto numberClasses = Export<int (*)()>(module, "LibNumberClasses");
            auto classDesc = Export<ClassDesc* (*)(int)>(module, "LibClassDesc");
            auto version = Export<ULONG (*)()>(module, "LibVersion");
            auto initialize = Export<int (*)()>(module, "LibInitialize");
            auto shutdown = Export<int (*)()>(module, "LibShutdown");
            auto dllMain = Export<BOOL (*)(HINSTANCE, DWORD, LPVOID)>(module, "DllMain");
            CHECK_OR_EXIT(std::wstring(description()) == L"Verdigo Tool - Scatter Painting Geometry Object");
            CHECK_OR_EXIT(numberClasses() == 1);
            CHECK_OR_EXIT(classDesc(0) != nullptr && classDesc(0) == classDesc(0));
            CHECK_OR_EXIT(classDesc(1) == nullptr && classDesc(-1) == nullptr);
            CHECK_OR_EXIT(version() == 0x59D83900u && version() == 1507342592u);
            CHECK_OR_EXIT(initialize() == TRUE && shutdown() == TRUE);
            CHECK_OR_EXIT(classDesc(0)->HInstance() == module);
            for (DWORD reason : {DWORD{DLL_THREAD_ATTACH}, DWORD{DLL_THREAD_DETACH}}) {
                CHECK_OR_EXIT(dllMain(module, reason, nullptr) == TRUE);
            }
            const std::vector<std::string> lines = LogOf(root);
            CHECK_OR_EXIT(lines.size() == 2);
            char attach[96];
            std::snprintf(attach, sizeof attach, "=== VerdigoTool DLL_PROCESS_ATTACH hInst=%p ===",
                          static_cast<void*>(module));
            CHECK_OR_EXIT(lines[0] == attach);
            CHECK_OR_EXIT(lines[1] == "=== Vectored exception handler installed ===");
            CHECK_OR_EXIT(FreeLibrary(module));
            CHECK_OR_EXIT(LogOf(root).size() == 2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

LONG CALLBACK StepOverRaisedException(EXCEPTION_POINTERS*)
{
    return EXCEPTION_CONTINUE_EXECUTION;
}

// A report by this process's own copy of the crash handler, of a fault at an address in the module. It logs to a
// drive C without a log folder, so the module's log holds only what the module writes.
void ReportAFaultInTheModule(HMODULE module, const std::string& root)
{
    Win32SetDriveRoot('C', (root + "/no-such-drive").c_str());
    EXCEPTION_RECORD record{};
    record.ExceptionCode = 0xC0000005;
    record.ExceptionAddress = reinterpret_cast<void*>(GetProcAddress(module, "LibVersion"));
    CHECK_OR_EXIT(record.ExceptionAddress != nullptr);
    EXCEPTION_POINTERS pointers{&record, nullptr};
    CHECK_OR_EXIT(CrashHandler(&pointers) == EXCEPTION_CONTINUE_SEARCH);
}

TEST(PluginEntry, UnloadingRemovesTheCrashHandler)
{
    // The handler's code goes with the module: a handler left in the chain would be called at an unmapped address.
    // A crash report names the module it found the fault in, and must not hold that module loaded.
    const struct {
        const char* name;
        bool reportAFaultInTheModuleFirst;
    } cases[] = {{"freed at once", false}, {"freed after a report of a fault in it", true}};
    const std::string root = SharedFolder("Unload");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                HMODULE module = LoadModule(root);
                CHECK_OR_EXIT(module != nullptr);
                if (c.reportAFaultInTheModuleFirst) ReportAFaultInTheModule(module, root);
                CHECK_OR_EXIT(FreeLibrary(module));
                PVOID stepper = AddVectoredExceptionHandler(0, StepOverRaisedException);
                RaiseException(0xC0000005, 0, 0, nullptr);
                RemoveVectoredExceptionHandler(stepper);
                CHECK_OR_EXIT(LogOf(root).size() == 2);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

std::string chainRoot;
const ULONG_PTR kReadingAddressZero[2] = {0, 0};
bool reportCompleteWhenCalled = false;

LONG CALLBACK NoteWhetherTheReportIsComplete(EXCEPTION_POINTERS*)
{
    const std::vector<std::string> lines = LogOf(chainRoot);
    // The two attach lines, then the nine of a report with a context, ending with its closing border.
    reportCompleteWhenCalled = lines.size() == 11 && lines.back() == std::string(48, '!');
    return EXCEPTION_CONTINUE_EXECUTION;
}

TEST(PluginEntry, TheCrashHandlerGoesAheadOfHandlersRegisteredBeforeTheModuleLoaded)
{
    // The report must be on disk before any of the host's own handlers can end the process.
    chainRoot = SharedFolder("ChainOrder");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PVOID earlier = AddVectoredExceptionHandler(1, NoteWhetherTheReportIsComplete);
            CHECK_OR_EXIT(LoadModule(chainRoot) != nullptr);
            RaiseException(0xC0000005, 0, 2, kReadingAddressZero);
            RemoveVectoredExceptionHandler(earlier);
            CHECK_OR_EXIT(reportCompleteWhenCalled);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PluginEntry, ModuleExportsOnlyTheSixFunctionsAndDllMain)
{
    const ScriptTestFolder folder;
    const HostRun nm = RunProgram({"nm", "-D", "--defined-only", kModulePath}, folder.Path(""));
    ASSERT_EQ(nm.status, 0) << nm.err;
    std::set<std::string> names;
    std::istringstream lines(nm.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string address, type, name;
        if (words >> address >> type >> name) names.insert(name);
    }
    const std::set<std::string> expected = {"DllMain",    "LibClassDesc", "LibDescription", "LibInitialize",
                                            "LibNumberClasses", "LibShutdown", "LibVersion"};
    EXPECT_EQ(names, expected);
}

} // namespace
} // namespace verdigo::test
