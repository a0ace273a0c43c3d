#include "script/command_registry.h"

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

TEST(ScriptRegistry, ListsCommandsByName)
{
    const CommandRegistry registry = RegistryOf({"paint", "echo", "include"});
    EXPECT_EQ(FormatCommandList(registry), "  echo ARGS\n  include ARGS\n  paint ARGS\n");
}

} // namespace
