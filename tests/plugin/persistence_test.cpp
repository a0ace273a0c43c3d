/*
 * Checks how the scatter object saves and loads its three chunks: sources and surfaces as a 32-bit
 * count followed by 32-bit handles, and instances as a count followed by 88-byte records. Helpers
 * frame hand-made payloads with ChunkWriter and split saved bytes back with ChunkReader, so tests
 * can compare exact bytes and feed Load streams that are odd, damaged or oversized. The
 * Persistence fixture loads into a new object on its own node and either runs the reader's
 * post-load callbacks, which resolve source handles and renumber or drop instances, or skips them
 * to see Load's result alone. Log lines written since a mark show each step Load took.
 */
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "host/crafted_scene.h"
#include "io/chunk_stream.h"
#include "io/scene_file.h"
#include "object/post_load_callback.h"
#include "object/scene_chunks.h"
#include "plugin/class_desc.h"
#include "plugin/param_block.h"
#include "scene/object_classes.h"
#include "store_fixture.h"

namespace verdigo::test {
namespace {

using host::ChunkReader;
using host::ChunkWriter;
using Bytes = std::vector<uint8_t>;

// One top-level chunk: its 16-bit id and its raw payload.
struct Chunk {
    WORD id;
    Bytes payload;
};

// Copies the bytes in memory order, so multi-byte values keep the machine's byte order.
void Append(Bytes& out, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Each value becomes four bytes; for example, {2, 7} gives eight bytes.
Bytes U32s(std::initializer_list<uint32_t> values)
{
    Bytes out;
    for (uint32_t v : values) Append(out, &v, sizeof v);
    return out;
}

// Wraps each payload in its own chunk, in the given order; an empty payload makes an empty chunk.
Bytes Framed(const std::vector<Chunk>& chunks)
{
    ChunkWriter writer;
    for (const Chunk& chunk : chunks) {
        writer.BeginChunk(chunk.id);
        ULONG written = 0;
        writer.Write(chunk.payload.data(), static_cast<ULONG>(chunk.payload.size()), &written);
        writer.EndChunk();
    }
    return writer.TakeBytes();
}

// Reads top-level chunks until OpenChunk stops returning IO_OK, sizing each payload by what
// remains in the chunk.
std::vector<Chunk> Unframed(const Bytes& bytes)
{
    ChunkReader reader(bytes);
    std::vector<Chunk> chunks;
    while (reader.OpenChunk() == IO_OK) {
        Chunk chunk{reader.CurChunkID(), Bytes(reader.Remaining())};
        ULONG read = 0;
        reader.Read(chunk.payload.data(), static_cast<ULONG>(chunk.payload.size()), &read);
        chunks.push_back(chunk);
        reader.CloseChunk();
    }
    return chunks;
}

// 48 bytes for the four transform rows, 4 for the source index, then 12 each for the two bound
// corners and the color: 88 bytes in all, matching what Save writes.
Bytes RecordBytes(const InstanceRecord& record)
{
    Bytes out;
    for (int row = 0; row < 4; ++row) Append(out, &record.tm[row], 12);
    Append(out, &record.sourceIndex, 4);
    Append(out, &record.bounds.pmin, 12);
    Append(out, &record.bounds.pmax, 12);
    Append(out, &record.color, 12);
    return out;
}

// The count is written apart from the records, so a test can claim more or fewer than it gives.
// cutTo cuts the whole payload, count included, to that many bytes.
Bytes InstancesPayload(uint32_t count, const std::vector<InstanceRecord>& records, size_t cutTo = SIZE_MAX)
{
    Bytes out = U32s({count});
    for (const InstanceRecord& record : records) {
        const Bytes one = RecordBytes(record);
        out.insert(out.end(), one.begin(), one.end());
    }
    if (out.size() > cutTo) out.resize(cutTo);
    return out;
}

// Every field depends on k, so records can be told apart; row 0's x, 1 + k, is what later tests
// use to see which records survived.
InstanceRecord Distinct(int k, int sourceIndex)
{
    InstanceRecord record;
    const float f = static_cast<float>(k);
    record.tm = Matrix3(Point3(1 + f, 2, 3), Point3(4, 5 + f, 6), Point3(7, 8, 9 + f), Point3(10 * f, -20, 30.5f));
    record.sourceIndex = sourceIndex;
    record.bounds = Box3(Point3(-1 - f, -2, -3), Point3(1, 2 + f, 3));
    record.color = Point3(0.25f, 0.5f, f / 10.0f);
    return record;
}

class Persistence : public StoreTest {
protected:
    Bytes SaveOf(VerdigoToolObject* saved)
    {
        ChunkWriter writer;
        // Save must report IO_OK; the bytes are returned either way.
        EXPECT_EQ(saved->Save(&writer), IO_OK);
        return writer.TakeBytes();
    }

    // Loads into a fresh object made for loading, then runs the post-load callbacks as the host does.
    VerdigoToolObject* LoadFrom(const Bytes& bytes)
    {
        VerdigoToolObject* loaded = CreateObject(true);
        AddNode(L"Loaded", loaded);
        ChunkReader reader(bytes);
        EXPECT_EQ(loaded->Load(&reader), IO_OK);
        // The callbacks run only after Load returns, in the order the reader collected them.
        for (PostLoadCallback* callback : reader.TakeCallbacks()) callback->proc(&reader);
        return loaded;
    }

    // Loads without the post-load step, which would drop instances whose source slot does not exist.
    VerdigoToolObject* LoadRaw(const Bytes& bytes)
    {
        VerdigoToolObject* raw = CreateObject(true);
        AddNode(L"Raw", raw);
        ChunkReader reader(bytes);
        // Load's result is not checked, and instances keep the source index they were stored with.
        raw->Load(&reader);
        return raw;
    }

    static void ExpectSameRecord(const InstanceRecord& a, const InstanceRecord& b)
    {
        for (int row = 0; row < 4; ++row) EXPECT_EQ(a.tm.GetRow(row), b.tm.GetRow(row)) << "row " << row;
        EXPECT_EQ(a.sourceIndex, b.sourceIndex);
        EXPECT_EQ(a.bounds.pmin, b.bounds.pmin);
        EXPECT_EQ(a.bounds.pmax, b.bounds.pmax);
        EXPECT_EQ(a.color, b.color);
    }

    static bool Logged(const std::vector<std::string>& lines, const std::string& wanted)
    {
        // Matches a whole line exactly, not a part of one.
        return std::find(lines.begin(), lines.end(), wanted) != lines.end();
    }
};

TEST_F(Persistence, EmptyObjectSavesThreeZeroCounts)
{
    // Even an empty object writes three chunks in a fixed order, each holding only a zero count.
    const std::vector<Chunk> chunks = Unframed(SaveOf(object));
    ASSERT_EQ(chunks.size(), 3u);
    const WORD ids[] = {CHUNK_SOURCES, CHUNK_SURFACES, CHUNK_INSTANCES};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(chunks[k].id, ids[k]);
        EXPECT_EQ(chunks[k].payload, U32s({0}));
    }
}

TEST_F(Persistence, SavesHandlesAndRecordsAtTheirOffsets)
{
    // Save writes handles and source indices unchecked: 0xFFFFFFFF and -3 go out as they are.
    object->sourceHandles = {7, 0xFFFFFFFF};
    object->surfaceHandles = {42};
    object->instances = {Distinct(1, 0), Distinct(2, -3)};
    const std::vector<Chunk> chunks = Unframed(SaveOf(object));
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].payload, U32s({2, 7, 0xFFFFFFFF}));
    EXPECT_EQ(chunks[1].payload, U32s({1, 42}));
    // 4 bytes of count plus two 88-byte records.
    ASSERT_EQ(chunks[2].payload.size(), 180u);
    EXPECT_EQ(chunks[2].payload, InstancesPayload(2, object->instances));
    int32_t storedIndex = 0;
    // Offset 4 + 88 + 48 skips the count, the first record and the second record's transform,
    // landing on its source index.
    std::memcpy(&storedIndex, &chunks[2].payload[4 + 88 + 48], 4);
    EXPECT_EQ(storedIndex, -3);
}

