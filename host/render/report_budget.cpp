/*
 * Counts the bytes a report takes against a fixed limit. The first overrun becomes an exception
 * whose text names the frame count, the limit in MiB and what was measured.
 */
#include "render/report_budget.h"

#include <stdexcept>
#include <string>

#include "render/render_driver.h"

namespace {

const std::size_t kBytesPerMiB = std::size_t(1) << 20;
// The longest name a string holds without a heap block of its own.
const std::size_t kInlineNameLength = std::string().capacity();

std::size_t HeapBytes(const std::string& name)
{
    // A heap block counts its capacity plus the terminating null, and a name short enough to sit
    // inline costs nothing beyond the entry's fixed size.
    return name.capacity() > kInlineNameLength ? name.capacity() + 1 : 0;
}

} // namespace

ReportBudget::ReportBudget(std::size_t limitBytes, std::size_t frames, ReportMeasure measure)
    : limit_(limitBytes), frames_(frames), measure_(measure)
{
}

void ReportBudget::Take(std::size_t bytes)
{
    // Comparing against limit minus used, rather than used plus bytes, keeps the sum from
    // wrapping. Since used_ never passes limit_, the subtraction cannot wrap either.
    if (bytes > limit_ - used_) Exceeded();
    used_ += bytes;
}

void ReportBudget::Project(std::size_t framesDone) const
{
    // used / done * frames > limit, exactly: the products of two sizes fit in 128 bits.
    using Wide = unsigned __int128;
    // For example, 300 MiB used after 1 of 4 frames gives 300*4 = 1200 against 1024*1 = 1024, so
    // it throws.
    if (static_cast<Wide>(used_) * frames_ > static_cast<Wide>(limit_) * framesDone) Exceeded();
}

std::size_t ReportBudget::NameBytes(const RenderedInstance& instance)
{
    return HeapBytes(instance.source) + HeapBytes(instance.material);
}

void ReportBudget::Exceeded() const
{
    const char* counted =
        measure_ == ReportMeasure::Kept ? "(every rendered instance of every frame, with its names)" : "as JSON";
    // The limit is shown in whole MiB rounded down, so a limit under 1 MiB reads as 0 MiB.
    throw std::runtime_error("the report of " + std::to_string(frames_) + (frames_ == 1 ? " frame" : " frames") +
                             " would take more than " + std::to_string(limit_ / kBytesPerMiB) + " MiB " + counted +
                             "; render fewer frames or fewer instances");
}
