/*
 * Rate-limits progress lines with one mutex and one last-print time shared by every label, so
 * reports from different loops also throttle each other.
 */
#include "script/progress.h"

#include <chrono>
#include <mutex>

namespace verdigo::script {

void Progress(const std::string& label, std::size_t done, std::size_t total, std::ostream& out)
{
    using Clock = std::chrono::steady_clock;
    static std::mutex mutex;
    static Clock::time_point lastPrint;
    const std::lock_guard<std::mutex> lock(mutex);
    const Clock::time_point now = Clock::now();
    if (done != 0 && done < total && now - lastPrint < kProgressInterval) return;
    lastPrint = now;
    out << label << ": " << done << "/" << total << std::endl;
}

} // namespace verdigo::script

