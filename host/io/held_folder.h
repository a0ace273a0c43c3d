#pragma once
// A folder the run writes in, held open from the moment it is named: files are created, renamed and removed relative
// to it, and folders below it are reached part by part without following a link, so that a folder swapped for a
// link (or renamed away) while the run goes leads no write elsewhere. The path is kept only to name things in
// messages.
#include <string>
#include <system_error>
#include <utility>

namespace verdigo::host {

class HeldFolder {
public:
    // Makes the folder at `path` and those above it that are missing, following links on the way: the path is the
    // runner's to choose. Holds the folder made. Throws std::system_error with the errno of the call that failed.
    static HeldFolder MakeAt(const std::string& path);
    // Opens the folder at `path`, following links on the way. Throws std::system_error as MakeAt does.
    static HeldFolder OpenAt(const std::string& path);

    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder();

    // The folder `relative` ("a/b", or "" for this one) below this one, reached without following a link. Throws
    // std::system_error (ELOOP for a link on the way).
    HeldFolder Below(const std::string& relative) const;
    // Below, making the folders of `relative` that are missing, each inside the one before.
    HeldFolder MakeBelow(const std::string& relative) const;
    // Whether `other` is this very folder (the same file system object, wherever either was reached from).
    bool IsSameFolder(const HeldFolder& other) const;

    int Descriptor() const { return descriptor_; }
    const std::string& Path() const { return path_; }

private:
    HeldFolder(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}

    int descriptor_ = -1;
    std::string path_;
};

} // namespace verdigo::host
