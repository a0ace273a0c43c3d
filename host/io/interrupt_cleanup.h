#pragma once
// A file that is being written under a temporary name must not outlive a run that a user stops: SIGINT (Ctrl-C),
// SIGTERM, SIGHUP, SIGQUIT (Ctrl-\) and SIGPIPE (the reader of a pipe it writes to went away) remove it, then end the
// process as they would have (status 128 + the signal's number, as the shell sees it). A signal the process ignores
// (as under nohup) stays ignored. SIGKILL cannot be caught: it can leave the file behind.
#include <signal.h>

namespace verdigo::host {

// Holds back those signals in this thread while it exists, so that creating, renaming or removing a
// file and telling the handler about it happen as one step; a signal that came meanwhile is taken when it goes.
class HeldInterrupts {
public:
    HeldInterrupts();
    ~HeldInterrupts();
    HeldInterrupts(const HeldInterrupts&) = delete;
    HeldInterrupts& operator=(const HeldInterrupts&) = delete;

private:
    sigset_t previousMask_;
};

// The host writes one file at a time; a few more leave room for callers that hold two.
constexpr int kMostFilesRemovedOnInterrupt = 8;

// While it exists, the signals remove the file `name` (which must outlive it) in the open folder `folder` (AT_FDCWD:
// the working folder) before they take their course: the folder may have been renamed meanwhile. Several may exist at
// once, in any order, up to kMostFilesRemovedOnInterrupt; one more throws std::length_error.
class RemovedOnInterrupt {
public:
    RemovedOnInterrupt(int folder, const char* name);
    ~RemovedOnInterrupt();
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

private:
    int slot_;
};


} // namespace verdigo::host