TEST_F(Persistence, RoundTripKeepsEveryField)
{
    AddSource(L"A");
    AddSource(L"B");
    object->surfaceHandles = {AddNode(L"Ground", new HostMeshObject(host::MakePlaneMesh(10, 10, 1, 1)))->GetHandle()};
    object->instances = {Distinct(1, 0), Distinct(2, 1), Distinct(3, 0)};
    object->pblock->SetValue(pb_scaleMin, 0, 55.0f);
    object->pblock->SetValue(pb_scaleMax, 0, 65.0f);
    const Bytes saved = SaveOf(object);

    VerdigoToolObject* loaded = CreateObject(true);
    AddNode(L"Loaded", loaded);
    // The parameter block is not among the three chunks, so the loaded object gets the same values
    // by hand before its cached scales are checked.
    loaded->pblock->SetValue(pb_scaleMin, 0, 55.0f);
    loaded->pblock->SetValue(pb_scaleMax, 0, 65.0f);
    ChunkReader reader(saved);
    loaded->Load(&reader);
    for (PostLoadCallback* callback : reader.TakeCallbacks()) callback->proc(&reader);

    EXPECT_EQ(loaded->sourceHandles, object->sourceHandles);
    EXPECT_EQ(loaded->surfaceHandles, object->surfaceHandles);
    ASSERT_EQ(loaded->instances.size(), 3u);
    for (size_t k = 0; k < 3; ++k) ExpectSameRecord(loaded->instances[k], object->instances[k]);
    // Loading rebuilds the grid with one position per instance.
    EXPECT_EQ(loaded->grid.positions.size(), 3u);
    EXPECT_FLOAT_EQ(loaded->cachedScaleMin, 55.0f);
    EXPECT_FLOAT_EQ(loaded->cachedScaleMax, 65.0f);
    // Saving the loaded object must reproduce the original bytes exactly.
    EXPECT_EQ(SaveOf(loaded), saved);
}

