// The diagnostic log and the crash logger. Cases that depend on the log's one-time set-up run in a fresh process
// (a threadsafe death test re-executes the test binary), each with its own drive C.
#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <win32_host.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include "plugin/crash_handler.h"
#include "plugin/debug_log.h"
#include "plugin_test_support.h"

namespace verdigo::test {
namespace {

// A file that cannot be opened fails its first getline, so a missing log reads as an empty vector.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}


// Runs `body` in a new process and expects it to exit with 0: a failed check there exits with 1.
#define IN_FRESH_PROCESS(body)                                                                                       \
    do {                                                                                                             \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                              \
        EXPECT_EXIT({ body; std::exit(0); }, ::testing::ExitedWithCode(0), "");                                      \
    } while (0)


TEST(DebugLog, TwoThreadsLoggingFirstLinesAtOnceBothLandWhole)
{
    // The folder becomes drive C's root in the child, and its temp subfolder is where the log is
    // written.
    const std::string root = SharedFolder("TwoThreads");
    mkdir((root + "/temp").c_str(), 0755);
    IN_FRESH_PROCESS({
        Win32SetDriveRoot('C', root.c_str());
        const std::string longText(300, 'x');
        std::thread first([&] { DebugLog("first %s", longText.c_str()); });
        std::thread second([&] { DebugLog("second %s", longText.c_str()); });
        first.join();
        second.join();
        const std::vector<std::string> lines = ReadLines(root + "/temp/VerdigoTool_debug.log");
        CHECK_OR_EXIT(lines.size() == 2);
        CHECK_OR_EXIT(lines[0] != lines[1]);
        for (const std::string& line : lines) {
            // An interleaved line would match neither text, and the inequality above rules out one
            // thread's line appearing twice.
            CHECK_OR_EXIT(line == "first " + longText || line == "second " + longText);
        }
    });
}

TEST(DebugLog, ManyThreadsLoggingFirstLinesAtOnceEachLineLandsWhole)
{
    // Eight threads of five lines each: the file must hold exactly 40 lines.
    const int threadCount = 8;
    const int linesPerThread = 5;
    const std::string root = SharedFolder("ManyThreads");
    mkdir((root + "/temp").c_str(), 0755);
    IN_FRESH_PROCESS({
        Win32SetDriveRoot('C', root.c_str());
        const std::string longText(200, 'y');
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            // t is captured by value because the loop variable changes; longText stays alive until
            // the joins below.
            threads.emplace_back([&, t] {
                for (int k = 0; k < linesPerThread; ++k) DebugLog("thread %d line %d %s", t, k, longText.c_str());
            });
        }
        for (std::thread& thread : threads) thread.join();
        std::vector<std::string> lines = ReadLines(root + "/temp/VerdigoTool_debug.log");
        CHECK_OR_EXIT(lines.size() == static_cast<size_t>(threadCount * linesPerThread));
        std::sort(lines.begin(), lines.end());
        std::vector<std::string> expected;
        for (int t = 0; t < threadCount; ++t) {
            for (int k = 0; k < linesPerThread; ++k) {
                expected.push_back("thread " + std::to_string(t) + " line " + std::to_string(k) + " " + longText);
            }
        }
        std::sort(expected.begin(), expected.end());
        CHECK_OR_EXIT(lines == expected);
    });
}

TEST(DebugLog, MissingFolderDropsLinesUntilItExists)
{
    const std::string root = SharedFolder("MissingFolder");
    // rmdir removes only an empty folder, so temp is made absent before the child starts logging.
    rmdir((root + "/temp").c_str());
    // The first line finds no folder and is lost; once the folder exists, the log writes again, so
    // only "kept 2" appears.
    IN_FRESH_PROCESS({
        Win32SetDriveRoot('C', root.c_str());
        DebugLog("dropped %d", 1);
        mkdir((root + "/temp").c_str(), 0755);
        DebugLog("kept %d", 2);
        const std::vector<std::string> lines = ReadLines(root + "/temp/VerdigoTool_debug.log");
        CHECK_OR_EXIT(lines.size() == 1 && lines[0] == "kept 2");
    });
}

TEST(DebugLog, EachProcessStartsTheFileAfresh)
{
    const std::string root = SharedFolder("EachProcess");
    mkdir((root + "/temp").c_str(), 0755);
    // Two children run in turn; the file afterwards holds only the second child's line, so each
    // process's set-up truncates the file rather than appending to it.
    for (const char* text : {"first process", "second process"}) {
        IN_FRESH_PROCESS({
            Win32SetDriveRoot('C', root.c_str());
            DebugLog("%s", text);
        });
    }
    EXPECT_EQ(ReadLines(root + "/temp/VerdigoTool_debug.log"), std::vector<std::string>{"second process"});
}

// Each crash report opens and closes with this line, which is how the checks below find a report
// in the log.
const char* const kBorder = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";

struct QuietCase {
    DWORD code;
    const char* why;
};

TEST(CrashHandler, WritesNothingForDebuggerEventsLanguageExceptionsAndLowCodes)
{
    DriveC();
    // Each code must fall through to other handlers with EXCEPTION_CONTINUE_SEARCH and must leave
    // the log untouched.
    const QuietCase cases[] = {{0x80000003, "breakpoint"},
                               {0x80000004, "single step"},
                               {0xE06D7363, "language exception"},
                               {0x40010006, "informational"},
                               {0x7FFFFFFF, "below the error range"}};
    for (const QuietCase& c : cases) {
        EXCEPTION_RECORD record{};
        record.ExceptionCode = c.code;
        CONTEXT context{};
        EXCEPTION_POINTERS pointers{&record, &context};
        const long mark = LogSize();
        EXPECT_EQ(CrashHandler(&pointers), EXCEPTION_CONTINUE_SEARCH) << c.why;
        EXPECT_TRUE(LogLinesSince(mark).empty()) << c.why;
    }
    // A null pointer block and a block with no record are passed over the same way.
    EXPECT_EQ(CrashHandler(nullptr), EXCEPTION_CONTINUE_SEARCH);
    EXCEPTION_POINTERS noRecord{nullptr, nullptr};
    EXPECT_EQ(CrashHandler(&noRecord), EXCEPTION_CONTINUE_SEARCH);
}

struct ReportCase {
    DWORD code;
    ULONG_PTR accessFlag;
    bool withContext;
    std::vector<std::string> middleLines; // after the Offset line, before the closing border
};

TEST(CrashHandler, ReportsAnAddressInNoModuleWithItsDetails)
{
    DriveC();
    // Address 0x10 lies in no loaded module, so the report names the module <unknown>, gives a
    // null base, and gives an offset equal to the address itself.
    void* const address = reinterpret_cast<void*>(0x10);
    const ReportCase cases[] = {
        {0xC0000005, 0, true,
         {"!!! Access Violation: reading address 0x0", "!!! RIP=0x1 RSP=0x2 RBP=0x3",
          "!!! RAX=0x4 RBX=0x5 RCX=0x6 RDX=0x7", "!!! RSI=0x8 RDI=0x9 R8=0xa R9=0xb"}},
        {0xC0000005, 1, false, {"!!! Access Violation: writing address 0x0"}},
        {0xC0000005, 8, false, {"!!! Access Violation: executing address 0x0"}},
        {0xC0000094, 0, false, {}},
        // Warnings have the top bit set too (a guard page, a misaligned datum): they are reported alike.
        {0x80000001, 0, false, {}},
        {0xBFFFFFFF, 0, false, {}},
    };
    for (const ReportCase& c : cases) {
        EXCEPTION_RECORD record{};
        record.ExceptionCode = c.code;
        record.ExceptionAddress = address;
        // Two parameters are declared so that the access-violation line reads
        // ExceptionInformation[0] as its flag: the cases show 0 as reading, 1 as writing and 8 as
        // executing; the second parameter stays 0, so the address printed is 0x0.
        record.NumberParameters = 2;
        record.ExceptionInformation[0] = c.accessFlag;
        CONTEXT context{};
        // Each register gets a different value, so a register printed in the wrong slot would
        // show; values are printed in hex, so R8's 10 appears as 0xa.
        context.Rip = 1, context.Rsp = 2, context.Rbp = 3, context.Rax = 4, context.Rbx = 5, context.Rcx = 6;
        context.Rdx = 7, context.Rsi = 8, context.Rdi = 9, context.R8 = 10, context.R9 = 11;
        // Without a context the register lines are left out; only the first case supplies one.
        EXCEPTION_POINTERS pointers{&record, c.withContext ? &context : nullptr};
        const long mark = LogSize();
        EXPECT_EQ(CrashHandler(&pointers), EXCEPTION_CONTINUE_SEARCH);
        char crashLine[64];
        std::snprintf(crashLine, sizeof crashLine, "!!! CRASH: code=0x%08X addr=%p", static_cast<unsigned>(c.code),
                      address);
        char offsetLine[64];
        std::snprintf(offsetLine, sizeof offsetLine, "!!! Offset: 0x10 (base=%p)", static_cast<void*>(nullptr));
        // Layout of every report: border, crash line, module, offset, any detail lines, border. A
        // code with no details, such as 0xC0000094, goes straight to the closing border.
        std::vector<std::string> expected = {kBorder, crashLine, "!!! Module: <unknown>", offsetLine};
        expected.insert(expected.end(), c.middleLines.begin(), c.middleLines.end());
        expected.push_back(kBorder);
        EXPECT_EQ(LogLinesSince(mark), expected) << "code " << std::hex << c.code;
    }
}

// Globals, because a vectored handler is a plain function that cannot capture; the child sets both
// before the fault.
std::string realCrashRoot;
HMODULE realCrashModule = nullptr;

// Added after the module loaded, so it runs after the module's handler: the report is complete, and its offset is
// the fault address less the base of the module the fault lies in, which must be the plug-in's own.
LONG CALLBACK CheckTheReportOfAFaultInTheModule(EXCEPTION_POINTERS* info)
{
    // The report starts at the first border, and nine lines from there on are expected: border,
    // crash, module, offset, the reading line, three register lines and the closing border.
    const std::vector<std::string> lines = ReadLines(realCrashRoot + "/temp/VerdigoTool_debug.log");
    const auto border = std::find(lines.begin(), lines.end(), kBorder);
    CHECK_OR_EXIT(lines.end() - border == 9);
    void* const address = info->ExceptionRecord->ExceptionAddress;
    Dl_info where{};
    // dladdr must place the fault inside the loaded module, whose handle the check compares with
    // the image base.
    CHECK_OR_EXIT(dladdr(address, &where) != 0 && where.dli_fbase == static_cast<void*>(realCrashModule));
    char crash[64];
    std::snprintf(crash, sizeof crash, "!!! CRASH: code=0xC0000005 addr=%p", address);
    char offset[96];
    // The expected offset is the fault address minus the module's base, printed in uppercase hex.
    std::snprintf(offset, sizeof offset, "!!! Offset: 0x%llX (base=%p)",
                  static_cast<unsigned long long>(static_cast<char*>(address) - reinterpret_cast<char*>(realCrashModule)),
                  static_cast<void*>(realCrashModule));
    CHECK_OR_EXIT(border[1] == crash);
    const std::string moduleLine = border[2];
    // The size check guards the compare; the module line must end with the plug-in's file name.
    CHECK_OR_EXIT(moduleLine.size() > 15 && moduleLine.compare(moduleLine.size() - 15, 15, "VerdigoTool.dlo") == 0);
    CHECK_OR_EXIT(border[3] == offset);
    // The fault reads the bogus save-stream address 0x10 handed to Save below.
    CHECK_OR_EXIT(border[4] == "!!! Access Violation: reading address 0x10");
    CHECK_OR_EXIT(border[5].rfind("!!! RIP=", 0) == 0 && border[8] == kBorder);
    // _Exit ends the child at once with code 0, which is the only way it passes: if the fault
    // never comes, exit(2) fails the test.
    std::_Exit(0);
}

TEST(CrashHandler, ReportsARealAccessViolationInsideTheModuleWithItsOffset)
{
    realCrashRoot = SharedFolder("RealCrash");
    const std::string module = std::string(VERDIGO_BIN_DIR) + "/VerdigoTool.dlo";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Win32SetDriveRoot('C', realCrashRoot.c_str());
            realCrashModule = LoadLibraryW(Win32WideFromUtf8(module).c_str());
            CHECK_OR_EXIT(realCrashModule != nullptr);
            AddVectoredExceptionHandler(0, CheckTheReportOfAFaultInTheModule);
            auto classDesc = reinterpret_cast<ClassDesc* (*)(int)>(
                reinterpret_cast<void (*)()>(GetProcAddress(realCrashModule, "LibClassDesc")));
            auto* object = static_cast<Object*>(classDesc(0)->Create(FALSE));
            // A save stream the host never made: the object's Save reads through it and faults in the module.
            object->Save(reinterpret_cast<ISave*>(0x10));
            std::exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace verdigo::test
