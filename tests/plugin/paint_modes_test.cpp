// Entering, switching and leaving the paint modes: flags, hooks, prompts, redraws and log lines.
#include <maxsdk_host.h>

#include "paint_test_support.h"

namespace verdigo::test {
namespace {

// One paint mode: how to start it, the single and erase flags it sets, its one prompt, and its log
// line for a fresh start and for a switch while already painting.
struct ModeCase {
    void (*start)(VerdigoToolObject&);
    bool single;
    bool erase;
    const wchar_t* prompt;
    const char* freshLine;
    const char* inPlaceLine;
};

const ModeCase kModes[] = {
    {[](VerdigoToolObject& o) { o.StartPaint(); }, false, false,
     L"Verdigo Tool Brush: LMB=Paint  Alt+Wheel=Radius  Ctrl+Wheel=Spacing  Shift+Wheel=Pressure  RMB/key=Exit",
     "  StartPaint: fresh start", "  StartPaint: in-place switch to Brush"},
    {[](VerdigoToolObject& o) { o.StartSingle(); }, true, false,
     L"Verdigo Tool Single: LMB=Place  Shift+LMB=Line chain  Alt+Wheel=Radius  Ctrl+Wheel=Spacing  "
     L"Shift+Wheel=Pressure  RMB/key=Exit",
     "  StartSingle: fresh start", "  StartSingle: in-place switch to Single"},
    {[](VerdigoToolObject& o) { o.StartErase(); }, false, true,
     L"Verdigo Tool Erase: LMB=Erase  Alt+Wheel=Radius  Ctrl+Wheel=Spacing  Shift+Wheel=Pressure  RMB/key=Exit",
     "  StartErase: fresh start", "  StartErase: in-place switch to Erase"},
};

using PaintModes = PaintTest;

TEST_F(PaintModes, FreshStartInstallsAllHooksAndPushesThePrompt)
{
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.freshLine);
        // A stale normal and anchor are set first, so the checks below show a start resetting them
        // to (0,0,1) and false.
        object->brushNormal = Point3(1, 0, 0);
        MouseProc().anchorValid = true;
        const long mark = LogSize();
        const int redraws = core.RedrawCount();
        c.start(*object);
        EXPECT_TRUE(object->painting);
        EXPECT_EQ(object->singleMode, c.single);
        EXPECT_EQ(object->eraseMode, c.erase);
        EXPECT_TRUE(object->brushVisible);
        EXPECT_FALSE(object->onSurf);
        EXPECT_EQ(object->brushNormal, Point3(0, 0, 1));
        EXPECT_FALSE(MouseProc().anchorValid);
        EXPECT_NE(paintHooks.keyboardHook, nullptr);
        EXPECT_NE(paintHooks.wheelHook, nullptr);
        EXPECT_NE(paintHooks.viewportMouseHook, nullptr);
        EXPECT_EQ(paintHooks.keyboardHookObject, object);
        EXPECT_EQ(paintHooks.keyboardHookIp, &core);
        EXPECT_FALSE(paintHooks.keyboardHookIsPick);
        EXPECT_EQ(core.Prompts(), std::vector<std::wstring>{c.prompt});
        // Unlike an in-place switch, which redraws once.
        EXPECT_EQ(core.RedrawCount(), redraws) << "no redraw on a fresh start";
        EXPECT_EQ(LogLinesSince(mark), std::vector<std::string>{c.freshLine});
        object->StopPaint();
    }
}

// Every pair of modes, a mode with itself included: a start while already painting switches in
// place, keeping the same viewport hook, leaving one prompt, redrawing once and logging its
// in-place line.
TEST_F(PaintModes, InPlaceSwitchKeepsTheViewportHookAndReplacesThePrompt)
{
    for (const ModeCase& from : kModes) {
        for (const ModeCase& to : kModes) {
            SCOPED_TRACE(std::string(from.freshLine) + " then " + to.inPlaceLine);
            from.start(*object);
            const HHOOK viewportHook = paintHooks.viewportMouseHook;
            MouseProc().anchorValid = true;
            const long mark = LogSize();
            const int redraws = core.RedrawCount();
            to.start(*object);
            EXPECT_EQ(object->singleMode, to.single);
            EXPECT_EQ(object->eraseMode, to.erase);
            EXPECT_EQ(paintHooks.viewportMouseHook, viewportHook);
            EXPECT_NE(paintHooks.keyboardHook, nullptr);
            EXPECT_NE(paintHooks.wheelHook, nullptr);
            EXPECT_FALSE(MouseProc().anchorValid);
            EXPECT_EQ(core.Prompts(), std::vector<std::wstring>{to.prompt});
            EXPECT_EQ(core.RedrawCount(), redraws + 1);
            EXPECT_EQ(LogLinesSince(mark), std::vector<std::string>{to.inPlaceLine});
            // Stopping after each pair makes the next from.start a fresh start.
            object->StopPaint();
        }
    }
}

