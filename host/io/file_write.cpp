/*
 * Runs a caller's writer on a stream over a PartialFile's descriptor, then checks the stream, the
 * flush and the commit, and turns a failure of any of them into a FileWriteError with the system's
 * reason. The overloads differ only in how the PartialFile reaches its folder and which name
 * messages show.
 */
#include "io/file_write.h"

#include <cstring>

#include "io/descriptor_output.h"
#include "io/partial_file.h"

namespace verdigo::host {

FileWriteError CannotWrite(const std::string& target, int errorNumber)
{
    return FileWriteError("cannot write " + target + ": " + std::strerror(errorNumber));
}

namespace {

void WriteThrough(PartialFile& partial, const std::string& target, const std::function<void(std::ostream& out)>& write)
{
    DescriptorOutput buffer(partial.Descriptor());
    std::ostream out(&buffer);
    try {
        write(out);
    } catch (...) {
        // A writer that stops because its stream failed says less than the system's reason.
        if (buffer.Error() != 0) partial.Abandon(CannotWrite(target, buffer.Error()));
        throw;
    }
    // Bytes still buffered reach the system only here, so a failed last write shows in Error()
    // only after this flush.
    out.flush();
    if (buffer.Error() != 0) partial.Abandon(CannotWrite(target, buffer.Error()));
    try {
        partial.Commit();
    } catch (const FileWriteError& error) {
        // Abandon removes the partial file and throws this error again, naming the partial file if
        // it stays.
        partial.Abandon(error);
    }
}

} // namespace

void WriteWholeFile(const FileTarget& target, const std::function<void(std::ostream& out)>& write)
{
    PartialFile partial(target);
    WriteThrough(partial, target.shown, write);
}

void WriteWholeFile(const std::string& target, const std::function<void(std::ostream& out)>& write)
{
    PartialFile partial(target);
    WriteThrough(partial, target, write);
}

} // namespace verdigo::host
