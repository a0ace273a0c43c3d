#include "io/descriptor_output.h"

#include <cerrno>
#include <unistd.h>

namespace verdigo::host {

namespace {

const size_t kBufferBytes = 64 * 1024;

} // namespace

DescriptorOutput::DescriptorOutput(int descriptor) : descriptor_(descriptor), buffer_(kBufferBytes)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// Writes what the buffer holds and empties it; a short write goes on from where it stopped, until the system
// refuses with a reason.
bool DescriptorOutput::Drain()
{
    const char* next = pbase();
    const char* end = pptr();
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    while (error_ == 0 && next < end) {
        const ssize_t written = write(descriptor_, next, static_cast<size_t>(end - next));
        if (written < 0 && errno != EINTR) error_ = errno;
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
