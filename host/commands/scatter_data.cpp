/*
 * Reads and writes a scatter object's data by running its own Save and Load over in-memory chunk
 * streams. ReadScatterData saves into a writer, reads the bytes back chunk by chunk and decodes
 * the three known chunk ids. WriteScatterData encodes the data into those chunks and hands them to
 * Load, then runs the post-load callbacks. Each payload is a 32-bit count followed by fixed-size
 * fields copied as raw bytes. Put and Take must therefore stay in the same field order.
 */
#include "commands/scatter_data.h"

#include <cstring>

#include "io/chunk_stream.h"

namespace verdigo::host {

namespace {

// Chunk ids the object's Save writes and its Load reads; both directions here must use the same
// ones.
const WORD kSourcesChunk = 0x1001;
const WORD kSurfacesChunk = 0x1002;
const WORD kInstancesChunk = 0x1003;

template <typename T>
void Put(std::vector<uint8_t>& out, const T& value)
{
    // The value's in-memory bytes are appended as they are, so the layout follows T and the host's
    // byte order.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

template <typename T>
T Take(const std::vector<uint8_t>& in, size_t& at)
{
    T value{};
    // A read past the end leaves the value-initialized T but still advances at, so a short payload
    // decodes the missing fields as zeros rather than failing.
    if (at + sizeof(T) <= in.size()) std::memcpy(&value, &in[at], sizeof(T));
    at += sizeof(T);
    return value;
}

std::vector<uint8_t> HandlesPayload(const std::vector<uint32_t>& handles)
{
    std::vector<uint8_t> out;
    Put(out, static_cast<uint32_t>(handles.size()));
    for (uint32_t handle : handles) Put(out, handle);
    return out;
}

std::vector<uint32_t> HandlesOf(const std::vector<uint8_t>& payload)
{
    size_t at = 0;
    // The count read first sizes the vector, then each element is filled in turn.
    std::vector<uint32_t> handles(Take<uint32_t>(payload, at));
    for (uint32_t& handle : handles) handle = Take<uint32_t>(payload, at);
    return handles;
}

std::vector<uint8_t> InstancesPayload(const std::vector<ScatterInstance>& instances)
{
    std::vector<uint8_t> out;
    Put(out, static_cast<uint32_t>(instances.size()));
    for (const ScatterInstance& instance : instances) {
        // Four rows, then source index, bounds and colour; InstancesOf reads them in this same
        // order.
        for (const Point3& row : instance.rows) Put(out, row);
        Put(out, instance.sourceIndex);
        Put(out, instance.boundsMin);
        Put(out, instance.boundsMax);
        Put(out, instance.color);
    }
    return out;
}

std::vector<ScatterInstance> InstancesOf(const std::vector<uint8_t>& payload)
{
    size_t at = 0;
    std::vector<ScatterInstance> instances(Take<uint32_t>(payload, at));
    for (ScatterInstance& instance : instances) {
        for (Point3& row : instance.rows) row = Take<Point3>(payload, at);
        instance.sourceIndex = Take<int32_t>(payload, at);
        instance.boundsMin = Take<Point3>(payload, at);
        instance.boundsMax = Take<Point3>(payload, at);
        instance.color = Take<Point3>(payload, at);
    }
    return instances;
}

} // namespace

ScatterData ReadScatterData(Object& object)
{
    ChunkWriter writer;
    // Save writes into memory; its bytes are then read back as a file load would see them.
    object.Save(&writer);
    ChunkReader reader(writer.TakeBytes());
    ScatterData data;
    while (reader.OpenChunk() == IO_OK) {
        // The whole remaining payload of the chunk is read at once.
        std::vector<uint8_t> payload(reader.Remaining());
        ULONG read = 0;
        reader.Read(payload.data(), static_cast<ULONG>(payload.size()), &read);
        switch (reader.CurChunkID()) {
        case kSourcesChunk: data.sources = HandlesOf(payload); break;
        case kSurfacesChunk: data.surfaces = HandlesOf(payload); break;
        case kInstancesChunk: data.instances = InstancesOf(payload); break;
        // Unknown chunks are skipped; a chunk that is absent leaves its vector empty.
        default: break;
        }
        reader.CloseChunk();
    }
    return data;
}

void WriteScatterData(Object& object, const ScatterData& data)
{
    ChunkWriter writer;
    // The chunks go in the order sources, surfaces, instances.
    const std::pair<WORD, std::vector<uint8_t>> chunks[] = {{kSourcesChunk, HandlesPayload(data.sources)},
                                                            {kSurfacesChunk, HandlesPayload(data.surfaces)},
                                                            {kInstancesChunk, InstancesPayload(data.instances)}};
    for (const auto& [id, payload] : chunks) {
        writer.BeginChunk(id);
        ULONG written = 0;
        writer.Write(payload.data(), static_cast<ULONG>(payload.size()), &written);
        writer.EndChunk();
    }
    ChunkReader reader(writer.TakeBytes());
    object.Load(&reader);
    // The callbacks the object registered during Load run after it, matching the order of a scene
    // load.
    for (PostLoadCallback* callback : reader.TakeCallbacks()) callback->proc(&reader);
}

} // namespace verdigo::host
