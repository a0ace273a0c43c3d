#include "verdigo_tool_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "object/post_load_callback.h"
#include "object/scene_chunks.h"
#include "plugin/debug_log.h"

namespace {

using RecordBytes = unsigned char[kInstanceRecordBytes];

void WriteBytes(ISave* isave, const void* data, size_t bytes)
{
    ULONG written = 0;
    isave->Write(data, static_cast<ULONG>(bytes), &written);
}

void SaveHandles(ISave* isave, WORD id, const std::vector<ULONG>& handles)
{
    isave->BeginChunk(id);
    const uint32_t count = static_cast<uint32_t>(handles.size());
    WriteBytes(isave, &count, kCountBytes);
    for (ULONG handle : handles) {
        const uint32_t stored = handle;
        WriteBytes(isave, &stored, kHandleBytes);
    }
    isave->EndChunk();
}

size_t PutPoint(unsigned char* out, const Point3& p)
{
    const float xyz[3] = {p.x, p.y, p.z};
    std::memcpy(out, xyz, sizeof(xyz));
    return sizeof(xyz);
}

Point3 GetPoint(const unsigned char* in)
{
    float xyz[3];
    std::memcpy(xyz, in, sizeof(xyz));
    return Point3(xyz[0], xyz[1], xyz[2]);
}

void EncodeRecord(const InstanceRecord& record, RecordBytes out)
{
    size_t at = 0;
    for (int row = 0; row < 4; ++row) at += PutPoint(out + at, record.tm.GetRow(row));
    std::memcpy(out + at, &record.sourceIndex, sizeof(int32_t));
    at += sizeof(int32_t);
    at += PutPoint(out + at, record.bounds.pmin);
    at += PutPoint(out + at, record.bounds.pmax);
    PutPoint(out + at, record.color);
}

// The box spanning both stored corners, axis by axis: a maximum below the minimum still spans them. A coordinate
// that is not a finite number leaves the whole box empty, as does the empty box that an instance without bounds
// saves: spanning such corners would make a box of the whole world, and taking the other corner's value a flat or
// a point box that draws as nothing. The instance keeps its place and is drawn and sized as one without bounds.
Box3 LoadedBounds(const Point3& first, const Point3& second)
{
    const Box3 empty;
    if (first == empty.pmin && second == empty.pmax) return empty;
    Point3 lo;
    Point3 hi;
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(first[axis]) || !std::isfinite(second[axis])) return empty;
        lo[axis] = std::min(first[axis], second[axis]);
        hi[axis] = std::max(first[axis], second[axis]);
    }
    return Box3(lo, hi);
}

bool FiniteTransform(const Matrix3& tm)
{
    for (int row = 0; row < 4; ++row) {
        const Point3 values = tm.GetRow(row);
        for (int axis = 0; axis < 3; ++axis) {
            if (!std::isfinite(values[axis])) return false;
        }
    }
    return true;
}

InstanceRecord DecodeRecord(const RecordBytes in)
{
    InstanceRecord record;
    size_t at = 0;
    for (int row = 0; row < 4; ++row, at += 12) record.tm.SetRow(row, GetPoint(in + at));
    std::memcpy(&record.sourceIndex, in + at, sizeof(int32_t));
    at += sizeof(int32_t);
    record.bounds = LoadedBounds(GetPoint(in + at), GetPoint(in + at + 12));
    record.color = GetPoint(in + at + 24);
    return record;
}

bool ReadExactly(ILoad* iload, void* buffer, size_t bytes)
{
    ULONG read = 0;
    iload->Read(buffer, static_cast<ULONG>(bytes), &read);
    return read == bytes;
}

// The stored count, logged, or nothing when it exceeds the cap (the chunk is then skipped).
bool ReadCount(ILoad* iload, const char* chunkName, uint32_t& count)
{
    count = 0;
    if (!ReadExactly(iload, &count, kCountBytes)) count = 0;
    DebugLog("    %s count=%u", chunkName, count);
    if (count <= kMaxStoredCount) return true;
    DebugLog("    !! count exceeds cap %u, skipping chunk", kMaxStoredCount);
    return false;
}

// How many entries of `entryBytes` the open chunk can still hold after its count: a stored count is only a claim.
size_t EntriesTheChunkHolds(ILoad* iload, size_t entryBytes)
{
    const ULONGLONG length = iload->CurChunkLength();
    return length > kCountBytes ? static_cast<size_t>((length - kCountBytes) / entryBytes) : 0;
}

void LogShortfall(const char* chunkName, size_t got, uint32_t count)
{
    if (got < count) DebugLog("    !! %s holds %zu of %u entries, the rest is missing", chunkName, got, count);
}

