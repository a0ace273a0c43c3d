#pragma once
// A stream buffer that writes to an open file descriptor and keeps the system's reason for the first write that
// failed, so that the caller can say why (a full disk, a file-size limit) rather than only that a stream went bad.
#include <streambuf>
#include <sys/types.h>
#include <vector>

namespace verdigo::host {

class DescriptorOutput : public std::streambuf {
public:
    // The system call that writes; a test hands in one that answers as a device may.
    using WriteCall = ssize_t (*)(int descriptor, const void* bytes, size_t count);

    // Does not take the descriptor: its owner closes it.
    explicit DescriptorOutput(int descriptor, WriteCall writeCall = DefaultWrite);

    // The errno of the first write that failed, or 0. After one fails, nothing more is written.
    int Error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    static ssize_t DefaultWrite(int descriptor, const void* bytes, size_t count);
    bool Drain();

    int descriptor_;
    WriteCall write_;
    int error_ = 0;
    std::vector<char> buffer_;
};

} // namespace verdigo::host
