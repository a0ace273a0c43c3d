/*
 * Saves the open scene as one outer scene chunk holding a version chunk, a next-handle chunk and
 * one node chunk per non-root node, and loads such a file back into a separate scene before
 * swapping it in. Each node chunk carries its handle, parent handle, name, two transforms, wire
 * colour and, when the node has an object, an object chunk with its class words, the parameter
 * block of reference 0 and the object's own data. Loading first reads the whole file and checks
 * its leading chunk id. SceneReader then walks the chunks one level at a time, refusing repeated
 * single chunks through ChunksSeen and throwing SceneFileError on the first problem. Only after
 * the whole scene has been read does LoadScene hand it to the core and run the post-load callbacks
 * that the chunk reader collected.
 */
#include "io/scene_file.h"

#include <algorithm>

#include "core/node_tree.h"
#include "io/chunk_stream.h"
#include "io/file_read.h"
#include "io/file_write.h"

namespace verdigo::host {

namespace {

const WORD kSceneChunk = 0x5644;
const WORD kVersionChunk = 0x0001;
const WORD kNextHandleChunk = 0x0002;
const WORD kNodeChunk = 0x0010;
const WORD kHandleChunk = 0x0011;
const WORD kParentChunk = 0x0012;
const WORD kNameChunk = 0x0013;
const WORD kNodeTMChunk = 0x0014;
const WORD kObjectOffsetChunk = 0x0015;
const WORD kWireColorChunk = 0x0016;
const WORD kObjectChunk = 0x0020;
const WORD kClassChunk = 0x0021;
const WORD kReference0Chunk = 0x0022;
const WORD kObjectDataChunk = 0x0023;
// The loader refuses a version chunk holding any other value, wherever that chunk stands in the
// scene.
const uint32_t kFormatVersion = 1;
// The parent handle written for a top-level node, and the loader's value for "no handle given
// yet": a node chunk that ends with this handle fails.
const ULONG kRootHandle = 0;

// What a node's chunk gives, for a chunk that a node holds at most once (its object is refused twice on its own).
const char* NodeChunkName(WORD id)
{
    // The object chunk and unknown ids give null, so they skip the once-only check here; a second
    // object is refused through the node already being built.
    switch (id) {
    case kHandleChunk: return "handle";
    case kParentChunk: return "parent";
    case kNameChunk: return "name";
    case kNodeTMChunk: return "transform";
    case kObjectOffsetChunk: return "object offset";
    case kWireColorChunk: return "wire colour";
    default: return nullptr;
    }
}

// A counter past the last handle is saved as the last handle itself, so a file that names the last as its next
// leaves none to take: the handle of a deleted node that held it may still be named by an object in the scene.
HandleCounter NextHandleNamed(uint32_t stored)
{
    // For example, a stored 7 gives a counter of 7, while a stored kLastNodeHandle gives one past
    // it, which no node can take.
    return stored == kLastNodeHandle ? HandleCounter(kLastNodeHandle) + 1 : stored;
}

// Writes the values' bytes as they lie in memory; a count of zero gives an empty chunk, as for a
// node with an empty name.
template <typename T>
void WriteChunk(ChunkWriter& out, WORD id, const T* values, size_t count)
{
    out.BeginChunk(id);
    ULONG written = 0;
    out.Write(values, static_cast<ULONG>(count * sizeof(T)), &written);
    out.EndChunk();
}

void WriteU32(ChunkWriter& out, WORD id, uint32_t value)
{
    WriteChunk(out, id, &value, 1);
}

void WriteMatrix(ChunkWriter& out, WORD id, const Matrix3& tm)
{
    // Three axis rows, then the translation row; ReadMatrix reads the same four Point3 values back
    // in this order.
    const Point3 rows[4] = {tm.GetRow(0), tm.GetRow(1), tm.GetRow(2), tm.GetRow(3)};
    WriteChunk(out, id, rows, 4);
}

void WriteObject(ChunkWriter& out, Object* object)
{
    out.BeginChunk(kObjectChunk);
    const Class_ID id = object->ClassID();
    // Superclass id, then the two class id parts; the loader passes them to the object factory in
    // this same order.
    const uint32_t classWords[3] = {static_cast<uint32_t>(object->SuperClassID()), static_cast<uint32_t>(id.PartA()),
                                    static_cast<uint32_t>(id.PartB())};
    WriteChunk(out, kClassChunk, classWords, 3);
    // The parameter block chunk is written only when reference 0 exists and is set; without it the
    // loader keeps whatever block the factory's object already has.
    if (object->NumRefs() > 0) {
        if (ReferenceTarget* block = object->GetReference(0)) {
            out.BeginChunk(kReference0Chunk);
            block->Save(&out);
            out.EndChunk();
        }
    }
    // The data chunk is always written, even when the object's Save writes nothing into it.
    out.BeginChunk(kObjectDataChunk);
    object->Save(&out);
    out.EndChunk();
    out.EndChunk();
}

void WriteNode(ChunkWriter& out, HostNode& node)
{
    out.BeginChunk(kNodeChunk);
    WriteU32(out, kHandleChunk, node.GetHandle());
    // A node with no parent is written as a child of the root, so the loader attaches it to its
    // own root.
    WriteU32(out, kParentChunk, node.Parent() ? node.Parent()->GetHandle() : kRootHandle);
    const std::wstring name = node.GetName();
    // Each character is widened to 32 bits, so the stored width does not follow wchar_t; the
    // loader takes the chunk length divided by four as the character count.
    std::vector<uint32_t> characters(name.begin(), name.end());
    WriteChunk(out, kNameChunk, characters.data(), characters.size());
    // The node transform is saved as it stands at time 0.
    WriteMatrix(out, kNodeTMChunk, node.GetNodeTM(0));
    WriteMatrix(out, kObjectOffsetChunk, node.ObjectOffset());
    WriteU32(out, kWireColorChunk, node.GetWireColor());
    if (Object* object = node.GetObjectRef()) WriteObject(out, object);
    out.EndChunk();
}

// Parents before children, so that a loaded node's parent always exists already.
void WriteNodeTree(ChunkWriter& out, HostNode* root)
{
    // The root is skipped because the loader builds its own root with kRootHandle.
    ForEachNode(root, [&](INode* node) {
        if (node != root) WriteNode(out, *static_cast<HostNode*>(node));
    });
}

// Reading one chunk level at a time, failing with the reader's fault or a plain reason.
class SceneReader {
public:
    // The reader owns the bytes, but holds the factory and the progress callback by reference, so
    // both must outlive it; LoadScene keeps them alive for the whole call.
    SceneReader(std::vector<uint8_t> bytes, const ObjectFactory& makeObject, const LoadSteps& steps)
        : in_(std::move(bytes)), makeObject_(makeObject), steps_(steps)
    {
    }

