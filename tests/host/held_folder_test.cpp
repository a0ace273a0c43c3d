// A held folder makes and reaches the folders below it from itself: once its path leads elsewhere (the folder moved
// away and a link left in its place), nothing is made there, and a link below it is neither followed nor made
// through.
#include "io/held_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "script_test_folder.h"

namespace verdigo::host {
namespace {

namespace fs = std::filesystem;

TEST(HeldFolder, MakesFoldersBelowItselfWhereverItsPathLeads)
{
    const struct {
        const char* relative;
        const char* made;   // below the moved folder; empty when making fails
        int error;
    } cases[] = {
        {"a/b", "a/b", 0},
        {"./a//b/", "a/b", 0},
        {"", "", 0},
        {"linked/b", "", ELOOP},
        {"a/../b", "", EXDEV},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.relative);
        const ScriptTestFolder folder;
        fs::create_directories(folder.Path("top"));
        fs::create_directories(folder.Path("outside"));
        fs::create_directory_symlink(folder.Path("outside"), folder.Path("top/linked"));
        const HeldFolder top = HeldFolder::OpenAt(folder.Path("top"));
        fs::rename(folder.Path("top"), folder.Path("moved"));
        fs::create_directory_symlink(folder.Path("outside"), folder.Path("top"));
        int error = 0;
        try {
            const HeldFolder made = top.MakeBelow(row.relative);
            EXPECT_TRUE(made.IsSameFolder(HeldFolder::OpenAt(folder.Path("moved/") + row.made)));
        } catch (const std::system_error& thrown) {
            error = thrown.code().value();
        }
        EXPECT_EQ(error, row.error);
        EXPECT_TRUE(fs::is_empty(folder.Path("outside")));
    }
}

} // namespace
} // namespace verdigo::host