TEST_F(Persistence, LoadLogsItsStepsAndRegistersOneCallback)
{
    const long mark = LogSize();
    VerdigoToolObject* loaded = LoadFrom(Framed({{CHUNK_SOURCES, U32s({0})},
                                                 {CHUNK_SURFACES, U32s({0})},
                                                 {CHUNK_INSTANCES, InstancesPayload(1, {Distinct(1, 0)})}}));
    const std::vector<std::string> lines = LogLinesSince(mark);
    char opening[64];
    // The opening line carries the object's address, printed with %p.
    std::snprintf(opening, sizeof opening, ">>> Load() this=%p", static_cast<void*>(loaded));
    EXPECT_TRUE(Logged(lines, opening));
    for (const char* line : {"    CHUNK_SOURCES count=0", "    CHUNK_SURFACES count=0", "    CHUNK_INSTANCES count=1",
                             "<<< Load() done, instances=1 srcs=0 surfs=0",
                             "    resolved sources=0 surfaces=0 instances=1", "<<< PostLoadCB::proc done"}) {
        EXPECT_TRUE(Logged(lines, line)) << line;
    }
    // No drop-count line is written when nothing was dropped.
    EXPECT_FALSE(Logged(lines, "    !! CHUNK_INSTANCES: records dropped for a transform that is not finite: 0"));
}

// Expected counts and log lines for one crafted chunk list.
struct LoadCase {
    const char* name;
    std::vector<Chunk> chunks;
    size_t sources;
    size_t instances;
    std::vector<std::string> logLines;
};