    SceneContent Read()
    {
        SceneContent scene;
        // Nodes that name kRootHandle as their parent are attached to this root.
        scene.root = std::make_unique<HostNode>(kRootHandle, L"Scene Root");
        if (in_.OpenChunk() != IO_OK) Fail("a chunk is damaged");
        // The size of the scene chunk's body, used as the total for progress reports.
        const size_t sceneBytes = in_.Remaining();
        ChunksSeen seen;
        // Whatever the file says, and wherever it says it, handles continue past every loaded node's.
        HandleCounter namedNextHandle = 1;
        // Chunks with unknown ids are skipped: the default case reads nothing, and CloseChunk
        // moves past them.
        while (Open()) {
            switch (in_.CurChunkID()) {
            case kVersionChunk:
                seen.Once(kVersionChunk, "the scene gives its format version");
                if (ReadU32() != kFormatVersion) Fail("unsupported format version");
                break;
            case kNextHandleChunk:
                seen.Once(kNextHandleChunk, "the scene gives its next handle");
                namedNextHandle = NextHandleNamed(ReadU32());
                break;
            case kNodeChunk: ReadNode(scene); break;
            default: break;
            }
            in_.CloseChunk();
            // For example, with a 1000-byte scene and 600 bytes left after a chunk, steps_
            // receives (400, 1000).
            if (steps_) steps_(sceneBytes - in_.Remaining(), sceneBytes);
        }
        // After the scene chunk closes, the version must have been seen, and the top level must
        // report its end, so no second chunk may follow.
        in_.CloseChunk();
        if (!seen.Holds(kVersionChunk)) Fail("the format version is missing");
        if (in_.OpenChunk() != IO_END) Fail("bytes follow the scene");
        // For example, a file naming 5 whose highest node handle is 9 gives 10, while one naming
        // 20 gives 20.
        scene.nextHandle = std::max(scene.nextHandle, namedNextHandle);
        return scene;
    }

