// The Microsoft C runtime additions: _fsopen with the drive mapping, case-insensitive
// comparison and swprintf_s.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <share.h>
#include <win32_host.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The descriptors the process holds: a refused open must give back the one it took.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Maps drive C to a fresh host folder that holds an empty "temp" folder.
class Win32DriveMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/win32_drive_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directory(root_ / "temp");
    Win32SetDriveRoot('C', root_.c_str());
  }
  void TearDown() override {
    Win32SetDriveRoot('C', nullptr);
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(Win32DriveMapping, FsopenWritesBelowTheMappedRootOrFails) {
  const struct {
    const char* windowsPath;
    const char* hostPathBelowRoot;  // nullptr: the open fails
  } cases[] = {
      {"C:\\temp\\VerdigoTool_debug.log", "temp/VerdigoTool_debug.log"},
      {"c:\\temp\\lower_drive.log", "temp/lower_drive.log"},
      {"C:/temp/forward.log", "temp/forward.log"},
      {"C:\\temp\\.\\sub\\..\\dots.log", "temp/dots.log"},
      {"C:\\..\\..\\temp\\above_root.log", "temp/above_root.log"},  // ".." stops at the drive root
      {"C:\\missing\\folder.log", nullptr},
      {"D:\\temp\\unmapped.log", nullptr},
      {"\\\\server\\share\\unc.log", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowsPath);
    errno = 0;
    FILE* file = _fsopen(c.windowsPath, "w", _SH_DENYNO);
    if (c.hostPathBelowRoot == nullptr) {
      EXPECT_EQ(file, nullptr);
      EXPECT_EQ(errno, ENOENT);
      continue;
    }
    ASSERT_NE(file, nullptr);
    fputs(c.windowsPath, file);
    fclose(file);
    EXPECT_EQ(ReadFile(root_ / c.hostPathBelowRoot), c.windowsPath);
  }
}

TEST_F(Win32DriveMapping, FsopenTruncatesAppendsAndReadsWithMicrosoftModeLetters) {
  const char* path = "C:\\temp\\modes.log";
  const struct {
    const char* mode;
    const char* write;  // null when the mode refuses the file that is there
    const char* expectedContent;
  } steps[] = {
      {"wt", "first\n", "first\n"},
      {"a", "second\n", "first\nsecond\n"},
      {"wx", nullptr, "first\nsecond\n"},
      {"w", "again\n", "again\n"},
  };
  for (const auto& step : steps) {
    FILE* file = _fsopen(path, step.mode, _SH_DENYNO);
    if (!step.write) {
      EXPECT_EQ(file, nullptr) << step.mode;
      EXPECT_EQ(errno, EEXIST) << step.mode;
      EXPECT_EQ(ReadFile(root_ / "temp/modes.log"), step.expectedContent) << step.mode;
      continue;
    }
    ASSERT_NE(file, nullptr) << step.mode;
    EXPECT_EQ(fcntl(fileno(file), F_GETFL) & O_NONBLOCK, 0) << "writes to the file would not wait";
    fputs(step.write, file);
    fclose(file);
    EXPECT_EQ(ReadFile(root_ / "temp/modes.log"), step.expectedContent) << step.mode;
  }
  FILE* file = _fsopen(path, "rt", _SH_DENYWR);
  ASSERT_NE(file, nullptr);
  char line[16] = {};
  EXPECT_NE(fgets(line, sizeof(line), file), nullptr);
  EXPECT_STREQ(line, "again\n");
  fclose(file);
}

// A link, pipe or folder planted at the name is refused as Windows refuses a name it may not open, in every mode,
// and what it leads to stays as it was: no link is followed, not even to a file on the drive, and a pipe with no
// reader does not hold the caller.
TEST_F(Win32DriveMapping, FsopenOpensOnlyARegularFileAndFollowsNoLink) {
  const fs::path victim = root_ / "victim.txt";
  std::ofstream(victim) << "victim";
  int pipeReader = -1;
  const struct {
    const char* name;
    std::function<void(const fs::path&)> plant;
  } cases[] = {
      {"link.log", [&](const fs::path& at) { fs::create_symlink(victim, at); }},
      {"dangling.log", [&](const fs::path& at) { fs::create_symlink(root_ / "absent.txt", at); }},
      {"device.log", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
      {"pipe.log", [](const fs::path& at) { mkfifo(at.c_str(), 0600); }},
      {"read_pipe.log",
       [&](const fs::path& at) {
         mkfifo(at.c_str(), 0600);
         pipeReader = open(at.c_str(), O_RDONLY | O_NONBLOCK);
       }},
      {"folder.log", [](const fs::path& at) { fs::create_directory(at); }},
  };
  for (const auto& c : cases) {
    c.plant(root_ / "temp" / c.name);
    for (const char* mode : {"w", "a", "r+", "r"}) {
      SCOPED_TRACE(std::string(c.name) + " in mode " + mode);
      const int held = OpenDescriptors();
      errno = 0;
      FILE* file = _fsopen(("C:\\temp\\" + std::string(c.name)).c_str(), mode, _SH_DENYNO);
      EXPECT_EQ(file, nullptr);
      EXPECT_EQ(errno, EACCES);
      if (file != nullptr) fclose(file);
      EXPECT_EQ(OpenDescriptors(), held);
    }
  }
  if (pipeReader >= 0) close(pipeReader);
  EXPECT_EQ(ReadFile(victim), "victim");
  EXPECT_FALSE(fs::exists(root_ / "absent.txt"));
}

// A hard link planted at the name is a regular file, but its other name may lie anywhere: no mode that writes
// touches it, while reading it harms nothing.
TEST_F(Win32DriveMapping, FsopenWritesNoFileThatHasASecondName) {
  const fs::path victim = root_ / "victim.txt";
  std::ofstream(victim) << "victim";
  fs::create_hard_link(victim, root_ / "temp" / "hard.log");
  for (const char* mode : {"w", "wb", "a", "r+", "w+"}) {
    SCOPED_TRACE(mode);
    const int held = OpenDescriptors();
    errno = 0;
    FILE* file = _fsopen("C:\\temp\\hard.log", mode, _SH_DENYNO);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(errno, EACCES);
    if (file != nullptr) fclose(file);
    EXPECT_EQ(OpenDescriptors(), held);
  }
  EXPECT_EQ(ReadFile(victim), "victim");
  FILE* reading = _fsopen("C:\\temp\\hard.log", "r", _SH_DENYNO);
  ASSERT_NE(reading, nullptr);
  fclose(reading);
}

// A folder on the drive that is a link is not followed, wherever it leads; a drive whose folder the host holds is
// reached through the held folder, even once the folder's path leads elsewhere.
TEST_F(Win32DriveMapping, FsopenFollowsNoLinkOnTheWayAndReachesAHeldDriveWhereverItsPathLeads) {
  const fs::path outside = root_.string() + "-outside";
  fs::create_directories(outside / "temp");
  fs::create_directory_symlink(outside / "temp", root_ / "linked");
  errno = 0;
  EXPECT_EQ(_fsopen("C:\\linked\\x.log", "w", _SH_DENYNO), nullptr);
  EXPECT_EQ(errno, ELOOP);

  const int held = open(root_.c_str(), O_PATH | O_DIRECTORY);
  ASSERT_GE(held, 0);
  Win32HoldDriveRoot('C', root_.c_str(), held);
  close(held);  // the mapping holds its own
  const fs::path moved = root_.string() + "-moved";
  fs::rename(root_, moved);
  fs::create_directory_symlink(outside, root_);
  FILE* file = _fsopen("C:\\temp\\held.log", "w", _SH_DENYNO);
  ASSERT_NE(file, nullptr);
  fclose(file);
  EXPECT_TRUE(fs::exists(moved / "temp/held.log"));
  EXPECT_FALSE(fs::exists(outside / "temp/held.log"));
  EXPECT_FALSE(fs::exists(outside / "temp/x.log"));
  fs::remove(root_);
  fs::rename(moved, root_);
  fs::remove_all(outside);
}

// A stream goes on after a write the system fails, as the Microsoft runtime's does; the stand-in keeps the first
// error of each file, so that whoever reads the file later can tell that text is missing. A file size limit makes
// the system fail the writes that pass it (EFBIG); a missing folder fails the open, which loses the text as well;
// a name refused for what it is, or a stream that only reads, fails no write.
TEST_F(Win32DriveMapping, FsopenKeepsTheFirstErrorThatFailedTextMeantForAFile) {
  const rlim_t kLimit = 8;
  const struct {
    const char* name;
    const char* mode;
    std::function<void(const fs::path&)> plant;
    const char* lines[2];
    int errorBefore;
    int expectedError;
    const char* expectedContent;  // null: no file
  } cases[] = {
      {"fits.log", "w", nullptr, {"1234567\n", nullptr}, 0, 0, "1234567\n"},
      {"full.log", "w", nullptr, {"12345678\n", "next\n"}, 0, EFBIG, "12345678next\n"},
      {"after.log", "a", [](const fs::path& at) { std::ofstream(at) << "1234"; }, {"5678\n", nullptr}, 0, EFBIG,
       "12345678"},
      {"missing\\open.log", "w", nullptr, {nullptr, nullptr}, 0, ENOENT, nullptr},
      // Once the folder is there, a write that fails does not hide the first error.
      {"missing\\open.log", "w", [](const fs::path& at) { fs::create_directory(at.parent_path()); },
       {"12345678\n", nullptr}, ENOENT, ENOENT, "12345678"},
      {"folder.log", "w", [](const fs::path& at) { fs::create_directory(at); }, {nullptr, nullptr}, 0, 0, nullptr},
      {"absent.log", "r", nullptr, {nullptr, nullptr}, 0, 0, nullptr},
  };
  struct rlimit before {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string windowsPath = "C:\\temp\\" + std::string(c.name);
    std::string below = c.name;
    std::replace(below.begin(), below.end(), '\\', '/');
    const fs::path hostPath = root_ / "temp" / below;
    if (c.plant) c.plant(hostPath);
    EXPECT_EQ(Win32StreamWriteError(windowsPath.c_str()), c.errorBefore);
    FILE* file = _fsopen(windowsPath.c_str(), c.mode, _SH_DENYNO);
    if (file != nullptr) {
      const struct rlimit limited = {kLimit, before.rlim_max};
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
      for (const char* line : c.lines) {
        if (line == nullptr) continue;
        fputs(line, file);
        fflush(file);
        // The limit passed, the next line goes on where the file ends.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
      }
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
      fclose(file);
    }
    EXPECT_EQ(Win32StreamWriteError(windowsPath.c_str()), c.expectedError);
    if (c.expectedContent != nullptr) {
      EXPECT_EQ(ReadFile(hostPath), c.expectedContent);
    }
  }
  signal(SIGXFSZ, oldSignal);
}

TEST_F(Win32DriveMapping, FsopenRejectsInvalidArgumentsAndRemovedMappings) {
  const struct {
    const char* name;
    const char* mode;
    int shareFlag;
    int expectedErrno;
  } cases[] = {
      {"C:\\temp\\x.log", "w", 0x50, EINVAL},
      {"C:\\temp\\x.log", "q", _SH_DENYNO, EINVAL},
      {"C:\\temp\\x.log", nullptr, _SH_DENYNO, EINVAL},
      {nullptr, "w", _SH_DENYNO, EINVAL},
  };
  for (const auto& c : cases) {
    errno = 0;
    EXPECT_EQ(_fsopen(c.name, c.mode, c.shareFlag), nullptr);
    EXPECT_EQ(errno, c.expectedErrno);
  }
  Win32SetDriveRoot('C', nullptr);
  EXPECT_EQ(_fsopen("C:\\temp\\x.log", "w", _SH_DENYNO), nullptr);
}

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(Win32StringCompare, IgnoresCaseOfAsciiLettersAndComparesLowerCaseForms) {
  const struct {
    const char* a;
    const char* b;
    int expectedSign;
  } cases[] = {
      {"VerdigoTool", "verdigotool", 0},
      {"abc", "ABD", -1},
      {"ABD", "abc", 1},
      {"_", "A", -1},  // '_' sorts below the lower-case letters
      {"_", "a", -1},
      {"a", "", 1},
      {"", "", 0},
      {"Verdigo", "VERDIGO TOOL", -1},
      {"[", "z", -1},
      // The first and last letters fold; the characters just outside them ('@' and '[', '`' and '{') do not.
      {"A", "a", 0},
      {"Z", "z", 0},
      {"@", "`", -1},
      {"[", "{", -1},
  };
  for (const auto& c : cases) {
    const std::wstring wideA(c.a, c.a + strlen(c.a));
    const std::wstring wideB(c.b, c.b + strlen(c.b));
    EXPECT_EQ(Sign(_stricmp(c.a, c.b)), c.expectedSign) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(_wcsicmp(wideA.c_str(), wideB.c_str())), c.expectedSign) << c.a << " vs " << c.b;
  }
  EXPECT_NE(_wcsicmp(L"\u00C4", L"\u00E4"), 0) << "only ASCII letters fold in the C locale";
  EXPECT_LT(_wcsicmp(L"a", L"\u00E4"), 0) << "characters compare as unsigned values";
}

TEST(Win32WideFormat, FormatsWithMicrosoftConversionsAndEmptiesTheBufferOnOverflow) {
  const struct {
    const char* name;
    size_t bufferSize;
    std::function<int(wchar_t*, size_t)> format;
    int expectedResult;
    const wchar_t* expectedText;
  } cases[] = {
      {"wide %s", 16, [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"<%s>", L"abc"); }, 5, L"<abc>"},
      {"narrow %S", 16, [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%S", "narrow"); }, 6, L"narrow"},
      {"narrow %hs", 16, [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%hs", "hs"); }, 2, L"hs"},
      {"wide %ls", 16, [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%-4ls|", L"ls"); }, 5, L"ls  |"},
      {"wide %c", 16, [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%c%C", L'w', 'n'); }, 2, L"wn"},
      {"%I64d", 32, [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%I64d", -5000000000LL); }, 11, L"-5000000000"},
      {"numbers", 32, [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%d %.2f %x%%", 42, 1.5, 255); }, 11,
       L"42 1.50 ff%"},
      {"array form", 32, [](wchar_t* b, size_t) {
         wchar_t array[4];
         const int written = swprintf_s(array, L"%d", 123);
         wcscpy(b, array);
         return written;
       }, 3, L"123"},
      {"array form overflow", 32, [](wchar_t* b, size_t) {
         wchar_t array[4];
         const int written = swprintf_s(array, L"%d", 1234);
         wcscpy(b, array);
         return written;
       }, -1, L""},
      {"exact fit", 4, [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%s", L"abc"); }, 3, L"abc"},
      {"one too long", 3, [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%s", L"abc"); }, -1, L""},
      {"no room", 0, [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"x"); }, -1, L"#"},
  };
  for (const auto& c : cases) {
    wchar_t buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    buffer[1] = L'\0';
    EXPECT_EQ(c.format(buffer, c.bufferSize), c.expectedResult) << c.name;
    EXPECT_STREQ(buffer, c.expectedText) << c.name;
    if (c.bufferSize < _countof(buffer)) {
      EXPECT_EQ(buffer[c.bufferSize], L'#') << c.name << ": wrote past the buffer";
    }
  }
}

}  // namespace
