#pragma once
// A file is written beside its target under a hidden name of its own, and takes the target's name only once it is
// complete. The name is `.NAME.RANDOM.partial`: NAME is the target's name (cut short from its end when the whole
// would pass the system's 255 bytes), RANDOM twelve random lowercase letters and digits. It is created new (a name
// that is taken, by a file, a folder or a link, is never opened, so a planted link leads nowhere) and drawn again
// while taken. So two writers of one target never share a partial file, and a partial file that a killed run left
// behind is neither reused nor removed.
// The target's folder is reached from a held folder without following a link and held itself while the file is
// written: the partial file is created, renamed and removed relative to it, never by its path.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "io/held_folder.h"

namespace verdigo::host {

class FileWriteError;
class RemovedOnInterrupt;

// Random letters and digits that make a partial file's name its own.
constexpr std::size_t kPartialNameRandomChars = 12;
// How many taken names a partial file tries before it gives up with "File exists".
constexpr int kPartialNameTries = 100;

// Gives the RANDOM part of the next name to try.
using PartialNameDraw = std::function<std::string()>;
std::string DrawRandomPartialName();

// Where a file goes: `inside` ("a/b/name") below the held folder `top`, named `shown` in messages.
struct FileTarget {
    const HeldFolder& top;
    std::string inside;
    std::string shown;
};

class PartialFile {
public:
    // Creates the partial file of `target` in the target's folder. A new target's file gets the permissions a new
    // file of the user gets; one that replaces a regular file gets that file's permissions, and its owner and group
    // where the system allows, before a byte is written. Throws FileWriteError "cannot write SHOWN: REASON" (a
    // missing folder, a link on the way, no permission, ...).
    explicit PartialFile(const FileTarget& target, const PartialNameDraw& draw = DrawRandomPartialName);
    // The same for a target named by its path, whose folder is opened as the path names it.
    explicit PartialFile(const std::string& target, const PartialNameDraw& draw = DrawRandomPartialName);
    // Removes the file unless it took the target's name.
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    int Descriptor() const { return descriptor_; }
    // The partial file's path as the target's folder was named.
    std::string Path() const;

    // Closes the file and renames it over the target, which is replaced whole (a link at the target is replaced,
    // not followed). The target's folder must still be where it was reached: one moved away meanwhile fails with
    // "No such file or directory" and keeps its older file. Throws FileWriteError when any step fails.
    void Commit();
    // Closes and removes the partial file after `failure`, and throws it, saying also when the partial file could not
    // be removed (and so stays behind, named).
    [[noreturn]] void Abandon(const FileWriteError& failure);

private:
    void Create(const PartialNameDraw& draw);
    // Closes and removes the partial file, unless it took the target's name or is gone already; returns the system's
    // error when it could not be removed, 0 otherwise.
    int Discard();

    std::string shown_;
    std::string folderInside_;   // the target's folder below the top one
    std::string name_;
    std::unique_ptr<HeldFolder> top_;
    std::unique_ptr<HeldFolder> folder_;
    std::string partialName_;
    int descriptor_ = -1;
    bool committed_ = false;
    std::unique_ptr<RemovedOnInterrupt> removedOnInterrupt_;
};

} // namespace verdigo::host
