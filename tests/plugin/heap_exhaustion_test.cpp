// An exhausted host heap gives null where the host or the renderer asks the plug-in for a new object; no
// exception escapes into them.
#include <maxsdk_host.h>

#include "plugin/class_desc.h"
#include "render_test_support.h"

namespace verdigo::test {
namespace {

// Exhausts the host heap for its lifetime.
class ExhaustedHeap {
public:
    ExhaustedHeap() { SetHostHeapExhausted(true); }
    ~ExhaustedHeap() { SetHostHeapExhausted(false); }
    ExhaustedHeap(const ExhaustedHeap&) = delete;
    ExhaustedHeap& operator=(const ExhaustedHeap&) = delete;
};

using HeapExhaustion = RenderTest;

TEST_F(HeapExhaustion, CreateGivesNullAndLogsIt)
{
    for (BOOL loading : {FALSE, TRUE}) {
        SCOPED_TRACE(loading);
        const long mark = LogSize();
        void* created = nullptr;
        {
            ExhaustedHeap exhausted;
            EXPECT_NO_THROW(created = mpainterClassDesc.Create(loading));
        }
        EXPECT_EQ(created, nullptr);
        const std::vector<std::string> lines = LogLinesSince(mark);
        ASSERT_EQ(lines.size(), 2u) << "no constructor ran";
        EXPECT_EQ(lines[0], ">>> MPainterClassDesc::Create(loading=" + std::to_string(loading) + ")");
        EXPECT_EQ(lines[1].rfind("<<< MPainterClassDesc::Create done, obj=", 0), 0u) << lines[1];
    }
}

TEST_F(HeapExhaustion, RenderInstanceIsNullAndTheNextRenderCreatesOne)
{
    AddSource(L"A");
    AddPainted(Point3(0, 0, 0), 0);
    Geometry();  // the render object exists before the heap runs out
    MPRenderInstance* ri = nullptr;
    {
        ExhaustedHeap exhausted;
        EXPECT_NO_THROW(ri = NewInstance());
    }
    EXPECT_EQ(ri, nullptr);
    EndRender(ri);

    ri = NewInstance();
    ASSERT_NE(ri, nullptr);
    ri->frameBegin(0, &setup.core);
    EXPECT_EQ(ri->getNumSubInstances(), 1);
    EndRender(ri);
}

} // namespace
} // namespace verdigo::test
