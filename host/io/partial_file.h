#pragma once
// A file is written beside its target under a hidden name of its own, and takes the target's name only once it is
// complete. The name is `.NAME.RANDOM.partial`: NAME is the target's name (cut short from its end when the whole
// would pass the system's 255 bytes), RANDOM twelve random lowercase letters and digits. It is created new (a name
// that is taken, by a file, a folder or a link, is never opened, so a planted link leads nowhere) and drawn again
// while taken. So two writers of one target never share a partial file, and a partial file that a killed run left
// behind is neither reused nor removed.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace verdigo::host {

class RemovedOnInterrupt;

// Random letters and digits that make a partial file's name its own.
constexpr std::size_t kPartialNameRandomChars = 12;
// How many taken names a partial file tries before it gives up with "File exists".
constexpr int kPartialNameTries = 100;

// Gives the RANDOM part of the next name to try.
using PartialNameDraw = std::function<std::string()>;
std::string DrawRandomPartialName();

class PartialFile {
public:
    // Creates the partial file of `target` in the target's folder, with the permissions a new file of the user
    // gets. Throws FileWriteError "cannot write TARGET: REASON" (a missing folder, no permission, ...).
    explicit PartialFile(const std::string& target, const PartialNameDraw& draw = DrawRandomPartialName);
    // Removes the file unless it took the target's name.
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    int Descriptor() const { return descriptor_; }
    const std::string& Path() const { return path_; }

    // Closes the file and renames it over the target, which is replaced whole (a link at the target is replaced,
    // not followed). Throws FileWriteError when either fails.
    void Commit();

private:
    std::string target_;
    std::string path_;
    int descriptor_ = -1;
    bool committed_ = false;
    std::unique_ptr<RemovedOnInterrupt> removedOnInterrupt_;
};

} // namespace verdigo::host
