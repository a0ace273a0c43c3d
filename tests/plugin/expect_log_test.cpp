// expect-log reads the plug-in's log up to its bound, to the last byte; a longer log is refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "session_commands_fixture.h"

namespace verdigo::test {
namespace {

using ExpectLogCommand = SessionCommandsTest;

TEST_F(ExpectLogCommand, ReadsALogOfUpToTheBoundAndRefusesALongerOne)
{
    const std::string log = folder.Write("out/drive_c/temp/VerdigoTool_debug.log", "");
    const std::string lastLine = "\nlast line";
    const std::uintmax_t bound = host::Session::kMaxLogBytes;
    const struct {
        std::uintmax_t bytes;
        std::string error;
    } cases[] = {
        {bound - 1, ""},
        {bound, ""},
        {bound + 1, "s.vds:1: the plug-in's log could not be opened: " + log + ": it holds more than 64 MiB"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.bytes);
        // Sparse: the zeros before the last line are never written.
        std::filesystem::resize_file(log, row.bytes - lastLine.size());
        std::ofstream(log, std::ios::binary | std::ios::app) << lastLine;
        ASSERT_EQ(std::filesystem::file_size(log), row.bytes);
        const script::RunResult result = Run("expect-log \"last line\"");
        EXPECT_EQ(result.error, row.error);
    }
}

} // namespace
} // namespace verdigo::test
