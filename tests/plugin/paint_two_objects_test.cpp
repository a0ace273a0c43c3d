// The paint hooks are process-wide: a mode started on a second object while the first still paints stops the
// first, so that neither its later stop nor its deletion takes the second object's hooks.
#include <win32_host.h>

#include "paint_test_support.h"

namespace verdigo::test {
namespace {

using PaintTwoObjects = PaintTest;

TEST_F(PaintTwoObjects, StartingASecondObjectStopsTheFirstAndItsDeletionLeavesTheSecondPainting)
{
    VerdigoToolObject* second = CreateObject();
    AddNode(L"Verdigo002", second);
    second->sourceHandles = object->sourceHandles;
    second->surfaceHandles = object->surfaceHandles;
    second->ip = &core;

    for (bool deleteFirst : {false, true}) {
        SCOPED_TRACE(deleteFirst ? "the first deleted" : "the first stopped");
        object->StartPaint();
        second->StartSingle();
        EXPECT_FALSE(object->painting);
        EXPECT_TRUE(second->painting && second->singleMode);
        EXPECT_EQ(paintHooks.viewportMouseHookObject, second);
        EXPECT_EQ(paintHooks.keyboardHookObject, second);
        EXPECT_EQ(paintHooks.wheelHookObject, second);
        EXPECT_EQ(core.Prompts().size(), 1u);

        if (deleteFirst) {
            core.DeleteNode(objectNode);
            object = nullptr;
        } else {
            object->StopPaint();
        }
        EXPECT_TRUE(second->painting);
        EXPECT_EQ(Win32HookCount(WH_MOUSE, GetCurrentThreadId()), 2);
        EXPECT_EQ(Win32HookCount(WH_KEYBOARD, GetCurrentThreadId()), 1);
        EXPECT_EQ(core.Prompts().size(), 1u);
        second->StopPaint();
        EXPECT_TRUE(core.Prompts().empty());
    }
}

} // namespace
} // namespace verdigo::test