    std::vector<PostLoadCallback*> TakeCallbacks() { return in_.TakeCallbacks(); }
    ChunkReader& Reader() { return in_; }

private:
    // The chunks met so far at one level. Each that a level holds once must come once: a second would stand for the
    // first unseen (a handle given again would file its node under another handle than the one it was made with).
    class ChunksSeen {
    public:
        // `who` names the chunk in the message, so a repeat fails as, for instance, "a node gives
        // its name twice".
        void Once(WORD id, const std::string& who)
        {
            if (Holds(id)) throw SceneFileError(who + " twice");
            ids_.push_back(id);
        }
        bool Holds(WORD id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }

    private:
        std::vector<WORD> ids_;
    };

    [[noreturn]] void Fail(const std::string& reason)
    {
        // The chunk reader's own fault text takes precedence over the caller's reason, as it
        // describes the bytes themselves.
        throw SceneFileError(in_.Fault().empty() ? reason : in_.Fault());
    }

    // Returns true when a child chunk is open, false at the end of the current level, and throws
    // on a damaged header.
    bool Open()
    {
        const IOResult result = in_.OpenChunk();
        if (result == IO_ERROR) Fail("a chunk is damaged");
        return result == IO_OK;
    }

    // Any read result other than IO_OK fails, with `what` naming the value that was being read.
    void ReadExactly(void* buffer, size_t bytes, const char* what)
    {
        ULONG read = 0;
        if (in_.Read(buffer, static_cast<ULONG>(bytes), &read) != IO_OK) Fail(std::string(what) + " is cut short");
    }

    uint32_t ReadU32()
    {
        uint32_t value = 0;
        ReadExactly(&value, sizeof value, "a number");
        return value;
    }

    Matrix3 ReadMatrix()
    {
        Point3 rows[4];
        ReadExactly(rows, sizeof rows, "a transform");
        Matrix3 tm(rows[0], rows[1], rows[2], rows[3]);
        // Recomputes the matrix's cached flags from the rows just set.
        tm.ValidateFlags();
        return tm;
    }

    void ReadNode(SceneContent& scene)
    {
        // The defaults below stand for absent chunks: handle and parent 0, an empty name, identity
        // transforms and a fixed wire colour.
        ULONG handle = kRootHandle;
        ULONG parent = kRootHandle;
        std::wstring name;
        Matrix3 nodeTM(1);
        Matrix3 offset(1);
        DWORD wireColor = 0x00808080;
        std::unique_ptr<HostNode> node;
        ChunksSeen seen;
        while (Open()) {
            const WORD id = in_.CurChunkID();
            if (const char* what = NodeChunkName(id)) seen.Once(id, std::string("a node gives its ") + what);
            switch (id) {
            case kHandleChunk: handle = ReadU32(); break;
            case kParentChunk: parent = ReadU32(); break;
            case kNameChunk: {
                // For example, a 10-byte chunk gives 2 characters; the 2 bytes left over stay
                // unread and are skipped when the chunk closes.
                std::vector<uint32_t> characters(in_.Remaining() / sizeof(uint32_t));
                ReadExactly(characters.data(), characters.size() * sizeof(uint32_t), "a name");
                name.assign(characters.begin(), characters.end());
                break;
            }
            case kNodeTMChunk: nodeTM = ReadMatrix(); break;
            case kObjectOffsetChunk: offset = ReadMatrix(); break;
            case kWireColorChunk: wireColor = ReadU32(); break;
            case kObjectChunk:
                // The node has to exist to own the object, and it needs its handle to be built, so
                // the handle chunk must come first.
                if (handle == kRootHandle) Fail("a node's object comes before its handle");
                // Replacing the object would delete one whose post-load callback is already registered.
                if (node) Fail("node " + std::to_string(handle) + " holds two objects");
                // A name read after this point is still applied by the SetName call below.
                node = std::make_unique<HostNode>(handle, name);
                ReadObject(*node);
                break;
            default: break;
            }
            in_.CloseChunk();
        }
        if (handle == kRootHandle) Fail("a node has no handle");
        // Handles must be unique across the whole scene, not just within one node.
        if (scene.nodes.count(handle)) Fail("two nodes have the handle " + std::to_string(handle));
        // A parent must be the root or a node read earlier, which the parent-first save order
        // ensures; a node that names itself as its parent fails as well.
        HostNode* parentNode = parent == kRootHandle ? scene.root.get() : nullptr;
        if (!parentNode) {
            const auto found = scene.nodes.find(parent);
            if (found == scene.nodes.end()) Fail("node " + std::to_string(handle) + " names a parent not read before it");
            parentNode = found->second.get();
        }
        // A node with no object chunk is built here instead.
        if (!node) node = std::make_unique<HostNode>(handle, name);
        node->SetName(name);
        node->SetNodeTM(nodeTM);
        node->SetObjectOffset(offset);
        node->SetWireColor(wireColor);
        // The node is attached before it moves into the map; the pointer stays valid because the
        // map takes over the same object.
        parentNode->AttachChild(node.get());
        // For example, a node with handle 9 raises nextHandle to at least 10.
        scene.nextHandle = std::max<HandleCounter>(scene.nextHandle, HandleCounter(handle) + 1);
        scene.nodes[handle] = std::move(node);
    }

