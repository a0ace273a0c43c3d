// Modules: LoadLibraryW with DllMain notifications, reference counts, GetProcAddress,
// GetModuleHandleExA and GetModuleFileNameA.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>
#include <win32_host.h>
#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Looked for in the program's own directory, and also used as the bare name for lookup by name.
constexpr char kFixtureFileName[] = "win32_fixture_module.so";
// Finds the module containing an address without adding a reference, so no FreeLibrary is owed.
constexpr DWORD kAddressFlags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;

// The string is cut at the returned length rather than at a terminator search.
std::string ModuleFileName(HMODULE module) {
  char path[PATH_MAX];
  const DWORD length = GetModuleFileNameA(module, path, sizeof(path));
  return std::string(path, length);
}

std::string FixturePath() {
  const std::string program = ModuleFileName(nullptr);
  // Keeps everything up to and including the last '/', e.g. /build/tests/app gives
  // /build/tests/win32_fixture_module.so.
  return program.substr(0, program.rfind('/') + 1) + kFixtureFileName;
}

HMODULE ModuleAt(const void* address) {
  // Seeded with a non-null value so that a failing call must write null itself for the check below
  // to pass.
  HMODULE module = reinterpret_cast<HMODULE>(1);
  const BOOL found = GetModuleHandleExA(kAddressFlags, static_cast<LPCSTR>(address), &module);
  EXPECT_EQ(found != FALSE, module != nullptr);
  return module;
}

// Runs each test with a fresh DllMain event file for the fixture module.
class Win32Modules : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkstemp replaces the XXXXXX with a unique suffix and creates the file; only its path is
    // kept, so the descriptor is closed at once.
    char pattern[] = "/tmp/win32_module_events_XXXXXX";
    const int file = mkstemp(pattern);
    ASSERT_GE(file, 0);
    close(file);
    eventsPath_ = pattern;
    setenv("WIN32_FIXTURE_EVENTS", eventsPath_.c_str(), 1);
  }
  void TearDown() override {
    // Both variables are cleared so a refusal set by one test does not reach the next.
    unsetenv("WIN32_FIXTURE_EVENTS");
    unsetenv("WIN32_FIXTURE_REFUSE_ATTACH");
    unlink(eventsPath_.c_str());
  }
  // The DllMain calls so far, as "<reason> <instance>" lines.
  std::string Events() const {
    // Reads the whole event file each time, so every call sees all events so far.
    std::ifstream events(eventsPath_);
    std::stringstream text;
    text << events.rdbuf();
    return text.str();
  }
  static std::string Event(DWORD reason, HMODULE module) {
    char line[64];
    // The same "<reason> <instance>" layout the event file holds, with the instance printed by %p.
    snprintf(line, sizeof(line), "%u %p\n", reason, static_cast<void*>(module));
    return line;
  }

 private:
  std::string eventsPath_;
};

TEST_F(Win32Modules, LoadCallsDllMainAttachAndLastFreeCallsDetachThenUnloads) {
  // The UTF-8 path is widened for LoadLibraryW.
  HMODULE module = LoadLibraryW(Win32WideFromUtf8(FixturePath()).c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Events(), Event(DLL_PROCESS_ATTACH, module));

  // GetProcAddress returns a generic function pointer; casting through void (*)() reaches the real
  // signature.
  auto answer = reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(module, "FixtureAnswer")));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(ModuleAt(reinterpret_cast<const void*>(answer)), module);
  EXPECT_EQ(ModuleFileName(module), FixturePath());
  HMODULE byName = nullptr;
  // The bare file name, without the directory, finds the already loaded module.
  EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, kFixtureFileName, &byName));
  EXPECT_EQ(byName, module);

  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(Events(), Event(DLL_PROCESS_ATTACH, module) + Event(DLL_PROCESS_DETACH, module));
  // answer is only used as an address here, never called after the free.
  EXPECT_EQ(ModuleAt(reinterpret_cast<const void*>(answer)), nullptr) << "the module should be unmapped";
}

enum class Step { Load, AddReferenceByAddress, Free };

struct ReferenceStep {
  Step step;
  const char* expectedEvents;  // reasons only: "A" attach, "D" detach
};

TEST_F(Win32Modules, EveryReferenceNeedsItsOwnFreeBeforeDetach) {
  // Two loads and one counted address lookup make three references, so the third free is the one
  // that detaches; a new load attaches again.
  const ReferenceStep steps[] = {
      {Step::Load, "A"},  {Step::Load, "A"},  {Step::AddReferenceByAddress, "A"},
      {Step::Free, "A"},  {Step::Free, "A"},  {Step::Free, "AD"},
      {Step::Load, "ADA"}, {Step::Free, "ADAD"},
  };
  HMODULE module = nullptr;
  int stepNumber = 0;
  for (const ReferenceStep& step : steps) {
    SCOPED_TRACE(::testing::Message() << "step " << ++stepNumber);
    switch (step.step) {
      case Step::Load:
        module = LoadLibraryW(Win32WideFromUtf8(FixturePath()).c_str());
        ASSERT_NE(module, nullptr);
        break;
      case Step::AddReferenceByAddress: {
        HMODULE again = nullptr;
        // Without the unchanged-refcount flag this lookup adds a reference that needs its own
        // free.
        EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                       reinterpret_cast<LPCSTR>(GetProcAddress(module, "FixtureAnswer")), &again));
        EXPECT_EQ(again, module);
        break;
      }
      case Step::Free:
        EXPECT_TRUE(FreeLibrary(module));
        break;
    }
    std::string reasons;
    std::istringstream events(Events());
    // Reason "1" is DLL_PROCESS_ATTACH; anything else is counted as a detach.
    for (std::string reason, instance; events >> reason >> instance;) reasons += reason == "1" ? "A" : "D";
    EXPECT_EQ(reasons, step.expectedEvents);
  }
}

