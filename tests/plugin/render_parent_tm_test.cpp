/*
 * Tests MPInstancerParentTM, which answers the parent transform, material, time interval and first
 * instance from the calling thread's entries. resizeThreadTables sizes its per-thread tables from
 * the sequence's thread count and takes the sequence's thread-index source. setThreadEntries
 * stores a record and first instance in the current thread's slot, and each getter reads that slot
 * back. A thread without an entry gets identity, zero or null answers. PerThreadTable's growth
 * rules are checked on their own.
 */
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <vrayrenderer.h>

#include "vray/instancer_parent_tm.h"

namespace {

// A sequence with the given thread count whose thread-index object reports the calling thread's index.
struct Sequence {
    // Links the thread count and the thread-index object into the core's sequence data, where
    // resizeThreadTables reads them.
    explicit Sequence(int threads)
    {
        data.numThreads = threads;
        data.threadIndex = &index;
        core.sequenceData = &data;
    }
    // Clears the current thread index, so no later test inherits one set here.
    ~Sequence() { VUtils::ThreadIndexSource::setCurrentThreadIndex(VUtils::NO_THREAD_INDEX); }
    VUtils::ThreadIndexSource index;
    VUtils::VRaySequenceData data{};
    VUtils::VRayCore core;
};

// A provider whose tables are sized for the sequence's threads.
struct SizedProvider {
    // The sequence member is built before the provider, so the tables can be sized in the
    // initialiser.
    explicit SizedProvider(int threads) : sequence(threads) { provider.resizeThreadTables(&sequence.core); }
    Sequence sequence;
    MPInstancerParentTM provider;
};

// Every getter must give its empty answer: identity transform (w lanes 0 except axes[2].w, which
// repeats z = 1), a 0 to 0 interval, no material, no instance.
void ExpectEmptyAnswers(MPInstancerParentTM& provider)
{
    VUtils::VRayTransform tm;
    // Prefilled with 9, and start and end with 5 below, so the check proves the getters overwrite
    // their outputs.
    tm.axes[0].x = 9.0f;
    provider.getTransform(tm);
    EXPECT_EQ(tm.axes[0].x, 1.0f);
    EXPECT_EQ(tm.axes[1].y, 1.0f);
    EXPECT_EQ(tm.axes[2].z, 1.0f);
    EXPECT_EQ(tm.axes[2].w, 1.0f);
    EXPECT_EQ(tm.axes[0].w, 0.0f);
    EXPECT_EQ(tm.offs.x, 0.0f);
    double start = 5, end = 5;
    provider.getTimeInterval(&start, &end);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 0.0);
    EXPECT_EQ(provider.getMaterial(), nullptr);
    EXPECT_EQ(provider.getHasInstance(), 0);
    EXPECT_EQ(provider.getFirstInstance(), nullptr);
}

InstanceRenderRecord RecordAt(float x, TimeValue t)
{
    InstanceRenderRecord record;
    // The x translation in row 3 tells records apart.
    record.tm.m[3][0] = x;
    // A nonzero z lane in row 0 shows whether it is copied into the w lane.
    record.tm.m[0][2] = 0.25f;
    // A marker pointer that the tests only compare.
    record.material = reinterpret_cast<Mtl*>(0x1000);
    record.timeStart = record.timeEnd = t;
    return record;
}

TEST(InstancerParentTM, IdAndName)
{
    MPInstancerParentTM provider;
    EXPECT_EQ(provider.getInterfaceID(), 0x2018191203u);
    EXPECT_STREQ(provider.getInterfaceName(), "VRENDER_PARENT_TRANSFORM4_EXT");
    EXPECT_EQ(provider.getPlugin(), nullptr);
    EXPECT_EQ(provider.isWorldTransform(), 1);
}

TEST(InstancerParentTM, NewProviderAndClearedTablesAnswerEmpty)
{
    MPInstancerParentTM provider;
    // A new provider has no entries, grows by 100 and has no thread-index source.
    EXPECT_EQ(provider.recordTable.count, 0);
    EXPECT_EQ(provider.recordTable.growStep, 100);
    EXPECT_EQ(provider.threadIndexSource, nullptr);
    ExpectEmptyAnswers(provider);

    Sequence sequence(8);
    provider.resizeThreadTables(&sequence.core);
    InstanceRenderRecord record = RecordAt(3.0f, 160);
    provider.setThreadEntries(&record, nullptr);
    // Resizing again clears the entries set in between, so the answers are empty once more.
    provider.resizeThreadTables(&sequence.core);
    ExpectEmptyAnswers(provider);
}

