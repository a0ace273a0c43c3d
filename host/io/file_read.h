#pragma once
// Reading a whole input file (a script, a scene, an OBJ mesh) before anything parses it. Only a regular file of at
// most the given size is read: a folder, a device such as /dev/zero or a pipe would otherwise hang a read or grow
// it without end.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace verdigo::host {

// Where reading a file stopped: at opening it (the system refused, or the file is not one that is read: a folder,
// a link, too large, ...), at asking the system for its size, or at reading its bytes.
enum class FileReadStep { Open, Size, Read };

class FileReadError : public std::runtime_error {
public:
    FileReadError(const std::string& message, std::string reason, FileReadStep step = FileReadStep::Open)
        : std::runtime_error(message), reason_(std::move(reason)), step_(step)
    {
    }
    // The reason alone, as the message ends: "No such file or directory", "it is a symbolic link", ...
    const std::string& Reason() const { return reason_; }
    FileReadStep Step() const { return step_; }

private:
    std::string reason_;
    FileReadStep step_;
};

// Whether a symbolic link at the path's last name is read through, or refused as "it is a symbolic link" (for a
// file that a run's own folder holds, where anyone may have planted a link to elsewhere); Refuse also refuses a file
// with a second name, "it has another name (a hard link)", which the plug-in does not write either.
enum class LastLink { Follow, Refuse };

// Reads to the end of the file, whatever size the system names for it (files under /proc name 0). Throws
// FileReadError "cannot read WHAT PATH: REASON" (no such file, a folder, not a regular file, more than `limit`
// bytes, or the system's reason); a file named larger than the limit is refused unread.
std::string ReadWholeFile(const std::string& path, std::uintmax_t limit, const std::string& what,
                          LastLink link = LastLink::Follow);
// The same as bytes, for binary formats.
std::vector<uint8_t> ReadWholeFileBytes(const std::string& path, std::uintmax_t limit, const std::string& what);
// The size of a file that ReadWholeFile would read, with the same refusals (but none for its size), unread.
std::uintmax_t RegularFileSize(const std::string& path, const std::string& what, LastLink link);

// A size limit as people read it: "16 MiB", "1 GiB".
std::string DescribeBytes(std::uintmax_t bytes);

} // namespace verdigo::host
