#include "instancer_parent_tm.h"

#include <algorithm>

namespace {

template <typename T>
T EntryOrEmpty(const PerThreadTable<T>& table, int index)
{
    return index >= 0 && index < table.count ? table.data[index] : T();
}

} // namespace

MPInstancerParentTM::~MPInstancerParentTM()
{
    recordTable.release();
    materialTable.release();
    hasInstanceTable.release();
    firstInstanceTable.release();
}

int MPInstancerParentTM::threadIndex() const
{
    const unsigned reported = threadIndexSource ? threadIndexSource->getThreadIndex() : VUtils::NO_THREAD_INDEX;
    const int index = reported == VUtils::NO_THREAD_INDEX ? 0 : static_cast<int>(reported);
    // The renderer may report an index beyond the thread count it announced: such a thread has no entries.
    return index >= 0 && index < recordTable.count ? index : -1;
}

void MPInstancerParentTM::getTransform(VUtils::VRayTransform& tm)
{
    if (const InstanceRenderRecord* record = EntryOrEmpty(recordTable, threadIndex())) {
        tm = ToVRayTransform(record->tm);
        return;
    }
    tm = VUtils::VRayTransform();
    tm.axes[0].x = 1.0f;
    tm.axes[1].y = 1.0f;
    tm.axes[2].z = 1.0f;
    tm.axes[2].w = 1.0f;
}

Mtl* MPInstancerParentTM::getMaterial()
{
    return EntryOrEmpty(materialTable, threadIndex());
}

int MPInstancerParentTM::getHasInstance()
{
    return EntryOrEmpty(hasInstanceTable, threadIndex());
}

VUtils::VRenderInstance* MPInstancerParentTM::getFirstInstance()
{
    return EntryOrEmpty(firstInstanceTable, threadIndex());
}

void MPInstancerParentTM::getTimeInterval(double* start, double* end)
{
    const InstanceRenderRecord* record = EntryOrEmpty(recordTable, threadIndex());
    if (start) *start = record ? static_cast<double>(record->timeStart) : 0.0;
    if (end) *end = record ? static_cast<double>(record->timeEnd) : 0.0;
}

void MPInstancerParentTM::resizeThreadTables(VUtils::VRayCore* vray)
{
    VUtils::VRaySequenceData* sequence = vray ? vray->sequenceData : nullptr;
    // A thread without an index uses entry 0, so even a render that reports no threads needs one entry.
    const int threads = std::max(sequence ? sequence->numThreads : 0, 1);
    recordTable.resize(threads);
    materialTable.resize(threads);
    hasInstanceTable.resize(threads);
    firstInstanceTable.resize(threads);
    recordTable.clear();
    materialTable.clear();
    hasInstanceTable.clear();
    firstInstanceTable.clear();
    threadIndexSource = sequence ? sequence->threadIndex : nullptr;
}

bool MPInstancerParentTM::setThreadEntries(InstanceRenderRecord* record, VUtils::VRenderInstance* firstInstance)
{
    const int index = threadIndex();
    if (index < 0) return false;
    recordTable.data[index] = record;
    materialTable.data[index] = record ? record->material : nullptr;
    firstInstanceTable.data[index] = firstInstance;
    hasInstanceTable.data[index] = firstInstance ? 1 : 0;
    return true;
}
