// The host's answers to message boxes in a session: queued answers are given in order and every box is recorded;
// a box with no answer waiting, or with another text than its answer was queued for, fails the command after which
// it came.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "script/builtin_commands.h"
#include "script/script_error.h"
#include "script/script_runner.h"
#include "ui/message_boxes.h"

namespace {

using namespace verdigo;

class MessageBoxAnswers : public ::testing::Test {
protected:
    MessageBoxAnswers()
    {
        script::RegisterBuiltinCommands(registry, runner, echoed);
        registry.Register("ask", "ask TEXT", [this](const script::Command& c) {
            const std::string text = c.Text(0);
            answers.push_back(MessageBoxW(nullptr, std::wstring(text.begin(), text.end()).c_str(), L"Verdigo Tool",
                                          MB_YESNO | MB_ICONQUESTION));
        });
        registry.Register("answer", "answer yes|no [TEXT]", [this](const script::Command& c) {
            const std::string text = c.ArgCount() > 1 ? c.Text(1) : std::string();
            boxes.QueueAnswer(c.Text(0) == "yes" ? IDYES : IDNO, std::wstring(text.begin(), text.end()), c.file,
                              c.line);
        });
        runner.AfterEachCommand([this] {
            const std::vector<host::ShownMessageBox> unexpected = boxes.TakeUnexpected();
            if (!unexpected.empty()) throw script::ScriptError(host::DescribeUnexpectedMessageBox(unexpected.front()));
        });
    }

    host::MessageBoxes boxes;
    script::CommandRegistry registry;
    script::ScriptRunner runner{registry};
    std::ostringstream echoed;
    std::vector<int> answers;
};

TEST_F(MessageBoxAnswers, QueuedAnswersAreGivenInOrderAndEveryBoxIsRecorded)
{
    const script::RunResult result =
        runner.RunString("answer yes\nanswer no \"Sure?\"\nask Really?\nask Sure?\n", "boxes.vds");
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(answers, (std::vector<int>{IDYES, IDNO}));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, L"Really?");
    EXPECT_EQ(boxes.Shown()[0].title, L"Verdigo Tool");
    EXPECT_EQ(boxes.Shown()[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(MessageBoxAnswers, AnUnexpectedBoxFailsItsLineAndIsClosedAsNo)
{
    const struct {
        const char* script;
        const char* error;
        const wchar_t* queuedBeforeTheScript = nullptr;   // by the host itself, with no script line to name
    } cases[] = {
        {"echo start\nask Gone?\necho never\n",
         "boxes.vds:2: unexpected message box \"Gone?\" (Verdigo Tool, flags 0x24)"},
        {"answer yes \"Other\"\nask Gone?\n",
         "boxes.vds:2: unexpected message box \"Gone?\" (Verdigo Tool, flags 0x24); the answer waiting was for "
         "\"Other\" (boxes.vds:1)"},
        // The box uses up the answer at the front, though the one after it would fit.
        {"answer yes \"Other\"\nanswer yes \"Gone?\"\nask Gone?\n",
         "boxes.vds:3: unexpected message box \"Gone?\" (Verdigo Tool, flags 0x24); the answer waiting was for "
         "\"Other\" (boxes.vds:1)"},
        {"ask Gone?\n",
         "boxes.vds:1: unexpected message box \"Gone?\" (Verdigo Tool, flags 0x24); the answer waiting was for "
         "\"Other\"",
         L"Other"},
    };
    for (const auto& c : cases) {
        answers.clear();
        boxes.Clear();
        if (c.queuedBeforeTheScript) boxes.QueueAnswer(IDYES, c.queuedBeforeTheScript);
        const script::RunResult result = runner.RunString(c.script, "boxes.vds");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(echoed.str().find("never"), std::string::npos);
        EXPECT_EQ(answers, std::vector<int>{IDNO}) << "closed, whatever was queued for another text";
    }
}

} // namespace
