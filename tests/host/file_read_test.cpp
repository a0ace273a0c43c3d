#include "io/file_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "script_test_folder.h"

namespace verdigo::host {
namespace {

std::string ReadByStream(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A file of exactly the limit is read, one byte more is refused, whether the system names the file's size (a regular
// file) or names 0 (a file under /proc, which holds "Linux\n").
TEST(FileRead, AFileOfTheLimitIsReadAndOneByteMoreIsRefused)
{
    ScriptTestFolder folder;
    const std::string ten = folder.Write("ten.txt", "0123456789");
    const std::string proc = "/proc/sys/kernel/ostype";
    const struct {
        std::string path;
        std::uintmax_t limit;
        const char* read;   // null when refused
    } cases[] = {
        {ten, 10, "0123456789"}, {ten, 9, nullptr}, {ten, 11, "0123456789"},
        {proc, 6, "Linux\n"},    {proc, 5, nullptr}, {folder.Write("empty.txt", ""), 0, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path + " within " + std::to_string(row.limit));
        if (row.read) {
            EXPECT_EQ(ReadWholeFile(row.path, row.limit, "file"), row.read);
            EXPECT_EQ(ReadWholeFileBytes(row.path, row.limit, "file").size(), std::string(row.read).size());
            continue;
        }
        try {
            ReadWholeFile(row.path, row.limit, "file");
            ADD_FAILURE() << "read";
        } catch (const FileReadError& error) {
            EXPECT_EQ(error.what(), "cannot read file " + row.path + ": it holds more than " +
                                        std::to_string(row.limit) + " bytes");
        }
    }
}

// An input file may have a second name (a scene a user links into place); only a file read as the run's own, where
// links are refused, is refused for it.
TEST(FileRead, ASecondNameIsRefusedOnlyWhereLinksAre)
{
    ScriptTestFolder folder;
    const std::string file = folder.Write("scene.vsc", "bytes");
    std::filesystem::create_hard_link(file, folder.Path("again.vsc"));
    EXPECT_EQ(ReadWholeFile(file, 5, "file"), "bytes");
    EXPECT_EQ(ReadWholeFileBytes(file, 5, "file").size(), 5u);
    EXPECT_EQ(RegularFileSize(file, "file", LastLink::Follow), 5u);
    try {
        ReadWholeFile(file, 5, "file", LastLink::Refuse);
        ADD_FAILURE() << "read";
    } catch (const FileReadError& error) {
        EXPECT_EQ(error.Reason(), "it has another name (a hard link)");
    }
}

// The environment block, which the system sizes as 0, is read whole.
TEST(FileRead, ProcFilesAreReadToTheirEnd)
{
    const std::string environment = ReadByStream("/proc/self/environ");
    ASSERT_FALSE(environment.empty());
    EXPECT_EQ(ReadWholeFile("/proc/self/environ", std::uintmax_t(1) << 30, "file"), environment);
}

} // namespace
} // namespace verdigo::host
