/*
 * Guards the standard streams. Closed descriptors 0 to 2 get /dev/null before anything opens a
 * file. std::cout writes through a buffer that records the errno of each failed write, so Close
 * can report why output was lost.
 */
#include "cli/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

#include "cli/session_entry.h"

namespace verdigo::cli {

bool OpenClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // Only EBADF means closed; an open descriptor, or any other fcntl error, is left alone.
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // open() takes the lowest free descriptor: this one, since those below it are open by now.
        if (open("/dev/null", O_RDWR) < 0) return false;
    }
    return true;
}

// The wrapper has no put area of its own, so each character goes straight through overflow or
// xsputn to the inner buffer.
StandardOutput::StandardOutput() : buffer_(std::cout.rdbuf())
{
    std::cout.rdbuf(&buffer_);
}

StandardOutput::~StandardOutput()
{
    std::cout.rdbuf(buffer_.Inner());
}

int StandardOutput::Close(int status)
{
    // Restored before flushing, so no later write to std::cout reaches the wrapper once stdout is
    // closed.
    std::cout.rdbuf(buffer_.Inner());
    errno = 0;
    const bool flushed = fflush(stdout) == 0 && !ferror(stdout);
    const int flushError = errno;
    const bool closed = fclose(stdout) == 0;
    if (flushed && closed) return status;
    // A printf that failed earlier may have left no reason behind.
    int error = buffer_.LastError();
    // The first nonzero of the kept reason, the flush's errno and fclose's errno wins; EIO is used
    // when none is set.
    for (const int later : {flushError, errno, EIO}) {
        if (error == 0) error = later;
    }
    std::cerr << kErrorPrefix << "cannot write standard output: " << std::strerror(error) << "\n";
    return EXIT_FAILURE;
}

void StandardOutput::ReasonKeepingBuffer::KeepReason()
{
    lastError_ = errno != 0 ? errno : EIO;
}

StandardOutput::ReasonKeepingBuffer::int_type StandardOutput::ReasonKeepingBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char_type single = traits_type::to_char_type(c);
    return xsputn(&single, 1) == 1 ? c : traits_type::eof();
}

std::streamsize StandardOutput::ReasonKeepingBuffer::xsputn(const char* text, std::streamsize count)
{
    // Cleared so that KeepReason sees only this call's errno, or falls back to EIO when the inner
    // buffer failed without setting it.
    errno = 0;
    const std::streamsize put = inner_->sputn(text, count);
    if (put < count) KeepReason();
    return put;
}

int StandardOutput::ReasonKeepingBuffer::sync()
{
    errno = 0;
    const int synced = inner_->pubsync();
    if (synced != 0) KeepReason();
    return synced;
}

} // namespace verdigo::cli
