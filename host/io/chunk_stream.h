#pragma once
// The host's chunked file format in memory: each chunk is a 16-bit id, a 32-bit payload length (little-endian)
// and the payload, which is raw bytes or further chunks. The writer and reader are what objects see as ISave and
// ILoad while a scene is saved or loaded.
#include <max.h>
#include <cstdint>
#include <string>
#include <vector>

namespace verdigo::host {

const size_t kChunkHeaderBytes = 6;

class ChunkWriter : public ISave {
public:
    void BeginChunk(WORD id) override;
    void EndChunk() override;
    IOResult Write(const void* buffer, ULONG bytes, ULONG* written) override;

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    std::vector<size_t> openHeaders_;
};

class ChunkReader : public ILoad {
public:
    explicit ChunkReader(std::vector<uint8_t> bytes);
    ~ChunkReader() override;

    IOResult OpenChunk() override;
    WORD CurChunkID() override;
    ULONGLONG CurChunkLength() override;
    IOResult CloseChunk() override;
    IOResult Read(void* buffer, ULONG bytes, ULONG* read) override;
    void RegisterPostLoadCallback(PostLoadCallback* callback) override;

    // The first framing fault met (a header that does not fit in its parent), or empty.
    const std::string& Fault() const { return fault_; }
    // The open chunk's unread payload bytes.
    size_t Remaining() const;
    // Hands the registered callbacks over in the order they are to run (by priority, then registration).
    std::vector<PostLoadCallback*> TakeCallbacks();

private:
    struct OpenChunkInfo {
        WORD id;
        size_t end;
        size_t length;
    };
    size_t LevelEnd() const;

    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
    std::vector<OpenChunkInfo> open_;
    std::vector<PostLoadCallback*> callbacks_;
    std::string fault_;
};

} // namespace verdigo::host
