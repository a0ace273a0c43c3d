#include "core/host_param_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "io/chunk_stream.h"

namespace {

enum { kSize, kCount };

ParamBlockDesc2 testBlockDesc(0, _M("TestParams"), 0, nullptr, 0,
                              kSize, _M("size"), TYPE_FLOAT, 0, 0, p_default, 1.0, p_end,
                              kCount, _M("count"), TYPE_INT, 0, 0, p_default, 1, p_end,
                              p_end);

struct StoredValue {
    uint32_t id;
    uint32_t type;
    uint32_t bits;
};

// A values chunk of the entries, or of their first `bytes` bytes only.
std::vector<uint8_t> ValuesChunk(const std::vector<StoredValue>& values, size_t bytes = SIZE_MAX)
{
    verdigo::host::ChunkWriter writer;
    writer.BeginChunk(0x0001);
    ULONG written = 0;
    writer.Write(values.data(), static_cast<ULONG>(std::min(bytes, values.size() * sizeof(StoredValue))), &written);
    writer.EndChunk();
    return writer.TakeBytes();
}

uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct BlockValues {
    float size = 0;
    int count = 0;
};

BlockValues ValuesOf(HostParamBlock& block)
{
    BlockValues values;
    Interval valid = FOREVER;
    block.GetValue(kSize, 0, values.size, valid);
    block.GetValue(kCount, 0, values.count, valid);
    return values;
}

// A stored type is whatever a damaged file holds; a number that is no parameter type used to be read as an enum
// value it cannot be (found by fuzz_scene_file). Entries of another kind or of no type at all are ignored.
TEST(HostParamBlock, LoadAppliesOnlyEntriesOfTheParametersKind)
{
    struct Case {
        const char* what;
        StoredValue stored;
        float size;
        int count;
    };
    const Case cases[] = {
        {"a float for the float", {kSize, TYPE_FLOAT, Bits(2.5f)}, 2.5f, 1},
        {"an int for the int", {kCount, TYPE_INT, 7}, 1.0f, 7},
        {"an int for the float", {kSize, TYPE_INT, 7}, 1.0f, 1},
        {"a float for the int", {kCount, TYPE_FLOAT, Bits(2.5f)}, 1.0f, 1},
        {"a bool for the int", {kCount, TYPE_BOOL, 5}, 1.0f, 5},
        {"a type number no parameter has", {kCount, 65536, 9}, 1.0f, 1},
        {"an unknown id", {99, TYPE_FLOAT, Bits(2.5f)}, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostParamBlock block(&testBlockDesc);
        block.SetValue(kSize, 0, 1.0f);
        block.SetValue(kCount, 0, 1);
        verdigo::host::ChunkReader reader(ValuesChunk({c.stored}));
        EXPECT_EQ(block.Load(&reader), IO_OK);
        const BlockValues values = ValuesOf(block);
        EXPECT_EQ(values.size, c.size);
        EXPECT_EQ(values.count, c.count);
    }
}

// The values chunk is a run of whole entries: bytes left over after the last whole one mean a damaged file.
TEST(HostParamBlock, LoadRefusesAValuesChunkThatEndsInsideAnEntry)
{
    const StoredValue entry = {kCount, TYPE_INT, 7};
    for (size_t extra = 0; extra <= sizeof(StoredValue); ++extra) {
        SCOPED_TRACE(testing::Message() << "one entry and " << extra << " bytes");
        HostParamBlock block(&testBlockDesc);
        verdigo::host::ChunkReader reader(ValuesChunk({entry, entry}, sizeof(StoredValue) + extra));
        const bool whole = extra == 0 || extra == sizeof(StoredValue);
        EXPECT_EQ(block.Load(&reader), whole ? IO_OK : IO_ERROR);
    }
}

// Values are kept by parameter, never appended: a values chunk given again goes on from the first, as the later of
// two entries for one parameter in one chunk does, and what it leaves out keeps the first chunk's value.
TEST(HostParamBlock, AValuesChunkGivenAgainGoesOnFromTheFirst)
{
    std::vector<uint8_t> bytes = ValuesChunk({{kSize, TYPE_FLOAT, Bits(2.5f)}, {kCount, TYPE_INT, 7}});
    const std::vector<uint8_t> again = ValuesChunk({{kCount, TYPE_INT, 9}});
    bytes.insert(bytes.end(), again.begin(), again.end());
    HostParamBlock block(&testBlockDesc);
    verdigo::host::ChunkReader reader(bytes);
    EXPECT_EQ(block.Load(&reader), IO_OK);
    const BlockValues values = ValuesOf(block);
    EXPECT_EQ(values.size, 2.5f);
    EXPECT_EQ(values.count, 9);
}

} // namespace