TEST_F(PaintModes, StopRemovesEverythingButKeepsTheLastNormal)
{
    object->StartSingle();
    // The normal and onSurf are set after the start, to show that the stop clears onSurf but keeps
    // the normal.
    object->brushNormal = Point3(0, 1, 0);
    object->onSurf = true;
    MouseProc().anchorValid = true;
    const long mark = LogSize();
    const int redraws = core.RedrawCount();
    object->StopPaint();
    EXPECT_FALSE(object->painting || object->singleMode || object->eraseMode || object->onSurf ||
                 object->brushVisible);
    EXPECT_EQ(object->brushNormal, Point3(0, 1, 0));
    EXPECT_FALSE(MouseProc().anchorValid);
    EXPECT_EQ(paintHooks.keyboardHook, nullptr);
    EXPECT_EQ(paintHooks.wheelHook, nullptr);
    EXPECT_EQ(paintHooks.viewportMouseHook, nullptr);
    EXPECT_EQ(paintHooks.keyboardHookObject, nullptr);
    EXPECT_EQ(paintHooks.wheelHookObject, nullptr);
    EXPECT_EQ(paintHooks.viewportMouseHookObject, nullptr);
    EXPECT_TRUE(core.Prompts().empty());
    EXPECT_EQ(core.RedrawCount(), redraws + 2) << "the stop's own redraw and NotifyAndRedraw's";
    EXPECT_EQ(LogLinesSince(mark), std::vector<std::string>{"  StopPaint"});
}

TEST_F(PaintModes, StopWhileOffTouchesNothingNotEvenAPickHook)
{
    InstallPickKeyboardHook(&core);
    // The hook the pick flavour installed; stopping while off must leave it and its pick flag as
    // they are.
    const HHOOK pickHook = paintHooks.keyboardHook;
    const long mark = LogSize();
    object->StopPaint();
    EXPECT_EQ(paintHooks.keyboardHook, pickHook);
    EXPECT_TRUE(paintHooks.keyboardHookIsPick);
    EXPECT_TRUE(LogLinesSince(mark).empty());
}

TEST_F(PaintModes, StartWithoutCommandModeOrHostDoesNothing)
{
    MPaintCommandMode* commandMode = object->paintCommandMode;
    // Without a command mode StartPaint does nothing; it is put back before StartErase, so only
    // the missing host stops that one.
    object->paintCommandMode = nullptr;
    const long mark = LogSize();
    object->StartPaint();
    object->paintCommandMode = commandMode;
    SetCOREInterface(nullptr);
    object->StartErase();
    SetCOREInterface(&core);
    // Neither start set a flag, installed a hook, pushed a prompt or logged a line.
    EXPECT_FALSE(object->painting || object->brushVisible);
    EXPECT_EQ(paintHooks.keyboardHook, nullptr);
    EXPECT_TRUE(core.Prompts().empty());
    EXPECT_TRUE(LogLinesSince(mark).empty());
}

TEST_F(PaintModes, DeletingAPaintingObjectRemovesItsHooks)
{
    object->StartPaint();
    // Deleting the node while painting removes the viewport mouse hook and clears its object.
    core.DeleteNode(objectNode);
    EXPECT_EQ(paintHooks.viewportMouseHook, nullptr);
    EXPECT_EQ(paintHooks.viewportMouseHookObject, nullptr);
    // A new object and node take the deleted one's place in the fixture; a later press pushes no
    // prompt.
    object = CreateObject();
    objectNode = AddNode(L"Verdigo002", object);
    MouseAt(WM_LBUTTONDOWN, Point3(0, 0, 0));
    EXPECT_TRUE(core.Prompts().empty());
}

} // namespace
} // namespace verdigo::test
