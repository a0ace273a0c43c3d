#include "object/post_load_callback.h"

#include <algorithm>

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

// Removes the instances of dropped slots and renumbers the rest, as removing each dropped slot in turn would.
void DropInstancesOfSlots(std::vector<InstanceRecord>& instances, const std::vector<bool>& dropped)
{
    // droppedBelow[s] = how many dropped slots lie below slot s; indices past the list count them all.
    std::vector<int> droppedBelow(dropped.size() + 1, 0);
    for (size_t s = 0; s < dropped.size(); ++s) droppedBelow[s + 1] = droppedBelow[s] + (dropped[s] ? 1 : 0);
    const auto slotCount = static_cast<int>(dropped.size());
    instances.erase(std::remove_if(instances.begin(), instances.end(),
                                   [&](const InstanceRecord& record) {
                                       return record.sourceIndex >= 0 && record.sourceIndex < slotCount &&
                                              dropped[static_cast<size_t>(record.sourceIndex)];
                                   }),
                    instances.end());
    for (InstanceRecord& record : instances) {
        if (record.sourceIndex < 0) continue;
        record.sourceIndex -= droppedBelow[static_cast<size_t>(std::min(record.sourceIndex, slotCount))];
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
    DropInstancesOfSlots(obj->instances, droppedSources);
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
