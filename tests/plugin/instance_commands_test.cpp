// The session commands that edit the scatter object's instances, with arguments they must refuse: the line fails
// with its reason and the object keeps every instance.
#include "session_commands_fixture.h"

#include "commands/scatter_data.h"

namespace verdigo::test {
namespace {

using InstanceCommands = SessionCommandsTest;

const char* const kTwoInstances = "create-object Scatter\nadd-box Rock\nadd-source Scatter Rock\n"
                                  "add-instance Scatter 0 0,0,0\nadd-instance Scatter 0 3,0,0\n";

TEST_F(InstanceCommands, RefusedArgumentsFailTheLineAndKeepEveryInstance)
{
    ASSERT_TRUE(Run(kTwoInstances).ok);
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"erase-instances Scatter 0,0,0 -5",
         R"(s.vds:1: erase-instances: argument 3 (radius): expected a number not below 0, got "-5")"},
        {"erase-instances Scatter 0,0,0 -0.5",
         R"(s.vds:1: erase-instances: argument 3 (radius): expected a number not below 0, got "-0.5")"},
        // A name no node has: the command, and the nearest name of a node, whichever argument named it.
        {"expect-instances Scatr 2", "s.vds:1: expect-instances: no node named Scatr (nearest known: Scatter)"},
        {"add-source Scatter Rok", "s.vds:1: add-source: no node named Rok (nearest known: Rock)"},
        {"delete-node rock", "s.vds:1: delete-node: no node named rock (nearest known: Rock)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        const script::RunResult result = Run(row.line);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, row.error);
        const script::RunResult kept = Run("expect-instances Scatter 2");
        EXPECT_TRUE(kept.ok) << kept.error;
    }
    EXPECT_TRUE(Run("erase-instances Scatter 0,0,0 0\nexpect-instances Scatter 2").ok) << "a radius of 0 erases nothing";
}

// A count or bound that the instances meet exactly passes; one past it fails and says what came.
TEST_F(InstanceCommands, CountsAndBoundsHoldAtTheirValue)
{
    ASSERT_TRUE(Run(kTwoInstances).ok);
    ExpectOutcomes({
        {"expect-instances Scatter 2", ""},
        {"expect-instances Scatter 3", "s.vds:1: expected instance count = 3, got 2"},
        {"expect-instances Scatter min=2", ""},
        {"expect-instances Scatter min=3", "s.vds:1: expected at least 3 instances, got 2"},
        {"expect-instances Scatter max=2", ""},
        {"expect-instances Scatter max=1", "s.vds:1: expected at most 1 instances, got 2"},
        {"expect-instances Scatter min=2 max=2", ""},
    });
}

// Lines that add instances, sources and surfaces one after the other reach the object together; every other line, and
// anyone who asks the object once the run has ended, finds each of them there, in order, whatever line comes between
// or fails. A source whose node was deleted drops out as the first line that adds to its object reaches it, so the
// next line no longer counts it.
TEST_F(InstanceCommands, AddedInstancesSourcesAndSurfacesAreThereForTheNextLineAndAfterTheRun)
{
    const std::string scene = "reset-scene\nadd-box Rock\nadd-box Bush\ncreate-object S\ncreate-object T\n"
                              "add-source S Rock\nadd-source T Rock\n";
    const struct {
        const char* lines;
        const char* error;   // empty when the run goes well
        size_t instances;    // of S, read from the object after the run
        size_t sources;
        size_t surfaces;
        const char* after;   // a run after it that must go well
    } cases[] = {
        {"add-instance S 0 1,0,0\nadd-instance S 0 2,0,0\nexpect-instances S 2\nexpect-instance S 1 at=2,0,0", "", 2,
         1, 0, ""},
        {"add-instance S 0 1,0,0\nadd-instance T 0 5,0,0\nadd-instance S 0 2,0,0\nexpect-instances S 2\n"
         "expect-instances T 1\nexpect-instance S 1 at=2,0,0",
         "", 2, 1, 0, ""},
        {"add-instance S 0 1,0,0\nadd-source S Bush\nadd-instance S 1 2,0,0\nexpect-sources S Rock Bush\n"
         "expect-instances S 2\nexpect-instance S 1 source=1",
         "", 2, 2, 0, ""},
        {"add-instance S 0 1,0,0\nadd-instance S 0 2,0,0\nadd-instance S 1 3,0,0",
         "s.vds:10: add-instance: argument 2 (source slot): the object has 1 source (slot 0), got 1", 2, 1, 0,
         "expect-instance S 1 at=2,0,0"},
        {"add-instance S 0 1,0,0\nadd-instance S 0 2,0,0", "", 2, 1, 0, ""},
        {"add-source S Bush\nadd-surface S Bush\nexpect-sources S Rock Bush\nexpect-surfaces S Bush", "", 0, 2, 1, ""},
        {"add-source S Bush\nadd-source T Bush\nadd-surface S Rock\nadd-surface T Rock\nadd-surface S Bush", "", 0, 2,
         2, "expect-sources T Rock Bush\nexpect-surfaces T Rock"},
        {"add-surface S Bush\nadd-source S Bush\nadd-instance S 1 1,0,0\nadd-source S Nope",
         "s.vds:11: add-source: no node named Nope (nearest known: Rock)", 1, 2, 1, "expect-instance S 0 source=1"},
        {"add-box Gone\nadd-source S Gone\ndelete-node Gone\nadd-source S Bush\nadd-instance S 2 1,0,0",
         "s.vds:12: add-instance: argument 2 (source slot): the object has 2 sources (slots 0 to 1), got 2", 0, 2, 0,
         "expect-sources S Rock Bush"},
        {"add-box Gone\nadd-source S Gone\nadd-instance S 1 1,0,0\ndelete-node Gone\nadd-surface S Bush\n"
         "add-instance S 0 2,0,0\nexpect-instances S 1\nexpect-sources S Rock",
         "", 1, 1, 1, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.lines);
        const script::RunResult result = Run(scene + row.lines);
        EXPECT_EQ(result.error, row.error);
        HostNode* node = session.Core().FindNode(L"S");
        ASSERT_NE(node, nullptr);
        const host::ScatterData data = host::ReadScatterData(*node->GetObjectRef());
        EXPECT_EQ(data.instances.size(), row.instances);
        EXPECT_EQ(data.sources.size(), row.sources);
        EXPECT_EQ(data.surfaces.size(), row.surfaces);
        const script::RunResult after = Run(row.after);
        EXPECT_TRUE(after.ok) << after.error;
    }
}

} // namespace
} // namespace verdigo::test
