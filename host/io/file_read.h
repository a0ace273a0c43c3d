#pragma once
// Reading a whole input file (a script, a scene, an OBJ mesh) before anything parses it. Only a regular file of at
// most the given size is read: a folder, a device such as /dev/zero or a pipe would otherwise hang a read or grow
// it without end.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace verdigo::host {

class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads to the end of the file, whatever size the system names for it (files under /proc name 0). Throws
// FileReadError "cannot read WHAT PATH: REASON" (no such file, a folder, not a regular file, more than `limit`
// bytes, or the system's reason); a file named larger than the limit is refused unread.
std::string ReadWholeFile(const std::string& path, std::uintmax_t limit, const std::string& what);
// The same as bytes, for binary formats.
std::vector<uint8_t> ReadWholeFileBytes(const std::string& path, std::uintmax_t limit, const std::string& what);

// A size limit as people read it: "16 MiB", "1 GiB".
std::string DescribeBytes(std::uintmax_t bytes);

} // namespace verdigo::host
