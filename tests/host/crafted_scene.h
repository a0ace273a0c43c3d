#pragma once
// Scene files built chunk by chunk, as a damaged or hostile file may hold them, with the scene format's chunk ids.
#include <cstdint>
#include <vector>

#include "io/chunk_stream.h"

class CraftedScene {
public:
    static constexpr WORD kNode = 0x0010;
    static constexpr WORD kNextHandle = 0x0002;
    static constexpr WORD kHandle = 0x0011;
    static constexpr WORD kParent = 0x0012;
    static constexpr WORD kName = 0x0013;
    static constexpr WORD kObject = 0x0020;
    static constexpr WORD kClass = 0x0021;

    // Opens the scene and names the format's version.
    CraftedScene()
    {
        out_.BeginChunk(0x5644);
        U32(0x0001, 1);
    }
    void Begin(WORD id) { out_.BeginChunk(id); }
    void End() { out_.EndChunk(); }
    void Words(WORD id, const std::vector<uint32_t>& words)
    {
        ULONG written = 0;
        out_.BeginChunk(id);
        out_.Write(words.data(), static_cast<ULONG>(words.size() * sizeof(uint32_t)), &written);
        out_.EndChunk();
    }
    void U32(WORD id, uint32_t value) { Words(id, {value}); }
    // Closes the scene.
    std::vector<uint8_t> Finish()
    {
        out_.EndChunk();
        return out_.TakeBytes();
    }

private:
    verdigo::host::ChunkWriter out_;
};
