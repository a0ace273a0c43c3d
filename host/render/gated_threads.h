#pragma once
// Threads that begin together: none runs its work until its owner opens the gate, so a thread the system refuses
// is always refused while the ones started before it still wait, however the machine schedules them.
#include <functional>
#include <future>
#include <thread>
#include <vector>

class GatedThreads {
public:
    // With `refusedStart` > 0, that start (counted from 1) fails as the system fails one when it has no thread to
    // give, without asking the system.
    explicit GatedThreads(int refusedStart = 0);
    // Opens the gate and joins, also when a start failed: no thread outlives its owner.
    ~GatedThreads();
    GatedThreads(const GatedThreads&) = delete;
    GatedThreads& operator=(const GatedThreads&) = delete;

    // Starts a thread that runs `work` once the gate opens; throws std::system_error when the system refuses it.
    void Start(std::function<void()> work);
    // Lets every started thread run its work and waits for all of them.
    void OpenAndJoin();
    int Started() const { return static_cast<int>(threads_.size()); }

private:
    int refusedStart_;
    std::promise<void> open_;
    std::shared_future<void> gate_;
    bool opened_ = false;
    std::vector<std::thread> threads_;
};
