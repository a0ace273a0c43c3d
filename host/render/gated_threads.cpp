/*
 * Start queues threads that each wait on a shared future; OpenAndJoin sets the promise once and
 * joins them all, and the destructor does the same.
 */
#include "render/gated_threads.h"

#include <system_error>

GatedThreads::GatedThreads(int refusedStart) : refusedStart_(refusedStart), gate_(open_.get_future().share()) {}

GatedThreads::~GatedThreads() { OpenAndJoin(); }

void GatedThreads::Start(std::function<void()> work)
{
    // For example, with refusedStart 3 the third Start throws before any thread is made; with 0 no
    // start is refused.
    if (Started() + 1 == refusedStart_) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    threads_.emplace_back([gate = gate_, work = std::move(work)] {
        gate.wait();
        work();
    });
}

void GatedThreads::OpenAndJoin()
{
    if (!opened_) {
        opened_ = true;
        open_.set_value();
    }
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}
