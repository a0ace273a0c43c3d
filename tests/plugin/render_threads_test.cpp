// Render threads query the provider and the render instance at the same time; built with
// -DVERDIGO_TSAN=ON these tests run under ThreadSanitizer.
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "render/gated_threads.h"
#include "render/shading_phase.h"
#include "render_test_support.h"

namespace verdigo::test {
namespace {

// Eight query threads, twice the fixture's four render threads (kThreads); the first and last
// tests below each run this many at once.
const int kQueryThreads = 8;
// Each thread writes and reads back its entries this many times, so a read of another thread's
// entry has many chances to show.
const int kRounds = 200;

TEST(RenderThreads, EachThreadReadsOnlyItsOwnProviderEntries)
{
    // The core's sequence data names eight threads and the index source, and resizeThreadTables
    // reads that core, so this set-up comes before the call and before any thread starts.
    VUtils::ThreadIndexSource index;
    VUtils::VRaySequenceData sequence{};
    sequence.numThreads = kQueryThreads;
    sequence.threadIndex = &index;
    VUtils::VRayCore core;
    core.sequenceData = &sequence;
    MPInstancerParentTM provider;
    provider.resizeThreadTables(&core);

    // Records and mismatch counts are one per thread, and each is touched only by its own thread
    // until the joins, so the test itself shares nothing written between threads.
    std::vector<InstanceRenderRecord> records(kQueryThreads);
    std::vector<int> wrong(kQueryThreads, 0);
    std::vector<std::thread> threads;
    for (int k = 0; k < kQueryThreads; ++k) {
        threads.emplace_back([k, &provider, &records, &wrong] {
            // Thread k takes index k, the slot whose provider entries it alone writes and reads.
            VUtils::ThreadIndexSource::setCurrentThreadIndex(static_cast<unsigned>(k));
            InstanceRenderRecord& record = records[static_cast<size_t>(k)];
            for (int round = 0; round < kRounds; ++round) {
                // The x offset is unique per thread and round: thread 2 in round 199 writes 2199,
                // and with fewer than 1000 rounds no other thread can write that value.
                record.tm.m[3][0] = static_cast<float>(k * 1000 + round);
                record.timeStart = record.timeEnd = round;
                // No instance goes with the record, so getHasInstance must give 0 in the check
                // below.
                provider.setThreadEntries(&record, nullptr);
                VUtils::VRayTransform tm;
                provider.getTransform(tm);
                double start = 0, end = 0;
                provider.getTimeInterval(&start, &end);
                // A read that returns another thread's translation or time, or reports an
                // instance, counts as wrong for this thread.
                if (tm.offs.x != record.tm.m[3][0] || start != round || provider.getHasInstance() != 0) {
                    ++wrong[static_cast<size_t>(k)];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Counts are read only after every join, one expectation per thread so that a failure names
    // its thread.
    for (int k = 0; k < kQueryThreads; ++k) EXPECT_EQ(wrong[static_cast<size_t>(k)], 0) << "thread " << k;
}

// No thread begins its work before the gate opens, also when the system refuses one of them: the ones started
// before it wait, then run and are joined. A start is refused as the system refuses one (EAGAIN).
TEST(RenderThreads, GatedThreadsBeginOnlyWhenTheGateOpens)
{
    // Eight starts are asked for in every row.
    const int kAsked = 8;
    // refusedStart is the 1-based start that is refused, with 0 or a number past the asked count
    // meaning none is; started is how many threads then exist: refusing the third leaves 2,
    // refusing the first leaves 0.
    const struct {
        int refusedStart;
        int started;
    } cases[] = {{0, kAsked}, {1, 0}, {3, 2}, {kAsked, kAsked - 1}, {kAsked + 1, kAsked}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.refusedStart);
        // opening turns true only just before OpenAndJoin; a thread that runs while it is still
        // false counts as early.
        std::atomic<bool> opening{false};
        std::atomic<int> ran{0};
        std::atomic<int> early{0};
        GatedThreads threads(row.refusedStart);
        try {
            for (int k = 0; k < kAsked; ++k) {
                threads.Start([&] {
                    if (!opening) ++early;
                    ++ran;
                });
            }
            // Reached only when every Start returned, which the table allows only in rows where
            // all eight are started.
            EXPECT_EQ(row.started, kAsked) << "no start was refused";
        } catch (const std::system_error& error) {
            // A refused start surfaces as std::system_error carrying
            // resource_unavailable_try_again, the errc for EAGAIN.
            EXPECT_EQ(error.code(), std::errc::resource_unavailable_try_again);
        }
        // Started counts the threads begun before the refusal, which must still be waiting at the
        // gate.
        EXPECT_EQ(threads.Started(), row.started);
        // Time for a thread that ignores the gate to begin.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Set before OpenAndJoin, so every thread that runs once the gate opens sees true.
        opening = true;
        threads.OpenAndJoin();
        // ran shows that every started thread ran once and was joined; early must stay 0.
        EXPECT_EQ(ran, row.started);
        EXPECT_EQ(early, 0);
    }
}

using RenderThreadsScene = RenderTest;

TEST_F(RenderThreadsScene, ShadingThreadsQueryTheFrameConcurrently)
{
    // The scatter node is rotated and moved, so the transforms the shading threads query are not
    // identities.
    scatterNode->SetNodeTM(RotateZMatrix(0.4f) * TransMatrix(Point3(5, 6, 7)));
    AddSource(L"A");
    AddSource(L"B");
    // Forty painted instances one unit apart along x: even ones from source A (index 0), odd ones
    // from B (index 1).
    for (int i = 0; i < 40; ++i) AddPainted(Point3(static_cast<float>(i), 0, 0), i % 2);
    MPRenderInstance* ri = NewInstance();
    // The frame begins at time 0 before any shading thread queries it.
    ri->frameBegin(0, &setup.core);
    const ShadingSummary summary = RunShadingPhase({ri}, kQueryThreads);
    EXPECT_EQ(summary.threads, kQueryThreads);
    // Seven queries per thread, 56 for eight threads, with none left unanswered.
    EXPECT_EQ(summary.queries, 7 * kQueryThreads);
    EXPECT_EQ(summary.unanswered, 0);
    // Every thread sees all 40 sub-instances, 320 in all, with no mismatch and no failed round
    // trip.
    EXPECT_EQ(summary.subInstancesSeen, 40 * kQueryThreads);
    EXPECT_EQ(summary.subInstanceMismatches, 0);
    EXPECT_EQ(summary.roundTripMismatches, 0);
    EndRender(ri);
}

} // namespace
} // namespace verdigo::test