TEST_F(Win32Modules, DllMainRefusingAttachIsDetachedAndTheLoadFails) {
  // With this variable set, the expected event record is an attach followed by a detach, and the
  // load fails.
  setenv("WIN32_FIXTURE_REFUSE_ATTACH", "1", 1);
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(LoadLibraryW(Win32WideFromUtf8(FixturePath()).c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  std::string reasons;
  std::istringstream events(Events());
  // Raw reasons are joined without separators, so attach then detach reads "10".
  for (std::string reason, instance; events >> reason >> instance;) reasons += reason;
  EXPECT_EQ(reasons, "10");
}

TEST(Win32ModuleErrors, LoadOfAMissingModuleFails) {
  SetLastError(ERROR_SUCCESS);
  // A path to nothing gives ERROR_MOD_NOT_FOUND; the drive-letter path only has to fail.
  EXPECT_EQ(LoadLibraryW(L"/nonexistent/folder/NoSuchModule.dlo"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(LoadLibraryW(L"Q:\\unmapped\\drive.dlo"), nullptr);
}

TEST(Win32ModuleErrors, GetProcAddressFindsOnlyTheModulesOwnNamedExports) {
  HMODULE module = LoadLibraryW(Win32WideFromUtf8(FixturePath()).c_str());
  ASSERT_NE(module, nullptr);
  const LPCSTR names[] = {
      "NoSuchExport",
      "fopen",                          // exported by a library the module uses, not by the module
      reinterpret_cast<LPCSTR>(1),      // an ordinal
  };
  for (LPCSTR name : names) {
    // Cleared before each lookup so a stale error cannot satisfy the check.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetProcAddress(module, name), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  }
  FreeLibrary(module);
}

TEST(Win32ModuleLookup, AddressesOutsideEveryModuleHaveNoModule) {
  auto heap = std::make_unique<int>(1);
  int onStack = 0;
  // A readable anonymous page that belongs to no module.
  void* mapping = mmap(nullptr, getpagesize(), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  const struct {
    const char* name;
    const void* address;
  } cases[] = {{"heap", heap.get()}, {"stack", &onStack}, {"anonymous mapping", mapping}, {"null", nullptr}};
  for (const auto& c : cases) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(ModuleAt(c.address), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND) << c.name;
  }
  munmap(mapping, getpagesize());
}

TEST(Win32ModuleLookup, AddressInsideALibraryGivesItsBaseAndPath) {
  HMODULE library = ModuleAt(reinterpret_cast<const void*>(&GetLastError));
  ASSERT_NE(library, nullptr);
  // The base handle lies at or below any function inside the library.
  EXPECT_LE(reinterpret_cast<uintptr_t>(library), reinterpret_cast<uintptr_t>(&GetLastError));
  const std::string path = ModuleFileName(library);
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "libwin32.so");
  EXPECT_EQ(ModuleAt(library), library) << "the base lies inside the module";

  HMODULE program = nullptr;
  EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &program));
  EXPECT_EQ(ModuleAt(reinterpret_cast<const void*>(&FixturePath)), program);
  char resolved[PATH_MAX];
  // realpath resolves /proc/self/exe to the program's real path, which GetModuleFileNameA must
  // match.
  ASSERT_NE(realpath("/proc/self/exe", resolved), nullptr);
  EXPECT_EQ(ModuleFileName(nullptr), resolved);
}

TEST(Win32ModuleLookup, FileNameIsCutToTheBufferAndTerminated) {
  const std::string full = ModuleFileName(nullptr);
  const DWORD length = static_cast<DWORD>(full.size());
  const struct {
    DWORD size;
    DWORD expectedResult;
    std::string expectedText;
    DWORD expectedError;
  } cases[] = {
      {length + 1, length, full, ERROR_SUCCESS},
      {length, length, full.substr(0, length - 1), ERROR_INSUFFICIENT_BUFFER},
      {5, 5, full.substr(0, 4), ERROR_INSUFFICIENT_BUFFER},
      {1, 1, "", ERROR_INSUFFICIENT_BUFFER},
  };
  for (const auto& c : cases) {
    // One spare '#' at index size detects any write past the given size.
    std::vector<char> buffer(c.size + 1, '#');
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), c.size), c.expectedResult) << "size " << c.size;
    EXPECT_EQ(std::string(buffer.data()), c.expectedText) << "size " << c.size;
    EXPECT_EQ(buffer[c.size], '#') << "nothing written past the buffer, size " << c.size;
    EXPECT_EQ(GetLastError(), c.expectedError) << "size " << c.size;
  }
}

}  // namespace
