// A module's resources: the script and headers embedded in its notes (win32_resource_note.h),
// parsed once per loaded image, and LoadStringW over the result.
#include <elf.h>
#include <link.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include <win32_resource_note.h>
#include <win32_resource_script.h>
#include <windows.h>

#include "../kernel/module_lookup.h"

namespace win32 {
namespace {

// One embedded file from a resource note. The type comes from the note header's n_type, and name
// and text come from its descriptor.
struct EmbeddedFile {
    unsigned type = 0;
    std::string name;
    std::string text;
};

struct NoteWalk {
    std::vector<EmbeddedFile> files;
    std::string rawNotes;  // the bytes of every resource note, to tell one image from another
};

// Rounds up to a multiple of alignment, which must be nonzero: 5 with 4 gives 8, and 8 stays 8.
size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Collects this platform's resource notes from one PT_NOTE segment.
void CollectNotes(const void* notes, size_t size, size_t alignment, void* context)
{
    // context is the NoteWalk that ModuleResourceScript passes to VisitNoteSegments.
    auto* walk = static_cast<NoteWalk*>(context);
    const char* bytes = static_cast<const char*>(notes);
    // Note names and descriptors are padded to 8 bytes only when the segment says so. Any other
    // alignment, including 0 or 1, is read as 4.
    const size_t step = alignment == 8 ? 8 : 4;
    size_t pos = 0;
    while (pos + sizeof(ElfW(Nhdr)) <= size) {
        ElfW(Nhdr) header;
        // Copied out because the segment bytes need not be aligned for a direct Nhdr read.
        memcpy(&header, bytes + pos, sizeof header);
        const size_t nameAt = pos + sizeof header;
        const size_t descAt = nameAt + AlignUp(header.n_namesz, step);
        const size_t next = descAt + AlignUp(header.n_descsz, step);
        // Stops reading this segment when a note runs past its end, or when huge n_namesz or
        // n_descsz values wrap next around to at or below pos.
        if (next > size || next <= pos) return;
        // The owner ends at its first NUL or at n_namesz, whichever comes first.
        const std::string owner(bytes + nameAt, strnlen(bytes + nameAt, header.n_namesz));
        if (owner == WIN32_RESOURCE_NOTE_OWNER) {
            const char* desc = bytes + descAt;
            // The descriptor is "name\0text". With n_descsz 10 and "a.rc\0BEGIN", nameLength is 4
            // and the text is the last 5 bytes. A descriptor with no NUL is skipped.
            const size_t nameLength = strnlen(desc, header.n_descsz);
            if (nameLength < header.n_descsz) {
                walk->files.push_back({header.n_type, std::string(desc, nameLength),
                                       std::string(desc + nameLength + 1, header.n_descsz - nameLength - 1)});
                // Only accepted notes are recorded, whole with header and padding, so a change to
                // any of them changes rawNotes.
                walk->rawNotes.append(bytes + pos, next - pos);
            }
        }
        pos = next;
    }
}

struct CachedScript {
    std::string rawNotes;
    std::unique_ptr<ResourceScript> script;  // null when the script does not parse
    // Empty when the script parsed.
    std::string error;
};

// Guards every access to Cache().
std::mutex cacheLock;

// Parsed scripts by load base. A base is checked against the image's notes on every use, so
// a different module loaded later at the same address gets its own script.
std::map<HMODULE, CachedScript>& Cache()
{
    // Function-local static, built on first use. Entries are replaced by insert_or_assign, never
    // erased.
    static std::map<HMODULE, CachedScript> cache;
    return cache;
}

// Takes the walk by value so its note bytes can be moved into the result.
CachedScript Parse(NoteWalk walk)
{
    CachedScript cached;
    cached.rawNotes = std::move(walk.rawNotes);
    // Only the first script note is parsed; any later script notes are ignored.
    const auto script = std::find_if(walk.files.begin(), walk.files.end(),
                                     [](const EmbeddedFile& file) { return file.type == WIN32_RESOURCE_NOTE_SCRIPT; });
    if (script == walk.files.end()) {
        cached.error = "the module has no resource script";
        return cached;
    }
    ScriptIncludes includes;
    for (const EmbeddedFile& file : walk.files) {
        // Headers are keyed by name, so a later header with the same name replaces an earlier one.
        if (file.type == WIN32_RESOURCE_NOTE_INCLUDE) includes[file.name] = file.text;
    }
    auto parsed = std::make_unique<ResourceScript>();
    // On failure script stays null and error holds the tokenizer's or parser's "file:line: reason"
    // message.
    if (ParseResourceScript(script->name, script->text, includes, parsed.get(), &cached.error)) {
        cached.script = std::move(parsed);
    }
    return cached;
}

}  // namespace

// The notes are read again on every call, before taking the lock, so a changed image at a cached
// handle is noticed. Only the parse is skipped when the bytes still match.
const ResourceScript* ModuleResourceScript(HMODULE module, std::string* error)
{
    NoteWalk walk;
    // A null handle, or a VisitNoteSegments failure, is reported as no module at that handle.
    if (module == nullptr || !VisitNoteSegments(module, CollectNotes, &walk)) {
        if (error) *error = "no module is loaded at this handle";
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(cacheLock);
    auto found = Cache().find(module);
    // An image with no resource notes has empty rawNotes and caches its "no resource script" error
    // like any other result.
    if (found == Cache().end() || found->second.rawNotes != walk.rawNotes) {
        found = Cache().insert_or_assign(module, Parse(std::move(walk))).first;
    }
    // Copied even on success, so the caller's error becomes empty then.
    if (error) *error = found->second.error;
    return found->second.script.get();
}

// Returns a pointer into the cached script, or null when the module has no usable script or no
// dialog with this id.
const DialogTemplate* FindDialogTemplate(HMODULE module, int id)
{
    const ResourceScript* script = ModuleResourceScript(module);
    if (script == nullptr) return nullptr;
    const auto found = script->dialogs.find(id);
    return found == script->dialogs.end() ? nullptr : &found->second;
}

}  // namespace win32

int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount)
{
    // A null buffer or negative count is rejected before any lookup.
    if (buffer == nullptr || maxCount < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string error;
    const win32::ResourceScript* script = win32::ModuleResourceScript(instance, &error);
    const std::wstring* text = nullptr;
    if (script == nullptr) {
        // Windows gives only an error code; the reason is what a developer needs here.
        fprintf(stderr, "LoadStringW: %s\n", error.c_str());
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    } else {
        // Only the low 16 bits of id are used, so 0x10005 finds string 5, matching the 0..0xFFFF
        // range the parser allows.
        const auto found = script->strings.find(LOWORD(id));
        if (found != script->strings.end()) {
            text = &found->second.text;
        } else {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        }
    }
    if (maxCount == 0) {
        if (text == nullptr) return 0;
        *reinterpret_cast<LPCWSTR*>(buffer) = text->c_str();
        return static_cast<int>(text->size());
    }
    // One slot is kept for the terminator: "Hello" with maxCount 3 copies "He" and returns 2. With
    // no text, count is 0.
    const size_t count = text ? std::min(text->size(), static_cast<size_t>(maxCount - 1)) : 0;
    if (count > 0) wmemcpy(buffer, text->data(), count);
    // Any buffer with room is terminated, so a failed lookup leaves an empty string.
    buffer[count] = L'\0';
    return static_cast<int>(count);
}
