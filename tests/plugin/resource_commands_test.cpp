// The session commands of long runs: memory figures with bounds per instance, byte-for-byte file comparison, drags
// repeated stroke after stroke, and the progress of long drags and loads.
#include <gtest/gtest.h>

#include <win32_host.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands/process_memory.h"
#include "io/chunk_stream.h"
#include "session_commands_fixture.h"

namespace verdigo::test {
namespace {

using ResourceCommands = SessionCommandsTest;

// Each row runs one expect-same-file line and checks both its success and its exact error text.
TEST_F(ResourceCommands, SameFilePassesOnlyForTheSameBytes)
{
    // Files are written under out/ and the script names them relative to it, as the missing file's
    // message, with the full out/gone.bin path, shows.
    folder.Write("out/a.bin", "abcdef");
    folder.Write("out/same.bin", "abcdef");
    folder.Write("out/changed.bin", "abcXef");
    folder.Write("out/short.bin", "abcd");
    // Bytes count from 0: abcdef and abcXef first differ at byte 3; when one file is a prefix of
    // the other, the difference starts at the shorter length, 4, and swapping the names only swaps
    // them in the message.
    const struct {
        const char* script;
        std::string error;
    } cases[] = {
        {"expect-same-file a.bin same.bin", ""},
        {"expect-same-file a.bin changed.bin",
         "s.vds:1: a.bin (6 bytes) and changed.bin (6 bytes) differ from byte 3"},
        {"expect-same-file a.bin short.bin", "s.vds:1: a.bin (6 bytes) and short.bin (4 bytes) differ from byte 4"},
        {"expect-same-file short.bin a.bin", "s.vds:1: short.bin (4 bytes) and a.bin (6 bytes) differ from byte 4"},
        {"expect-same-file a.bin gone.bin",
         "s.vds:1: expect-same-file: cannot read file " + folder.Path("out/gone.bin") + ": No such file or directory"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script);
        const script::RunResult result = Run(row.script);
        // A row must pass exactly when its expected error is empty.
        EXPECT_EQ(result.ok, row.error.empty());
        EXPECT_EQ(result.error, row.error);
    }
}

TEST(ProcessMemory, HeapFollowsLiveAllocations)
{
    // 8 << 20 is 8 MiB, 8,388,608 bytes.
    const size_t kBlock = 8u << 20;
    const size_t before = host::ReadProcessMemory().heapBytes;
    // Filling the vector with 'x' writes every page, so the block counts toward resident memory as
    // well as the heap.
    auto block = std::make_unique<std::vector<char>>(kBlock, 'x');
    const host::ProcessMemory held = host::ReadProcessMemory();
    // While the block is held, the heap has grown by at least the block and resident memory
    // exceeds it; the peak is never below the current resident figure.
    EXPECT_GE(held.heapBytes, before + kBlock);
    EXPECT_GT(held.residentBytes, kBlock);
    EXPECT_GE(held.peakResidentBytes, held.residentBytes);
    block.reset();
    // Once the block is freed, the heap must fall more than half a block below the held figure,
    // which leaves room for other allocations while still telling a freed block from a held one.
    EXPECT_LT(host::ReadProcessMemory().heapBytes, held.heapBytes - kBlock / 2) << "a freed block no longer counts";
}

TEST_F(ResourceCommands, MemoryPrintsItsFiguresAndChecksTheBoundPerInstance)
{
    // One scatter object with one box source and two instances, so the object's figures are for 2
    // instances.
    ASSERT_TRUE(Run("create-object Scatter\nadd-box Rock\nadd-source Scatter Rock\n"
                    "add-instance Scatter 0 0,0,0\nadd-instance Scatter 0 10,0,0\n").ok);
    testing::internal::CaptureStdout();
    // memory with an object prints a line with its instance count; bare memory prints a line
    // without one, on the next line.
    const script::RunResult printed = Run("memory Scatter\nmemory\n");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(printed.ok) << printed.error;
    // rfind at position 0 tests that the output starts with the object's line.
    EXPECT_EQ(out.rfind("memory instances=2 heap=", 0), 0u) << out;
    EXPECT_NE(out.find(" MiB resident="), std::string::npos) << out;
    EXPECT_NE(out.find("\nmemory heap="), std::string::npos) << out;

    // Errors are compared as prefixes because the measured heap after "got " varies; an empty
    // prefix matches any error, so passing rows rest on ok alone.
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"memory Scatter base=100000 per-instance=0", ""},
        {"memory Scatter base=0 per-instance=1000", "s.vds:1: expected heap of at most 0.0 MiB for 2 instances, got "},
        {"memory Scatter base=0 per-instance=104858",
         "s.vds:1: expected heap of at most 0.2 MiB for 2 instances, got "},
        {"memory base=100000 per-instance=0", "s.vds:1: memory: a bound needs OBJECT, base=MIB and per-instance=BYTES"},
        {"memory Scatter base=100000", "s.vds:1: memory: a bound needs OBJECT, base=MIB and per-instance=BYTES"},
        {"memory Rock", "s.vds:1: node Rock holds no scatter object"},
        // The bounds' ranges, at each end and just past it.
        {"memory Scatter base=1048576 per-instance=0", ""},
        {"memory Scatter base=1048577 per-instance=0",
         "s.vds:1: memory: argument base=: expected an integer from 0 to 1048576, got 1048577"},
        {"memory Scatter base=-1 per-instance=0",
         "s.vds:1: memory: argument base=: expected an integer from 0 to 1048576, got -1"},
        {"memory Scatter base=100000 per-instance=1048576", ""},
        {"memory Scatter base=0 per-instance=1048577",
         "s.vds:1: memory: argument per-instance=: expected an integer from 0 to 1048576, got 1048577"},
        {"memory Scatter base=100000 per-instance=-1",
         "s.vds:1: memory: argument per-instance=: expected an integer from 0 to 1048576, got -1"},
        {"memory Scatter base=1e300 per-instance=0",
         "s.vds:1: memory: argument base=: expected an integer, got \"1e300\""},
    };
    // base is in MiB and per-instance in bytes: per-instance=1000 allows 2000 bytes for 2
    // instances, shown as 0.0 MiB; 104858 allows 209716 bytes, shown as 0.2 MiB; base=100000 MiB
    // passes.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script);
        testing::internal::CaptureStdout();
        const script::RunResult result = Run(row.script);
        // The captured figures are dropped so they do not reach the test log.
        testing::internal::GetCapturedStdout();
        // An empty expected error means the line must pass.
        EXPECT_EQ(result.ok, *row.error == '\0');
        EXPECT_EQ(result.error.rfind(row.error, 0), 0u) << result.error;
    }
}

