#pragma once
// Reading a whole input file (a script, a scene, an OBJ mesh) before anything parses it. Only a regular file of at
// most the given size is read: a folder, a device such as /dev/zero or a pipe would otherwise hang a read or grow
// it without end.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace verdigo::host {

class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws FileReadError "cannot read WHAT PATH: REASON" (no such file, a folder, not a regular file, more than
// `limit` bytes, or the system's reason) before reading anything of a file it refuses.
std::string ReadWholeFile(const std::string& path, std::uintmax_t limit, const std::string& what);

// A size limit as people read it: "16 MiB", "1 GiB".
std::string DescribeBytes(std::uintmax_t bytes);

} // namespace verdigo::host
