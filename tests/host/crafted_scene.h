#pragma once
// Scene files built chunk by chunk, as a damaged or hostile file may hold them, with the scene format's chunk ids.
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/chunk_stream.h"

class CraftedScene {
public:
    static constexpr WORD kVersion = 0x0001;
    static constexpr WORD kNextHandle = 0x0002;
    static constexpr WORD kNode = 0x0010;
    static constexpr WORD kHandle = 0x0011;
    static constexpr WORD kParent = 0x0012;
    static constexpr WORD kName = 0x0013;
    static constexpr WORD kNodeTM = 0x0014;
    static constexpr WORD kObjectOffset = 0x0015;
    static constexpr WORD kWireColor = 0x0016;
    static constexpr WORD kObject = 0x0020;
    static constexpr WORD kClass = 0x0021;
    static constexpr WORD kReference0 = 0x0022;
    static constexpr WORD kObjectData = 0x0023;

    // Opens the scene and names the format's version.
    CraftedScene()
    {
        out_.BeginChunk(0x5644);
        U32(kVersion, 1);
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

// `scene` with its first chunk found along `path` (chunk ids from the scene chunk down) given once more, at the end of
// the chunk that holds it; the chunks around it grow to hold the copy. A chunk given again after its siblings is the
// shape that a reader keeping the last of each would take for the whole.
inline std::vector<uint8_t> GivenTwice(std::vector<uint8_t> scene, const std::vector<WORD>& path)
{
    const auto u16 = [&](size_t at) { return static_cast<WORD>(scene[at] | scene[at + 1] << 8); };
    const auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    std::vector<size_t> holders{0};   // the header of each chunk around the one searched for, the scene's first
    size_t at = verdigo::host::kChunkHeaderBytes;
    size_t end = scene.size();
    for (size_t level = 0; at + verdigo::host::kChunkHeaderBytes <= end;) {
        const size_t next = at + verdigo::host::kChunkHeaderBytes + u32(at + 2);
        if (u16(at) != path[level]) {
            at = next;
        } else if (level + 1 < path.size()) {
            holders.push_back(at);
            end = next;
            at += verdigo::host::kChunkHeaderBytes;
            ++level;
        } else {
            const std::vector<uint8_t> copy(scene.begin() + static_cast<long>(at), scene.begin() + static_cast<long>(next));
            scene.insert(scene.begin() + static_cast<long>(end), copy.begin(), copy.end());
            for (const size_t header : holders) {
                const uint32_t grown = u32(header + 2) + static_cast<uint32_t>(copy.size());
                for (size_t k = 0; k < 4; ++k) scene[header + 2 + k] = static_cast<uint8_t>(grown >> (8 * k));
            }
            return scene;
        }
    }
    throw std::logic_error("the scene holds no such chunk");
}

// How the nodes N1, N2, ... of a scene hang: each under the one before, side by side under the root, or all but N1
// under N1.
enum class Tree { Chain, Flat, UnderFirst };

// `count` nodes N1, N2, ... in the given tree; with another first handle, the nodes are named by their handles.
inline void WriteSceneOfNodes(const std::string& path, uint32_t count, Tree tree, uint32_t firstHandle = 1)
{
    CraftedScene scene;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t handle = firstHandle + k;
        scene.Begin(CraftedScene::kNode);
        scene.U32(CraftedScene::kHandle, handle);
        scene.U32(CraftedScene::kParent,
                  k == 0 ? 0 : tree == Tree::Chain ? handle - 1 : tree == Tree::UnderFirst ? firstHandle : 0);
        const std::string name = "N" + std::to_string(handle);
        scene.Words(CraftedScene::kName, std::vector<uint32_t>(name.begin(), name.end()));
        scene.End();
    }
    const std::vector<uint8_t> bytes = scene.Finish();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}