TEST(InstancerParentTM, AnswersTheCallingThreadsEntries)
{
    SizedProvider sized(8);
    MPInstancerParentTM& provider = sized.provider;
    InstanceRenderRecord record = RecordAt(3.0f, 160);
    auto* first = reinterpret_cast<VUtils::VRenderInstance*>(0x2000);
    // Thread 5 writes its entries; thread 4 must then see none of them.
    VUtils::ThreadIndexSource::setCurrentThreadIndex(5);
    provider.setThreadEntries(&record, first);

    VUtils::VRayTransform tm;
    provider.getTransform(tm);
    EXPECT_EQ(tm.offs.x, 3.0f);
    EXPECT_EQ(tm.axes[0].z, 0.25f);
    // The transform keeps z = 0.25 and also repeats it into w.
    EXPECT_EQ(tm.axes[0].w, 0.25f) << "lane 3 repeats lane 2";
    double start = 0, end = 0;
    provider.getTimeInterval(&start, &end);
    EXPECT_EQ(start, 160.0);
    EXPECT_EQ(end, 160.0);
    EXPECT_EQ(provider.getMaterial(), record.material);
    EXPECT_EQ(provider.getHasInstance(), 1);
    EXPECT_EQ(provider.getFirstInstance(), first);

    VUtils::ThreadIndexSource::setCurrentThreadIndex(4);
    ExpectEmptyAnswers(provider);
}

TEST(InstancerParentTM, NoIndexMeansEntryZero)
{
    SizedProvider sized(8);
    MPInstancerParentTM& provider = sized.provider;
    InstanceRenderRecord record = RecordAt(7.0f, 0);
    // A thread without an index writes to entry 0, which thread 0 then reads.
    VUtils::ThreadIndexSource::setCurrentThreadIndex(VUtils::NO_THREAD_INDEX);
    provider.setThreadEntries(&record, nullptr);
    EXPECT_EQ(provider.recordTable.data[0], &record);
    VUtils::ThreadIndexSource::setCurrentThreadIndex(0);
    EXPECT_EQ(provider.getMaterial(), record.material);

    // With no index source at all, reads also fall back to entry 0.
    provider.threadIndexSource = nullptr;  // a provider without an index source reads entry 0 too
    EXPECT_EQ(provider.getMaterial(), record.material);
}

TEST(InstancerParentTM, IndexOutsideTheTablesHasNoEntries)
{
    SizedProvider sized(8);
    MPInstancerParentTM& provider = sized.provider;
    // With eight entries, every index from 8 up is outside the tables, including ones with the top
    // bit set.
    for (unsigned index : {8u, 99u, 100u, 5000u, 0x80000000u, 0xFFFFFFFEu}) {
        SCOPED_TRACE(index);
        VUtils::ThreadIndexSource::setCurrentThreadIndex(index);
        InstanceRenderRecord record = RecordAt(1.0f, 10);
        // setThreadEntries reports failure instead of storing anything.
        EXPECT_FALSE(provider.setThreadEntries(&record, reinterpret_cast<VUtils::VRenderInstance*>(0x2000)));
        ExpectEmptyAnswers(provider);
    }
    // None of the eight real entries was written by the rejected calls.
    for (int i = 0; i < provider.recordTable.capacity; ++i) {
        if (i < 8) {
            EXPECT_EQ(provider.recordTable.data[i], nullptr) << i;
        }
    }
}

TEST(InstancerParentTM, TablesGrowByStepsAndKeepEntries)
{
    struct Step {
        int threads;
        int capacity;
    };
    // A render that reports no threads (or a nonsense count) still gets entry 0, for the thread without an index.
    const Step steps[] = {{0, 100}, {-3, 100}, {8, 100}, {100, 100}, {101, 200}, {150, 200}, {201, 300}, {120, 300}};
    MPInstancerParentTM provider;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.threads);
        Sequence sequence(step.threads);
        provider.resizeThreadTables(&sequence.core);
        EXPECT_EQ(provider.recordTable.count, std::max(step.threads, 1));
        EXPECT_EQ(provider.materialTable.capacity, step.capacity);
        EXPECT_EQ(provider.hasInstanceTable.capacity, step.capacity);
        EXPECT_EQ(provider.firstInstanceTable.capacity, step.capacity);
        // Each resize takes the new sequence's index source.
        EXPECT_EQ(provider.threadIndexSource, &sequence.index);
    }
}

TEST(InstancerParentTM, GrowthCopiesEntriesInUse)
{
    PerThreadTable<int> table;
    table.resize(8);
    for (int i = 0; i < 8; ++i) table.data[i] = i + 1;
    table.resize(120);
    // 120 entries round up to two steps of 100, and the first eight values survive the move.
    EXPECT_EQ(table.capacity, 200);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(table.data[i], i + 1);

    PerThreadTable<int> doubling;
    // A step of 0 makes the first size exact (3). After that the capacity doubles until it fits: 3
    // to 6 to 12 for 10.
    doubling.growStep = 0;
    doubling.resize(3);
    EXPECT_EQ(doubling.capacity, 3);
    doubling.resize(10);
    EXPECT_EQ(doubling.capacity, 12);
}

} // namespace
