#include "io/descriptor_output.h"

#include <cerrno>
#include <unistd.h>

namespace verdigo::host {

namespace {

const size_t kBufferBytes = 64 * 1024;

} // namespace

DescriptorOutput::DescriptorOutput(int descriptor, WriteCall writeCall)
    : descriptor_(descriptor), write_(writeCall), buffer_(kBufferBytes)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

ssize_t DescriptorOutput::DefaultWrite(int descriptor, const void* bytes, size_t count)
{
    return write(descriptor, bytes, count);
}

// Writes what the buffer holds and empties it; a short write goes on from where it stopped, until the system
// refuses with a reason. A write that takes nothing and names no reason would be asked again for ever: it counts as
// a full device, which is what leaves a file no room.
bool DescriptorOutput::Drain()
{
    const char* next = pbase();
    const char* end = pptr();
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    while (error_ == 0 && next < end) {
        const ssize_t written = write_(descriptor_, next, static_cast<size_t>(end - next));
        if (written < 0 && errno != EINTR) error_ = errno;
        if (written == 0) error_ = ENOSPC;
        if (written > 0) next += written;
    }
    return error_ == 0;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c)
{
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int DescriptorOutput::sync()
{
    return Drain() ? 0 : -1;
}

} // namespace verdigo::host