// Reads the handles the chunk holds, and no more: its count is only a claim, and a list sized to it would let a
// small file ask for much memory. `missingSlots`, unless null, receives how many of the claimed slots the chunk does
// not hold. A skipped chunk leaves both as they were.
void LoadHandles(ILoad* iload, const char* chunkName, std::vector<ULONG>& handles, size_t* missingSlots)
{
    uint32_t count = 0;
    if (!ReadCount(iload, chunkName, count)) return;
    const size_t held = std::min<size_t>(count, EntriesTheChunkHolds(iload, kHandleBytes));
    handles.clear();
    handles.reserve(held);
    for (uint32_t stored = 0; handles.size() < held && ReadExactly(iload, &stored, kHandleBytes);) {
        handles.push_back(stored);
    }
    LogShortfall(chunkName, handles.size(), count);
    if (missingSlots) *missingSlots = count - handles.size();
}

void LoadInstances(ILoad* iload, std::vector<InstanceRecord>& instances)
{
    const char* chunkName = "CHUNK_INSTANCES";
    uint32_t count = 0;
    if (!ReadCount(iload, chunkName, count)) return;
    const size_t believable = std::min<size_t>(count, EntriesTheChunkHolds(iload, kInstanceRecordBytes));
    if (instances.capacity() < believable) instances.reserve(believable);
    size_t got = 0;
    size_t notFinite = 0;
    RecordBytes bytes;
    for (; got < count && ReadExactly(iload, bytes, kInstanceRecordBytes); ++got) {
        const InstanceRecord record = DecodeRecord(bytes);
        // A damaged placement would carry its NaN or infinity into the display, the mesh, the particles and the
        // render; the record goes, as one whose source is gone does.
        if (FiniteTransform(record.tm)) {
            instances.push_back(record);
        } else {
            ++notFinite;
        }
    }
    LogShortfall(chunkName, got, count);
    if (notFinite > 0) {
        DebugLog("    !! %s: records dropped for a transform that is not finite: %zu", chunkName, notFinite);
    }
}

// Whether the chunk is the first of its id in this object's data; a later one is logged and skipped. Each list is
// given once: a second instances chunk would double the instances, a second sources chunk would renumber the slots
// that the first chunk's instances name, and which of two was meant is not known, so the first stands.
bool FirstOfItsId(std::vector<WORD>& seen, WORD id, const char* chunkName)
{
    if (std::find(seen.begin(), seen.end(), id) == seen.end()) {
        seen.push_back(id);
        return true;
    }
    DebugLog("    !! %s given again, skipped", chunkName);
    return false;
}

} // namespace

IOResult VerdigoToolObject::Save(ISave* isave)
{
    SaveHandles(isave, CHUNK_SOURCES, sourceHandles);
    SaveHandles(isave, CHUNK_SURFACES, surfaceHandles);
    isave->BeginChunk(CHUNK_INSTANCES);
    const uint32_t count = static_cast<uint32_t>(instances.size());
    WriteBytes(isave, &count, kCountBytes);
    RecordBytes bytes;
    for (const InstanceRecord& record : instances) {
        EncodeRecord(record, bytes);
        WriteBytes(isave, bytes, kInstanceRecordBytes);
    }
    isave->EndChunk();
    return IO_OK;
}

IOResult VerdigoToolObject::Load(ILoad* iload)
{
    DebugLog(">>> Load() this=%p", static_cast<void*>(this));
    auto* callback = new MPPostLoadCB(this);
    instances.clear();
    std::vector<WORD> seen;
    while (iload->OpenChunk() == IO_OK) {
        const WORD id = static_cast<WORD>(iload->CurChunkID() & 0xFFFF);
        switch (id) {
        case CHUNK_SOURCES:
            if (FirstOfItsId(seen, id, "CHUNK_SOURCES")) {
                LoadHandles(iload, "CHUNK_SOURCES", callback->srcs, &callback->missingSourceSlots);
            }
            break;
        // A surface slot holds no instances: a missing one is simply not there.
        case CHUNK_SURFACES:
            if (FirstOfItsId(seen, id, "CHUNK_SURFACES")) LoadHandles(iload, "CHUNK_SURFACES", callback->surfs, nullptr);
            break;
        case CHUNK_INSTANCES:
            if (FirstOfItsId(seen, id, "CHUNK_INSTANCES")) LoadInstances(iload, instances);
            break;
        default: DebugLog("    unknown chunk id=0x%X, skipped", static_cast<unsigned>(id)); break;
        }
        iload->CloseChunk();
    }
    iload->RegisterPostLoadCallback(callback);
    DebugLog("<<< Load() done, instances=%zu srcs=%zu surfs=%zu", instances.size(), callback->srcs.size(),
             callback->surfs.size());
    return IO_OK;
}
