#include "object/post_load_callback.h"

#include <algorithm>
#include <cstdint>

#include "object/verdigo_tool_object.h"
#include "paint/mpainter_dlg_proc.h"
#include "plugin/debug_log.h"
#include "plugin/param_block.h"

namespace {

// Keeps the handles that resolve, in order; `dropped` receives the positions of those that do not.
std::vector<ULONG> ResolvedHandles(Interface* core, const std::vector<ULONG>& handles, std::vector<bool>* dropped)
{
    std::vector<ULONG> kept;
    for (ULONG handle : handles) {
        const bool resolves = core->GetINodeByHandle(handle) != nullptr;
        if (resolves) kept.push_back(handle);
        if (dropped) dropped->push_back(!resolves);
    }
    return kept;
}

// Removes the instances of dropped slots and renumbers the rest, as removing each dropped slot in turn would. The
// `missing` slots that follow those of `dropped` are all dropped; indices past them count every dropped slot.
void DropInstancesOfSlots(std::vector<InstanceRecord>& instances, const std::vector<bool>& dropped, size_t missing)
{
    // droppedBelow[s] = how many dropped slots lie below slot s, for the slots the file held.
    std::vector<int64_t> droppedBelow(dropped.size() + 1, 0);
    for (size_t s = 0; s < dropped.size(); ++s) droppedBelow[s + 1] = droppedBelow[s] + (dropped[s] ? 1 : 0);
    const auto held = static_cast<int64_t>(dropped.size());
    const int64_t claimed = held + static_cast<int64_t>(missing);
    const auto droppedSlot = [&](int64_t s) {
        return s >= held ? s < claimed : static_cast<bool>(dropped[static_cast<size_t>(s)]);
    };
    instances.erase(std::remove_if(instances.begin(), instances.end(),
                                   [&](const InstanceRecord& record) {
                                       return record.sourceIndex >= 0 && droppedSlot(record.sourceIndex);
                                   }),
                    instances.end());
    for (InstanceRecord& record : instances) {
        if (record.sourceIndex < 0) continue;
        const int64_t s = record.sourceIndex;
        const int64_t below = s < held ? droppedBelow[static_cast<size_t>(s)] : droppedBelow.back() + (claimed - held);
        record.sourceIndex = static_cast<int>(s - below);
    }
}

} // namespace

void MPPostLoadCB::proc(ILoad*)
{
    DebugLog(">>> PostLoadCB::proc obj=%p srcs=%zu surfs=%zu", static_cast<void*>(obj), srcs.size(), surfs.size());
    Interface* core = GetCOREInterface();
    if (!obj || !core) {
        DebugLog(obj ? "    !! no Interface, aborting" : "    !! obj is null, aborting");
        delete this;
        return;
    }
    std::vector<bool> droppedSources;
    obj->sourceHandles = ResolvedHandles(core, srcs, &droppedSources);
    obj->sourceBounds.clear();
    DropInstancesOfSlots(obj->instances, droppedSources, missingSourceSlots);
    obj->surfaceHandles = ResolvedHandles(core, surfs, nullptr);
    DebugLog("    resolved sources=%zu surfaces=%zu instances=%zu", obj->sourceHandles.size(),
             obj->surfaceHandles.size(), obj->instances.size());

    obj->RebuildSpatialGrid();
    if (obj->pblock) {
        Interval valid = FOREVER;
        obj->pblock->GetValue(pb_scaleMin, core->GetTime(), obj->cachedScaleMin, valid);
        valid = FOREVER;
        obj->pblock->GetValue(pb_scaleMax, core->GetTime(), obj->cachedScaleMax, valid);
    }
    painterDlgProc.RefreshSourceList();
    painterDlgProc.RefreshSurfaceList();
    obj->UpdateCountLabel();
    DebugLog("<<< PostLoadCB::proc done");
    delete this;
}
