// Opening below a held folder: every way out of it (a link anywhere on the way, "..") is refused, by openat2 and by
// the walk that stands in for it on older kernels alike.
#include <beneath_open.h>

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/script_test_folder.h"

namespace {

namespace fs = std::filesystem;

// top/a/b/file, a link to a folder inside, a link to the file, links out, and a file where a folder is named.
void PlantTree(const ScriptTestFolder& folder) {
  fs::create_directories(folder.Path("top/a/b"));
  folder.Write("top/a/b/file", "inside");
  folder.Write("outside/file", "outside");
  fs::create_directory_symlink("a", folder.Path("top/inner"));
  fs::create_symlink("b/file", folder.Path("top/a/to-file"));
  fs::create_directory_symlink("../outside", folder.Path("top/out"));
  fs::create_symlink("../outside/new", folder.Path("top/dangling"));
}

TEST(BeneathOpen, ReachesWhatLiesBelowAndNothingThroughALinkOrAbove) {
  const ScriptTestFolder folder;
  PlantTree(folder);
  const int top = open(folder.Path("top").c_str(), O_PATH | O_DIRECTORY);
  ASSERT_GE(top, 0);
  using Open = int (*)(int, const std::string&, int, mode_t);
  const struct {
    const char* name;
    Open open;
  } ways[] = {{"openat2 where the kernel has it", posix::OpenBeneath}, {"the walk", posix::OpenBeneathByWalk}};
  const int kFolder = O_PATH | O_DIRECTORY;
  const struct {
    std::string relative;
    int flags;
    int error;  // 0: it opens
  } cases[] = {
      {"a/b/file", O_RDONLY, 0},
      {"./a//b/./file", O_RDONLY, 0},
      {"a/b", kFolder, 0},
      {"", kFolder, 0},
      {"a/b/new", O_WRONLY | O_CREAT | O_EXCL, 0},
      {"inner/b/file", O_RDONLY, ELOOP},  // a link on the way, even to a folder inside
      {"inner", kFolder, ELOOP},
      {"a/to-file", O_RDONLY, ELOOP},  // a link at the last name
      {"a/to-file", O_PATH, ELOOP},
      {"out/file", O_RDONLY, ELOOP},
      {"out", kFolder, ELOOP},
      {"dangling", O_WRONLY | O_CREAT, ELOOP},  // would create the file outside
      {"a/../a/b/file", O_RDONLY, EXDEV},
      {"..", kFolder, EXDEV},
      {"a/missing/file", O_RDONLY, ENOENT},
      {"a/b/file/x", O_RDONLY, ENOTDIR},
      {"a/b/file", kFolder, ENOTDIR},
  };
  for (const auto& way : ways) {
    for (const auto& row : cases) {
      SCOPED_TRACE(std::string(way.name) + ": " + row.relative);
      errno = 0;
      const int opened = way.open(top, row.relative, row.flags, 0600);
      EXPECT_EQ(opened >= 0 ? 0 : errno, row.error);
      if (opened >= 0) {
        EXPECT_NE(fcntl(opened, F_GETFD) & FD_CLOEXEC, 0);
        close(opened);
      }
      fs::remove(folder.Path("top/a/b/new"));
    }
  }
  close(top);
  EXPECT_FALSE(fs::exists(folder.Path("outside/new")));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path("outside")), fs::directory_iterator()), 1);
}

}  // namespace
