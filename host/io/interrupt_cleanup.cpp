#include "io/interrupt_cleanup.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace verdigo::host {

namespace {

const int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kInterruptCount = sizeof(kInterrupts) / sizeof(kInterrupts[0]);

// What the handler reads. It may only do async-signal-safe work, so the path and the actions it restores are set
// before it is installed and are not touched while it is.
std::atomic<const char*> removedPath{nullptr};
struct sigaction previousActions[kInterruptCount];
bool installed[kInterruptCount];

sigset_t InterruptSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kInterrupts) sigaddset(&set, signal);
    return set;
}

// Removes the file, puts back what the signal did before and sends it again: it is held until this handler
// returns, and then takes its course (the default action ends the process with the signal's status).
extern "C" void RemoveThenResignal(int signal)
{
    const int savedErrno = errno;
    if (const char* path = removedPath.load()) unlink(path);
    for (int k = 0; k < kInterruptCount; ++k) {
        if (kInterrupts[k] == signal) sigaction(signal, &previousActions[k], nullptr);
    }
    raise(signal);
    errno = savedErrno;
}

} // namespace

HeldInterrupts::HeldInterrupts()
{
    const sigset_t interrupts = InterruptSet();
    pthread_sigmask(SIG_BLOCK, &interrupts, &previousMask_);
}

HeldInterrupts::~HeldInterrupts()
{
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

RemovedOnInterrupt::RemovedOnInterrupt(const char* path)
{
    removedPath.store(path);
    struct sigaction action {};
    action.sa_handler = RemoveThenResignal;
    action.sa_mask = InterruptSet();
    action.sa_flags = SA_RESTART;
    for (int k = 0; k < kInterruptCount; ++k) {
        sigaction(kInterrupts[k], nullptr, &previousActions[k]);
        installed[k] = previousActions[k].sa_handler != SIG_IGN;
        if (installed[k]) sigaction(kInterrupts[k], &action, nullptr);
    }
}

RemovedOnInterrupt::~RemovedOnInterrupt()
{
    for (int k = 0; k < kInterruptCount; ++k) {
        if (installed[k]) sigaction(kInterrupts[k], &previousActions[k], nullptr);
    }
    removedPath.store(nullptr);
}

} // namespace verdigo::host
