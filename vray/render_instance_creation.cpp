#include "mp_render_instance.h"
#include "plugin/debug_log.h"

namespace {

// product = a x b for host-layout matrices with points as row vectors, translation rows included.
RowMatrix Multiply(const RowMatrix& a, const RowMatrix& b)
{
    return ToRowMatrix(ToMatrix3(a) * ToMatrix3(b));
}

} // namespace

void MPRenderInstance::createInstances(TimeValue t, VUtils::VRayCore* core)
{
    parentTM.resizeThreadTables(core);
    parentTM.hasInstanceTable.clear();
    if (core) core->addInterface(&parentTM, 0);
    VUtils::PluginInterface* instancerContext = core ? core->newInterface(VUtils::EXT_INSTANCER_CONTEXT) : nullptr;

    createdInstances.clear();
    createdInstances.reserve(instanceRecords.size());
    const int sourceCount = static_cast<int>(sourceRecords.size());
    int withoutEntry = 0;
    for (size_t i = 0; i < instanceRecords.size(); ++i) {
        const InstanceRecord& painted = instanceRecords[i];
        const int s = painted.sourceIndex;
        if (s < 0 || s >= sourceCount) continue;
        SourceRenderRecord& source = sourceRecords[static_cast<size_t>(s)];
        if (!source.renderObject || !source.node) continue;

        updateSourceTransform(source, t);
        InstanceRenderRecord record;
        record.tm = Multiply(Multiply(source.extraTM, source.stretchTM), ToRowMatrix(painted.tm));
        record.material = source.node->GetMtl();
        record.instanceIndex = static_cast<int>(i);
        record.sourceIndex = s;
        record.instanceTag = -1;
        record.timeStart = t;
        record.timeEnd = t;

        // Created without its entries, the instance would render at the identity with no material.
        if (!parentTM.setThreadEntries(&record, source.firstInstance)) {
            ++withoutEntry;
            continue;
        }
        const int sourceRenderID = source.node->GetRenderID();
        VUtils::VRenderInstance* ri =
            source.renderObject->newRenderInstance(source.node, core, sourceRenderID, instancerContext);
        if (ri) {
            if (!source.firstInstance) source.firstInstance = ri;
            ri->instanceTag = record.instanceTag;
            // The created instance may read its entries again while it begins, so they stay set until here.
            ri->renderBegin(t, core);
            ri->frameBegin(t, core);
            ri->setInstanceID(static_cast<int>(i));
            record.renderInstance = ri;
            createdInstances.push_back(record);
        }
        // The entry designates a record about to go out of scope; no query may reach it after this.
        parentTM.setThreadEntries(nullptr, nullptr);
    }
    if (core) core->removeInterface(&parentTM);
    if (withoutEntry > 0) {
        DebugLog("VerdigoTool: %d instances skipped at t=%d: the render thread has no parent-transform entry",
                 withoutEntry, static_cast<int>(t));
    }
}

void MPRenderInstance::deleteInstances(VUtils::VRayCore* core)
{
    DeleteInstancesCb deleter(createdInstances, core);
    for (int i = 0; i < static_cast<int>(createdInstances.size()); ++i) deleter.process(i);
    createdInstances.clear();
}

void DeleteInstancesCb::process(int i)
{
    InstanceRenderRecord& record = records_[static_cast<size_t>(i)];
    VUtils::VRenderInstance* ri = record.renderInstance;
    if (!ri) return;
    ri->frameEnd(vray_);
    ri->renderEnd(vray_);
    if (ri->renderObject) ri->renderObject->deleteRenderInstance(ri);
    record.renderInstance = nullptr;
}
