#include "script/command_registry.h"
#include "script/nearest_name.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace verdigo::script;

namespace {

void Nothing(const Command&) {}

CommandRegistry RegistryOf(std::initializer_list<const char*> names)
{
    CommandRegistry registry;
    for (const char* name : names) registry.Register(name, std::string(name) + " ARGS", Nothing);
    return registry;
}

TEST(ScriptRegistry, FindsRegisteredCommands)
{
    const CommandRegistry registry = RegistryOf({"echo", "node-create"});
    ASSERT_NE(registry.Find("node-create"), nullptr);
    EXPECT_EQ(registry.Find("node-create")->usage, "node-create ARGS");
    EXPECT_EQ(registry.Find("Echo"), nullptr);
    EXPECT_EQ(registry.Find("nothing"), nullptr);
}

TEST(ScriptRegistry, RejectsHostMistakes)
{
    CommandRegistry registry = RegistryOf({"echo"});
    EXPECT_THROW(registry.Register("echo", "echo", Nothing), std::logic_error);
    EXPECT_THROW(registry.Register("spin", "spin", CommandHandler()), std::logic_error);
    for (const char* badName : {"", "two words", "x=1", "9a", "\"q\"", "a#b"}) {
        SCOPED_TRACE(badName);
        EXPECT_THROW(registry.Register(badName, "usage", Nothing), std::logic_error);
    }
}

TEST(ScriptRegistry, NearestNameHasTheSmallestEditDistance)
{
    const CommandRegistry registry = RegistryOf({"echo", "include", "node-create", "node-delete", "paint"});
    const struct {
        const char* typed;
        const char* nearest;
    } cases[] = {
        {"pant", "paint"},       {"node-crate", "node-create"}, {"node-delte", "node-delete"},
        {"ech", "echo"},         {"Include", "include"},        {"node-zzzzzz", "node-create"},  // tie: first by name
    };
    for (const auto& row : cases) EXPECT_EQ(registry.Nearest(row.typed), row.nearest) << row.typed;
    EXPECT_EQ(CommandRegistry().Nearest("echo"), "");
}

// Names are compared by their first 64 bytes, as the language reference says, which keeps a hint among names of
// megabytes cheap: what follows them, in the name typed or in a candidate, neither brings a name nearer nor sends it
// away, and names alike in those bytes tie (the first listed is named).
TEST(ScriptRegistry, NearestNameComparesNamesByTheirFirst64Bytes)
{
    const auto n = [](std::size_t count) { return std::string(count, 'n'); };
    const struct {
        std::string typed;
        std::vector<std::string> candidates;
        std::size_t nearest;
    } cases[] = {
        {n(63) + "y", {n(63) + "x-tail", n(63) + "y"}, 1},  // the 64th byte counts
        {n(64) + "y", {n(64) + "x-tail", n(64) + "y"}, 0},  // the 65th does not
        {n(64), {n(64) + "x", n(64)}, 0},                    // nor in a candidate alone
        {n(64) + "x", {n(63) + "x", n(64)}, 1},              // nor in the name typed alone
    };
    for (const auto& row : cases) {
        EXPECT_EQ(NearestName(row.typed, row.candidates), row.candidates[row.nearest]) << row.typed;
    }
}

TEST(ScriptRegistry, ListsCommandsByName)
{
    const CommandRegistry registry = RegistryOf({"paint", "echo", "include"});
    EXPECT_EQ(FormatCommandList(registry), "  echo ARGS\n  include ARGS\n  paint ARGS\n");
}

} // namespace