// Under a clock that each reading moves on by a second, a line's second step comes two seconds after its start: from
// there on each step shows, a drag's events and a load's bytes of the scene.
TEST_F(ResourceCommands, LongDragsAndLoadsShowTheirSteps)
{
    // out/ must exist before save writes s.vsc into it.
    std::filesystem::create_directories(folder.Path("out"));
    // Viewport V and box B are saved to s.vsc, which the load row reads back.
    const script::RunResult setUp = Run("viewport V width=640 height=480\nadd-box B\nsave s.vsc");
    ASSERT_TRUE(setUp.ok) << setUp.error;
    std::chrono::steady_clock::time_point now;
    script::CommandRegistry slowRegistry;
    // Each clock reading adds one second to now and returns it, so any two readings are a second
    // apart.
    script::ScriptRunner slowRunner{slowRegistry, [&now] { return now += std::chrono::seconds(1); }};
    // The slow runner drives the fixture's own session, so it sees viewport V and the saved file.
    cli::RegisterAllCommands(slowRegistry, slowRunner, &session);
    // Load progress counts the scene's bytes after the file's chunk header, so the total is the
    // file size less kChunkHeaderBytes.
    const std::string sceneBytes =
        std::to_string(std::filesystem::file_size(folder.Path("out/s.vsc")) - host::kChunkHeaderBytes);
    // Progress lines take the form "file:line command: done/total" and begin at the second step: a
    // drag of two steps has five events, and one of two strokes with one step each has 4 × 2 = 8.
    const struct {
        const char* line;
        std::string progress;
    } cases[] = {
        // A move to the start, the press, two steps and the release.
        {"mouse-drag V 10,10 50,10 steps=2",
         "slow.vds:1 mouse-drag: 2/5\nslow.vds:1 mouse-drag: 3/5\nslow.vds:1 mouse-drag: 4/5\n"
         "slow.vds:1 mouse-drag: 5/5\n"},
        {"mouse-drag V 10,10 50,10 steps=1 repeat=2",
         "slow.vds:1 mouse-drag: 2/8\nslow.vds:1 mouse-drag: 3/8\nslow.vds:1 mouse-drag: 4/8\n"
         "slow.vds:1 mouse-drag: 5/8\nslow.vds:1 mouse-drag: 6/8\nslow.vds:1 mouse-drag: 7/8\n"
         "slow.vds:1 mouse-drag: 8/8\n"},
        // After the format version and the next handle (a number each, 10 bytes with its header) and the one node.
        {"load s.vsc", "slow.vds:1 load: 20/" + sceneBytes + "\nslow.vds:1 load: " + sceneBytes + "/" + sceneBytes + "\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // RunString takes the script's name, which begins each progress line.
        const script::RunResult result = slowRunner.RunString(row.line, "slow.vds");
        const std::string err = testing::internal::GetCapturedStderr();
        // Progress goes to stderr only; stdout stays empty.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(err, row.progress);
    }
}

// Each stroke presses, moves in its steps and releases, one offset further on than the stroke before.
// The input pace is the session's: a quick pace set in one session is gone in the next, and a double click leaves
// the pace it found.
TEST_F(ResourceCommands, EachSessionStartsAtTheSlowInputPace)
{
    // A double click, then two single clicks at one point; exactly one lbuttondblclk means the two
    // clicks were not paired into a double click at the slow pace.
    const std::string quickClicks = "viewport V width=640 height=480\nmouse-dblclick V 10,10\nmouse-click V 30,30\n"
                                    "mouse-click V 30,30\nexpect-window-messages V lbuttondblclk 1\n";
    // input-step 100 comes after the checks, so the quick pace is set only at the end of the first
    // session.
    const script::RunResult first = Run(quickClicks + "input-step 100\n");
    ASSERT_TRUE(first.ok) << first.error;
    // The second session gets its own folder, with its own out and drive_c paths, and loads the
    // plugin from VERDIGO_BIN_DIR.
    ScriptTestFolder otherFolder;
    host::Session next(host::SessionPaths{otherFolder.Path("out"), otherFolder.Path("out/drive_c"),
                                          std::string(VERDIGO_BIN_DIR) + "/VerdigoTool.dlo"},
                      PreparedFolders(otherFolder));
    script::CommandRegistry nextRegistry;
    script::ScriptRunner nextRunner{nextRegistry};
    cli::RegisterAllCommands(nextRegistry, nextRunner, &next);
    // The same lines pass only if the new session starts at the slow pace again rather than taking
    // over the quick one.
    const script::RunResult second = nextRunner.RunString(quickClicks, "next.vds");
    EXPECT_TRUE(second.ok) << second.error;
}

// Both rows draw three strokes of four steps, each stroke shifted by the offset once more than the
// stroke before.
TEST_F(ResourceCommands, RepeatedDragsMoveOnByTheOffset)
{
    // last is the window point where the third stroke ends: Pixels ends at 50,10 + 2 × (0,20) =
    // 50,50; World, with ortho=640 over 640 pixels giving one pixel per unit about the centre
    // 320,240, ends at x 100 → 420 and y 2 × -50 = -100 → 340, since world up is window down.
    const struct {
        const char* view;
        const char* drag;
        POINT last;
    } cases[] = {
        {"Pixels", "10,10 50,10 steps=4 repeat=3 offset=0,20", {50, 50}},
        {"World", "from=-100,0,0 to=100,0,0 steps=4 repeat=3 offset=0,-50,0", {420, 340}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.drag);
        const std::string view = row.view;
        // Each stroke makes one press, one release and five moves (the move to its start and four
        // steps), so three strokes give 3, 3 and 15.
        const script::RunResult result =
            Run("viewport " + view + " eye=0,0,500 target=0,0,0 up=0,1,0 ortho=640 width=640 height=480\n" +
                "mouse-drag " + view + " " + row.drag + "\nexpect-window-messages " + view + " lbuttondown 3\n" +
                "expect-window-messages " + view + " lbuttonup 3\nexpect-window-messages " + view + " mousemove 15\n");
        ASSERT_TRUE(result.ok) << result.error;
        POINT expected = row.last;
        // GetCursorPos reports screen coordinates, so the expected point is converted from the
        // viewport's client area.
        ClientToScreen(session.Core().Viewports().Find(view)->Window(), &expected);
        POINT cursor;
        ASSERT_TRUE(GetCursorPos(&cursor));
        EXPECT_EQ(cursor.x, expected.x);
        EXPECT_EQ(cursor.y, expected.y);
    }
}

// Input lines whose numbers no mouse or wheel message can carry, or whose work has no bound, fail before any input.
TEST_F(ResourceCommands, InputBeyondItsLimitsFailsWithTheReason)
{
    ASSERT_TRUE(Run("viewport V").ok);
    // The range of a signed 16-bit coordinate, the size a mouse message holds.
    const std::string beyond = " lies beyond what a mouse message carries (-32768 to 32767)";
    // repeat runs from 1 to 100 and steps from 1 to 10000; an offset's shape follows the drag's
    // form (X,Y for window points, x,y,z for world points); with repeat=3 and offset 0,20000 the
    // third stroke starts at 0,40000, out of range; wheel delta is held to -32768..32767 and
    // input-step to 0..3600000 ms.
    const struct {
        const char* line;
        std::string error;
    } cases[] = {
        {"mouse-drag V 1,1 5,5 repeat=0",
         R"(mouse-drag: argument repeat=: expected an integer from 1 to 100, got 0)"},
        {"mouse-drag V 1,1 5,5 repeat=101",
         R"(mouse-drag: argument repeat=: expected an integer from 1 to 100, got 101)"},
        {"mouse-drag V 1,1 5,5 steps=2000000000",
         R"(mouse-drag: argument steps=: expected an integer from 1 to 10000, got 2000000000)"},
        {"mouse-drag V 1,1 5,5 steps=0",
         R"(mouse-drag: argument steps=: expected an integer from 1 to 10000, got 0)"},
        {"mouse-drag V 0,0 2147483647,2147483647", "mouse-drag: the window point 2147483647,2147483647" + beyond},
        {"mouse-drag V -2147483648,0 10,0", "mouse-drag: the window point -2147483648,0" + beyond},
        {"mouse-drag V 0,0 10,0 repeat=3 offset=0,20000", "mouse-drag: the window point 0,40000" + beyond},
        {"mouse-drag V 1,1 5,5 repeat=2 offset=0,20,0", R"(mouse-drag: expected a window point X,Y, got "0,20,0")"},
        {"mouse-drag V from=0,0,0 to=1,0,0 offset=0,20",
         R"(mouse-drag: argument offset=: expected a point x,y,z, got "0,20")"},
        {"mouse-drag V from=1e30,0,0 to=0,0,0",
         "mouse-drag: the world point lies behind the camera or has no window point"},
        {"mouse-click V 40000,10", "mouse-click: the window point 40000,10" + beyond},
        {"create-move 40000,10", "create-move: the window point 40000,10" + beyond},
        {"create-click 0,-32769", "create-click: the window point 0,-32769" + beyond},
        {"wheel V 10,10 delta=2147483647",
         R"(wheel: argument delta=: expected an integer from -32768 to 32767, got 2147483647)"},
        {"wheel V 10,10 delta=-32769",
         R"(wheel: argument delta=: expected an integer from -32768 to 32767, got -32769)"},
        {"input-step -1",
         R"(input-step: argument 1 (milliseconds): expected an integer from 0 to 3600000, got -1)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        // Every error carries the script name and line number in front.
        EXPECT_EQ(Run(row.line).error, "s.vds:1: " + row.error);
    }
    // V received no message at all, so each failing line was refused before sending any input.
    EXPECT_TRUE(session.Core().Viewports().Find("V")->ReceivedMessages().empty());
    // The limits themselves are carried.
    for (const char* line : {"mouse-move V 32767,-32768", "mouse-move V -32768,32767"}) {
        const script::RunResult result = Run(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.error;
    }
}

} // namespace
} // namespace verdigo::test