    void ReadObject(HostNode& node)
    {
        Object* object = nullptr;
        ChunksSeen seen;
        while (Open()) {
            switch (in_.CurChunkID()) {
            case kClassChunk: {
                if (object) Fail("an object names its class twice");
                uint32_t words[3];
                ReadExactly(words, sizeof words, "a class id");
                // A null result means the class is unknown, and loading fails with both class id
                // parts in the message.
                object = makeObject_(static_cast<SClass_ID>(words[0]), Class_ID(words[1], words[2]));
                if (!object) Fail("an object of unknown class " + std::to_string(words[1]) + ":" + std::to_string(words[2]));
                // The node owns the object from here on, so a failure below frees it with the node.
                node.SetObject(object);
                break;
            }
            case kReference0Chunk: {
                seen.Once(kReference0Chunk, "an object gives its parameter block");
                // With no object yet the block is null, and LoadPart fails with "object data comes
                // before its class"; an object that has no block fails here instead.
                Animatable* block = object && object->NumRefs() > 0 ? object->GetReference(0) : nullptr;
                if (object && !block) Fail("an object without a parameter block gives one");
                LoadPart(block);
                break;
            }
            case kObjectDataChunk:
                seen.Once(kObjectDataChunk, "an object gives its data");
                LoadPart(object);
                break;
            default: break;
            }
            in_.CloseChunk();
        }
    }

    void LoadPart(Animatable* part)
    {
        if (!part) Fail("object data comes before its class");
        // A Load that reports success while the reader has recorded a fault still fails.
        if (part->Load(&in_) != IO_OK || !in_.Fault().empty()) Fail("an object's data is damaged");
    }

    ChunkReader in_;
    const ObjectFactory& makeObject_;
    const LoadSteps& steps_;
};

// A file of another kind is named as such, before its first bytes are read as a chunk header (the text of a
// file could claim any length).
bool StartsAsSceneFile(const std::vector<uint8_t>& bytes)
{
    // The first two bytes, read as a little-endian chunk id, must match the scene chunk; a file
    // shorter than one chunk header is refused.
    return bytes.size() >= kChunkHeaderBytes && (bytes[0] | bytes[1] << 8) == kSceneChunk;
}

std::vector<uint8_t> ReadSceneBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    try {
        // Read failures are rethrown as SceneFileError, so callers of LoadScene catch a single
        // error type.
        bytes = ReadWholeFileBytes(path, kMaxSceneFileBytes, "scene file");
    } catch (const FileReadError& error) {
        throw SceneFileError(error.what());
    }
    if (!StartsAsSceneFile(bytes)) throw SceneFileError("not a scene file: " + path);
    return bytes;
}

} // namespace

void SaveScene(HostCore& core, std::ostream& out)
{
    ChunkWriter chunks;
    chunks.BeginChunk(kSceneChunk);
    WriteU32(chunks, kVersionChunk, kFormatVersion);
    // Past the last handle, the last stands for "none left" (the loader reads it so).
    WriteU32(chunks, kNextHandleChunk,
             static_cast<uint32_t>(std::min<HandleCounter>(core.NextHandle(), kLastNodeHandle)));
    WriteNodeTree(chunks, core.Root());
    chunks.EndChunk();
    const std::vector<uint8_t>& bytes = chunks.Bytes();
    // The whole file is built in memory first, then written with one call.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SaveSceneFile(HostCore& core, const std::string& path)
{
    WriteWholeFile(path, [&](std::ostream& out) { SaveScene(core, out); });
}

void LoadScene(HostCore& core, const std::string& path, const ObjectFactory& makeObject, const LoadSteps& steps)
{
    SceneReader reader(ReadSceneBytes(path), makeObject, steps);
    // Read throws before ReplaceScene is reached, so a failed load never reaches the core.
    SceneContent scene = reader.Read();
    core.ReplaceScene(std::move(scene));
    // The callbacks run after the new scene is in place, each given the reader, which is still
    // alive here.
    for (PostLoadCallback* callback : reader.TakeCallbacks()) callback->proc(&reader.Reader());
}

} // namespace verdigo::host