TEST_F(Persistence, LoadsOddAndHostileChunksSafely)
{
    const InstanceRecord one = Distinct(1, 0);
    InstanceRecord notFinite = Distinct(2, 0);
    // Row 3 is the translation; its y is made infinite.
    notFinite.tm.SetRow(3, Point3(0, std::numeric_limits<float>::infinity(), 0));
    // Worked numbers: the cut case keeps 4 + 2*88 + 50 bytes, so two whole records plus 50 bytes
    // of a third, and the third is dropped. A count at the cap reads only the two records present.
    // A 2-byte sources payload cannot hold a 4-byte count. The surface count at the cap keeps its
    // one handle. A second sources chunk over the cap leaves the first list of one.
    const std::vector<LoadCase> cases = {
        // Each list counts once, the first given: the instances do not double, nor do their slots move.
        {"a second sources chunk is skipped",
         {{CHUNK_SOURCES, U32s({1, 1})}, {CHUNK_SOURCES, U32s({0})}},
         1, 0, {"    !! CHUNK_SOURCES given again, skipped"}},
        {"a second surfaces chunk is skipped",
         {{CHUNK_SURFACES, U32s({1, 7})}, {CHUNK_SURFACES, U32s({2, 7, 8})}},
         0, 0, {"    !! CHUNK_SURFACES given again, skipped", "<<< Load() done, instances=0 srcs=0 surfs=1"}},
        {"a second instances chunk is skipped",
         {{CHUNK_INSTANCES, InstancesPayload(1, {one})}, {CHUNK_INSTANCES, InstancesPayload(2, {one, one})}},
         0, 1, {"    !! CHUNK_INSTANCES given again, skipped"}},
        {"unknown chunk is skipped",
         {{0x2000, U32s({5, 5})}, {CHUNK_INSTANCES, InstancesPayload(1, {one})}},
         0, 1, {"    unknown chunk id=0x2000, skipped"}},
        {"only the low 16 bits name the chunk", {{0xFFFF, {}}}, 0, 0, {"    unknown chunk id=0xFFFF, skipped"}},
        {"count over the cap skips the chunk",
         {{CHUNK_INSTANCES, InstancesPayload(kMaxStoredCount + 1, {one})}},
         0, 0, {"    CHUNK_INSTANCES count=10000001", "    !! count exceeds cap 10000000, skipping chunk"}},
        {"count at the cap is believed as far as the chunk goes",
         {{CHUNK_INSTANCES, InstancesPayload(kMaxStoredCount, {one, one})}},
         0, 2, {"    !! CHUNK_INSTANCES holds 2 of 10000000 entries, the rest is missing"}},
        {"a cut record is dropped",
         {{CHUNK_INSTANCES, InstancesPayload(3, {one, one, one}, 4 + 2 * 88 + 50)}},
         0, 2, {"    !! CHUNK_INSTANCES holds 2 of 3 entries, the rest is missing"}},
        // A claim holds no memory: each list is as long as what its chunk holds.
        {"a huge handle count reads what is there",
         {{CHUNK_SOURCES, U32s({9999999, 1, 1})}},
         2, 0, {"    !! CHUNK_SOURCES holds 2 of 9999999 entries, the rest is missing",
                "<<< Load() done, instances=0 srcs=2 surfs=0"}},
        {"a surface count at the cap reads what is there",
         {{CHUNK_SURFACES, U32s({kMaxStoredCount, 7})}},
         0, 0, {"    !! CHUNK_SURFACES holds 1 of 10000000 entries, the rest is missing",
                "<<< Load() done, instances=0 srcs=0 surfs=1"}},
        {"a sources chunk over the cap keeps the list before it",
         {{CHUNK_SOURCES, U32s({1, 1})}, {CHUNK_SOURCES, U32s({kMaxStoredCount + 1, 1})}},
         1, 0, {"<<< Load() done, instances=0 srcs=1 surfs=0"}},
        {"an unreadable count is zero", {{CHUNK_SOURCES, {1, 2}}}, 0, 0, {"    CHUNK_SOURCES count=0"}},
        {"no chunks at all", {}, 0, 0, {"<<< Load() done, instances=0 srcs=0 surfs=0"}},
        {"one record whose transform is not finite is dropped",
         {{CHUNK_INSTANCES, InstancesPayload(2, {one, notFinite})}},
         0, 1, {"    !! CHUNK_INSTANCES: records dropped for a transform that is not finite: 1"}},
    };
    AddSource(L"S");
    // The one real source's handle, written into the sources chunks below so they resolve.
    const ULONG sourceHandle = object->sourceHandles[0];
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Chunk> chunks = c.chunks;
        // Handles written as 1 in the table stand for the one source node.
        for (Chunk& chunk : chunks) {
            // Only sources chunks with at least one handle after the count are rewritten; the
            // count at offset 0 stays.
            if (chunk.id != CHUNK_SOURCES || chunk.payload.size() < 8) continue;
            // Every 4-byte handle from offset 4 onward becomes the real source's handle.
            for (size_t at = 4; at + 4 <= chunk.payload.size(); at += 4) std::memcpy(&chunk.payload[at], &sourceHandle, 4);
        }
        const long mark = LogSize();
        VerdigoToolObject* loaded = CreateObject(true);
        AddNode(L"Loaded", loaded);
        ChunkReader reader(Framed(chunks));
        // Load's result is not checked; each case is judged by its instance count and log lines.
        loaded->Load(&reader);
        const std::vector<std::string> lines = LogLinesSince(mark);
        EXPECT_EQ(loaded->instances.size(), c.instances);
        for (const std::string& line : c.logLines) EXPECT_TRUE(Logged(lines, line)) << line;
        for (PostLoadCallback* callback : reader.TakeCallbacks()) {
            // The lists take room for what their chunks hold (three handles at most here), never for a claim.
            const auto* fixUp = dynamic_cast<MPPostLoadCB*>(callback);
            ASSERT_NE(fixUp, nullptr);
            // These cases hold at most three handles in all, so a large claimed count must not
            // have reserved room.
            EXPECT_LE(fixUp->srcs.capacity() + fixUp->surfs.capacity(), 3u);
            callback->proc(&reader);
        }
        // The source count is checked after the callbacks have run.
        EXPECT_EQ(loaded->sourceHandles.size(), c.sources);
    }
}

