// An answer to a message box is an expectation: one that no box used fails the run once every line has run, at the
// line that gave it, unless a line failed before.
#include "session_commands_fixture.h"

namespace verdigo::test {
namespace {

using AnswerMessage = SessionCommandsTest;

TEST_F(AnswerMessage, AnAnswerNoBoxUsedFailsTheRunAtItsLine)
{
    const std::string clearAll = "reset-scene\ncreate-object S\nselect S\n";
    const struct {
        std::string script;
        const char* error;   // empty: the run passes
    } cases[] = {
        {"answer-message yes\nanswer-message no \"Later?\"\necho after",
         "s.vds:1: answer-message: no message box used this answer"},
        {clearAll + "answer-message yes \"Clear ALL painted instances?\"\nrollup-click \"Clear All\"", ""},
        // The box takes the first answer; the second is left.
        {clearAll + "answer-message yes\nanswer-message no\nrollup-click \"Clear All\"",
         "s.vds:5: answer-message: no message box used this answer"},
        {"answer-message yes\ndelete-node Nothing", "s.vds:2: delete-node: no node named Nothing (nearest known: S)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script);
        session.Core().MessageBoxes().Clear();
        const script::RunResult result = Run(row.script);
        EXPECT_EQ(result.ok, *row.error == '\0');
        EXPECT_EQ(result.error, row.error);
    }
}

} // namespace
} // namespace verdigo::test
