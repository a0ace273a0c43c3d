#pragma once
// Writing a whole output file (a scene, a mesh, particles, a picture, a render report): it takes its name only once
// every byte has reached the system, so that a write that fails or is interrupted leaves an older file of that name
// as it was and no partial file (io/partial_file.h has the partial file's name).
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "io/partial_file.h"

namespace verdigo::host {

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "cannot write TARGET: REASON", the reason being the system's text for `errorNumber`.
FileWriteError CannotWrite(const std::string& target, int errorNumber);

// Has `write` write the file's bytes to a stream of a new partial file, then checks every write, the flush and the
// close, and renames the partial file over `target`. Throws FileWriteError with the system's reason when any of
// them fails, in place of whatever `write` threw because of it; other exceptions of `write` pass on. Either way the
// partial file goes. The target's folder is reached from the held folder without following a link
// (io/partial_file.h).
void WriteWholeFile(const FileTarget& target, const std::function<void(std::ostream& out)>& write);
// The same for a target named by its path, whose folder is opened as the path names it.
void WriteWholeFile(const std::string& target, const std::function<void(std::ostream& out)>& write);

} // namespace verdigo::host