// In a whole scene, the host refuses the object's parameter block or data given twice before the object reads the
// second: loading a block twice would leave the first's values wherever the second is silent, and a second data
// chunk would register a second post-load callback on the one object.
TEST_F(Persistence, ASceneGivingTheObjectsBlockOrDataTwiceIsRefused)
{
    AddSource(L"S");
    object->instances.push_back(InstanceAt(Point3(1, 2, 3)));
    // A scene file is saved and read back whole, so each case can duplicate one chunk in otherwise
    // good bytes.
    const std::string path = DriveC() + "/given_twice.scene";
    host::SaveSceneFile(core, path);
    std::vector<uint8_t> good;
    {
        std::ifstream file(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    using C = CraftedScene;
    const struct {
        WORD chunk;
        const char* reason;
    } cases[] = {
        {C::kReference0, "an object gives its parameter block twice"},
        {C::kObjectData, "an object gives its data twice"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.reason);
        // GivenTwice duplicates the chunk at the path node, object, then the case's chunk.
        const std::vector<uint8_t> bytes = GivenTwice(good, {C::kNode, C::kObject, row.chunk});
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Loading must throw a SceneFileError whose message is the case's reason.
        try {
            host::LoadScene(core, path, host::SceneObjectFactory(&mpainterClassDesc));
            ADD_FAILURE() << "loaded";
        } catch (const host::SceneFileError& error) {
            EXPECT_STREQ(error.what(), row.reason);
        }
        // After the refused load, the fixture's node is still the one found under its name.
        EXPECT_EQ(core.FindNode(L"Verdigo001"), node);
    }
}

TEST_F(Persistence, CornersAreLoadedAsTheBoxSpanningBoth)
{
    InstanceRecord swapped = Distinct(1, 0);
    swapped.bounds.pmin = Point3(4, 5, 6);
    // Corners are swapped on x and z. Loading takes the minimum and maximum per axis, giving (-1,
    // 5, 2) and (4, 9, 6).
    swapped.bounds.pmax = Point3(-1, 9, 2);
    VerdigoToolObject* raw = LoadRaw(Framed({{CHUNK_INSTANCES, InstancesPayload(1, {swapped})}}));
    ASSERT_EQ(raw->instances.size(), 1u);
    EXPECT_EQ(raw->instances[0].bounds.pmin, Point3(-1, 5, 2));
    EXPECT_EQ(raw->instances[0].bounds.pmax, Point3(4, 9, 6));
}

// An empty box used to come back from save and load as a box of the whole world (found by fuzz_object_load).
TEST_F(Persistence, BoundsWithoutExtentLoadEmptyAndSaveAgainUnchanged)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A default Box3, whose corners are saved as they are and must load back as the same empty
    // box.
    const Box3 empty;
    struct Case {
        const char* what;
        Point3 storedMin, storedMax;
        Box3 loaded;
    };
    const Case cases[] = {
        {"the empty box as saved", empty.pmin, empty.pmax, empty},
        // Any coordinate that is not finite leaves the whole box empty, not a flat or point box.
        {"no number on one axis", Point3(0, nan, 0), Point3(1, nan, 1), empty},
        {"NaN in the first corner only", Point3(nan, 0, 0), Point3(2, 1, 1), empty},
        {"NaN in the second corner's last axis", Point3(0, 0, 0), Point3(2, 1, nan), empty},
        {"infinities in both corners", Point3(-inf, 0, 0), Point3(2, 1, inf), empty},
        {"-inf in the second corner", Point3(0, 0, 0), Point3(2, -inf, 1), empty},
        {"infinities only on one axis", Point3(0, inf, 0), Point3(1, -inf, 1), empty},
        {"every coordinate infinite", Point3(inf, inf, inf), Point3(inf, inf, inf), empty},
        {"finite corners at the float's ends", Point3(-FLT_MAX, 0, 0), Point3(FLT_MAX, 1, 1),
         Box3(Point3(-FLT_MAX, 0, 0), Point3(FLT_MAX, 1, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstanceRecord stored = Distinct(1, 0);
        stored.bounds = Box3(c.storedMin, c.storedMax);
        // Loaded raw so the bounds come straight from Load.
        VerdigoToolObject* first = LoadRaw(Framed({{CHUNK_INSTANCES, InstancesPayload(1, {stored})}}));
        ASSERT_EQ(first->instances.size(), 1u);
        EXPECT_EQ(first->instances[0].bounds.pmin, c.loaded.pmin);
        EXPECT_EQ(first->instances[0].bounds.pmax, c.loaded.pmax);
        const Bytes saved = SaveOf(first);
        // Save, load and save again must give the same bytes, so an empty box stays empty.
        EXPECT_EQ(SaveOf(LoadRaw(saved)), saved);
    }
}

// A damaged file's NaN or infinity in a transform would reach the display, the mesh, the particles and the render.
TEST_F(Persistence, RecordsWithATransformNotFiniteAreDroppedAndTheRestKeepTheirOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        int row, axis;
        float value;
    } damages[] = {{0, 0, nan}, {1, 2, inf}, {2, 1, -inf}, {3, 0, inf}, {3, 2, nan}};
    std::vector<InstanceRecord> stored;
    std::vector<float> keptFirstRows;
    for (int k = 0; k < 5; ++k) {
        // Good records alternate source indices 0 and 1, and a damaged copy follows each.
        stored.push_back(Distinct(k, k % 2));
        keptFirstRows.push_back(stored.back().tm.GetRow(0).x);
        InstanceRecord damaged = Distinct(10 + k, 0);
        Point3 row = damaged.tm.GetRow(damages[k].row);
        row[damages[k].axis] = damages[k].value;
        damaged.tm.SetRow(damages[k].row, row);
        stored.push_back(damaged);
    }
    // A translation at plus and minus the largest float is still finite, so this record is kept.
    InstanceRecord far = Distinct(20, 1);
    far.tm.SetRow(3, Point3(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0));
    stored.push_back(far);
    keptFirstRows.push_back(far.tm.GetRow(0).x);

    const long mark = LogSize();
    // Eleven records are claimed and given: five good, five damaged, and the far one.
    VerdigoToolObject* loaded = LoadFrom(Framed({{CHUNK_INSTANCES, InstancesPayload(11, stored)}}));
    const std::vector<std::string> lines = LogLinesSince(mark);
    EXPECT_TRUE(Logged(lines, "    !! CHUNK_INSTANCES: records dropped for a transform that is not finite: 5"));
    EXPECT_TRUE(Logged(lines, "<<< Load() done, instances=6 srcs=0 surfs=0"));
    std::vector<float> firstRows;
    std::vector<int> indices;
    for (const InstanceRecord& record : loaded->instances) {
        firstRows.push_back(record.tm.GetRow(0).x);
        indices.push_back(record.sourceIndex);
    }
    EXPECT_EQ(firstRows, keptFirstRows);
    // The six kept records keep their order and source indices: 0, 1, 0, 1, 0 from k % 2, then the
    // far one's 1.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(loaded->grid.positions.size(), 6u);
}

TEST_F(Persistence, MissingSourceIsDroppedWithItsInstancesAndLaterSlotsRenumbered)
{
    HostNode* a = AddSource(L"A");
    HostNode* b = AddSource(L"B");
    HostNode* c = AddSource(L"C");
    object->instances = {Distinct(0, 0), Distinct(1, 1), Distinct(2, 2), Distinct(3, 1), Distinct(4, 0), Distinct(5, 7),
                         Distinct(6, -1)};
    const Bytes saved = SaveOf(object);
    // B is deleted after saving, so its handle no longer resolves when the bytes are loaded.
    core.DeleteNode(b);

    VerdigoToolObject* loaded = LoadFrom(saved);
    EXPECT_EQ(loaded->sourceHandles, (std::vector<ULONG>{a->GetHandle(), c->GetHandle()}));
    std::vector<int> indices;
    std::vector<float> firstRows;
    for (const InstanceRecord& record : loaded->instances) {
        indices.push_back(record.sourceIndex);
        firstRows.push_back(record.tm.GetRow(0).x);
    }
    // Slot 1 goes with its instances; slot 2 becomes 1; out-of-range indices shift like any later slot.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 0, 6, -1}));
    EXPECT_EQ(firstRows, (std::vector<float>{1, 3, 5, 6, 7}));
    EXPECT_EQ(loaded->grid.positions.size(), loaded->instances.size());
}

// A sources chunk cut short still counts the slots it claims: the slots without a handle resolve to nothing, so
// their instances go as a deleted source's would instead of keeping an index past the end of the list.
TEST_F(Persistence, SlotsMissingFromAShortSourcesChunkLoseTheirInstances)
{
    HostNode* a = AddSource(L"A");
    const std::vector<InstanceRecord> stored = {Distinct(0, 0), Distinct(1, 1), Distinct(2, 2), Distinct(3, 0),
                                                Distinct(4, 3), Distinct(5, 4)};
    // Three slots are claimed but only one handle is given, so slots 1 and 2 have nothing to
    // resolve to.
    VerdigoToolObject* loaded = LoadFrom(Framed({{CHUNK_SOURCES, U32s({3, a->GetHandle()})},
                                                 {CHUNK_INSTANCES, InstancesPayload(6, stored)}}));
    EXPECT_EQ(loaded->sourceHandles, std::vector<ULONG>{a->GetHandle()});
    std::vector<int> indices;
    std::vector<float> firstRows;
    for (const InstanceRecord& record : loaded->instances) {
        indices.push_back(record.sourceIndex);
        firstRows.push_back(record.tm.GetRow(0).x);
    }
    // Indices past the claimed slots shift by the two missing ones, as past a deleted source's.
    EXPECT_EQ(indices, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(firstRows, (std::vector<float>{1, 4, 5, 6}));
}

TEST_F(Persistence, PostLoadWithoutObjectOnlyLogs)
{
    const long mark = LogSize();
    (new MPPostLoadCB(nullptr))->proc(nullptr);
    const std::vector<std::string> lines = LogLinesSince(mark);
    ASSERT_EQ(lines.size(), 2u);
    char opening[64];
    // The opening line prints the null object with %p and zero handle counts.
    std::snprintf(opening, sizeof opening, ">>> PostLoadCB::proc obj=%p srcs=0 surfs=0", static_cast<void*>(nullptr));
    EXPECT_EQ(lines[0], opening);
    EXPECT_EQ(lines[1], "    !! obj is null, aborting");
}

} // namespace
} // namespace verdigo::test
