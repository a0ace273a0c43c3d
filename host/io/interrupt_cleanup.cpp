#include "io/interrupt_cleanup.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

namespace verdigo::host {

namespace {

const int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr int kInterruptCount = sizeof(kInterrupts) / sizeof(kInterrupts[0]);

// What the handler reads. It may only do async-signal-safe work, so the names are atomic slots (null when free),
// each set after its folder and cleared before it, and the actions it restores are set before it is installed and
// are not touched while it is.
std::atomic<const char*> removedNames[kMostFilesRemovedOnInterrupt];
std::atomic<int> removedFolders[kMostFilesRemovedOnInterrupt];
struct sigaction previousActions[kInterruptCount];
bool installed[kInterruptCount];
// Claiming and freeing slots, and installing the handler for the first file and putting back what was there after
// the last, as one step between threads.
std::mutex slotsMutex;
int filesRemovedOnInterrupt = 0;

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
    for (int slot = 0; slot < kMostFilesRemovedOnInterrupt; ++slot) {
        if (const char* name = removedNames[slot].load()) unlinkat(removedFolders[slot].load(), name, 0);
    }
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

RemovedOnInterrupt::RemovedOnInterrupt(int folder, const char* name)
{
    const std::lock_guard<std::mutex> lock(slotsMutex);
    slot_ = 0;
    while (slot_ < kMostFilesRemovedOnInterrupt && removedNames[slot_].load()) ++slot_;
    if (slot_ == kMostFilesRemovedOnInterrupt) {
        throw std::length_error("more files are being written at once than an interrupt can remove");
    }
    removedFolders[slot_].store(folder);
    removedNames[slot_].store(name);
    if (filesRemovedOnInterrupt++ > 0) return;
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
    const std::lock_guard<std::mutex> lock(slotsMutex);
    removedNames[slot_].store(nullptr);
    if (--filesRemovedOnInterrupt > 0) return;
    for (int k = 0; k < kInterruptCount; ++k) {
        if (installed[k]) sigaction(kInterrupts[k], &previousActions[k], nullptr);
    }
}

} // namespace verdigo::host
