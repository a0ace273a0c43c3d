/*
 * Implements the chunk format in memory. ChunkWriter appends to one byte vector and stacks the
 * offsets of headers still open, so EndChunk can fill in each length once the payload is known.
 * ChunkReader walks the bytes with one position and a stack of open chunks whose ends bound every
 * open and read, and keeps post-load callbacks until TakeCallbacks hands them over in run order.
 */
#include "io/chunk_stream.h"

#include <algorithm>
#include <cstring>

namespace verdigo::host {

namespace {

void PutLittleEndian(uint8_t* out, uint64_t value, size_t bytes)
{
    for (size_t k = 0; k < bytes; ++k) out[k] = static_cast<uint8_t>(value >> (8 * k));
}

uint64_t GetLittleEndian(const uint8_t* in, size_t bytes)
{
    uint64_t value = 0;
    for (size_t k = 0; k < bytes; ++k) value |= static_cast<uint64_t>(in[k]) << (8 * k);
    return value;
}

const size_t kIdBytes = 2;
const size_t kLengthBytes = 4;

} // namespace

void ChunkWriter::BeginChunk(WORD id)
{
    openHeaders_.push_back(bytes_.size());
    // The length is not known yet: the header's 6 bytes are reserved now and the id written;
    // EndChunk writes the length.
    bytes_.resize(bytes_.size() + kChunkHeaderBytes);
    PutLittleEndian(&bytes_[openHeaders_.back()], id, kIdBytes);
}

void ChunkWriter::EndChunk()
{
    if (openHeaders_.empty()) return;
    const size_t header = openHeaders_.back();
    openHeaders_.pop_back();
    // Begun on an empty buffer with 12 bytes written, the header sits at 0 and the length is 18 -
    // 0 - 6 = 12.
    PutLittleEndian(&bytes_[header + kIdBytes], bytes_.size() - header - kChunkHeaderBytes, kLengthBytes);
}

IOResult ChunkWriter::Write(const void* buffer, ULONG bytes, ULONG* written)
{
    if (written) *written = 0;
    // A write outside every chunk is refused, so no bytes can fall outside the framing.
    if (openHeaders_.empty()) return IO_ERROR;
    const auto* data = static_cast<const uint8_t*>(buffer);
    bytes_.insert(bytes_.end(), data, data + bytes);
    if (written) *written = bytes;
    return IO_OK;
}

ChunkReader::ChunkReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

ChunkReader::~ChunkReader()
{
    // Only callbacks not yet handed over by TakeCallbacks are deleted here.
    for (PostLoadCallback* callback : callbacks_) delete callback;
}

size_t ChunkReader::LevelEnd() const
{
    return open_.empty() ? bytes_.size() : open_.back().end;
}

IOResult ChunkReader::OpenChunk()
{
    const size_t end = LevelEnd();
    // IO_END marks the end of the current level: the open chunk's payload, or the whole buffer at
    // top level.
    if (pos_ >= end) return IO_END;
    if (end - pos_ < kChunkHeaderBytes) {
        fault_ = "a chunk header is cut off at byte " + std::to_string(pos_);
        return IO_ERROR;
    }
    const auto id = static_cast<WORD>(GetLittleEndian(&bytes_[pos_], kIdBytes));
    const size_t length = GetLittleEndian(&bytes_[pos_ + kIdBytes], kLengthBytes);
    // The previous check guarantees end - pos_ >= 6, so this subtraction cannot wrap.
    if (length > end - pos_ - kChunkHeaderBytes) {
        fault_ = "chunk " + std::to_string(id) + " at byte " + std::to_string(pos_) + " claims " +
                 std::to_string(length) + " bytes, more than its container holds";
        return IO_ERROR;
    }
    pos_ += kChunkHeaderBytes;
    open_.push_back({id, pos_ + length, length});
    return IO_OK;
}

WORD ChunkReader::CurChunkID()
{
    return open_.empty() ? 0 : open_.back().id;
}

ULONGLONG ChunkReader::CurChunkLength()
{
    return open_.empty() ? 0 : open_.back().length;
}

IOResult ChunkReader::CloseChunk()
{
    if (open_.empty()) return IO_ERROR;
    // Jumps to the chunk's end however much was read, skipping unread payload and any inner
    // chunks.
    pos_ = open_.back().end;
    open_.pop_back();
    return IO_OK;
}

size_t ChunkReader::Remaining() const
{
    // With no chunk open nothing is readable, so a top-level Read takes no bytes.
    return open_.empty() ? 0 : open_.back().end - pos_;
}

IOResult ChunkReader::Read(void* buffer, ULONG bytes, ULONG* read)
{
    const size_t taken = std::min<size_t>(bytes, Remaining());
    if (taken > 0) std::memcpy(buffer, &bytes_[pos_], taken);
    pos_ += taken;
    if (read) *read = static_cast<ULONG>(taken);
    // A short read still copies and consumes what was there, then reports IO_ERROR with the count
    // in read.
    return taken == bytes ? IO_OK : IO_ERROR;
}

void ChunkReader::RegisterPostLoadCallback(PostLoadCallback* callback)
{
    if (callback) callbacks_.push_back(callback);
}

std::vector<PostLoadCallback*> ChunkReader::TakeCallbacks()
{
    std::stable_sort(callbacks_.begin(), callbacks_.end(),
                     [](PostLoadCallback* a, PostLoadCallback* b) { return a->Priority() < b->Priority(); });
    std::vector<PostLoadCallback*> ordered;
    // The swap leaves callbacks_ empty, so the caller now owns these and the destructor will not
    // delete them.
    ordered.swap(callbacks_);
    return ordered;
}

} // namespace verdigo::host
