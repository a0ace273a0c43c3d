#pragma once
// The standard streams kept as the command-line tools keep them: output that never reached its destination fails
// the run instead of passing unseen.
#include <streambuf>

namespace verdigo::cli {

// Opens /dev/null on each of descriptors 0, 1 and 2 that the caller left closed, so that no file the run opens (the
// plug-in's log, a scene) takes the place of standard output and receives what the host prints. False, with errno
// set, when /dev/null cannot be opened.
bool OpenClosedStandardDescriptors();

// Watches standard output for the whole run. stdio drops bytes it failed to write, and with them the system's
// reason, so std::cout's writes (all but a few of the host's) pass through a buffer that keeps it.
class StandardOutput {
public:
    StandardOutput();
    ~StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Flushes and closes standard output at the end of the run. Returns `status`, or, when any output failed to
    // reach its destination (a full disk, /dev/full), prints "verdigo-host: cannot write standard output: REASON" on
    // standard error and returns EXIT_FAILURE.
    int Close(int status);

private:
    class ReasonKeepingBuffer : public std::streambuf {
    public:
        explicit ReasonKeepingBuffer(std::streambuf* inner) : inner_(inner) {}
        std::streambuf* Inner() const { return inner_; }
        // The system's reason for the latest write that failed, or 0.
        int LastError() const { return lastError_; }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

    private:
        // Keeps errno, which the failed call set.
        void KeepReason();
        std::streambuf* inner_;
        int lastError_ = 0;
    };

    ReasonKeepingBuffer buffer_;
};

} // namespace verdigo::cli
