// The session commands that edit the scatter object's instances, with arguments they must refuse: the line fails
// with its reason and the object keeps every instance.
#include "session_commands_fixture.h"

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

} // namespace
} // namespace verdigo::test
