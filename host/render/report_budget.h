#pragma once
// A render keeps its report (every rendered instance of every frame) for the commands that check it and write it,
// so the report's memory is bounded before it is spent: a render that would exceed the bound fails with a reason
// instead of running the process out of memory.
#include <cstddef>

struct RenderedInstance;

// The report's bound, both as a render keeps it and as a file: about 7 million entries with short names in memory,
// about 4 million in the file.
const std::size_t kRenderReportLimitBytes = std::size_t(1) << 30;

// What a budget counts, as its failure names it: the report as a render keeps it, or as it is written.
enum class ReportMeasure { Kept, WrittenAsJson };

class ReportBudget {
public:
    ReportBudget(std::size_t limitBytes, std::size_t frames, ReportMeasure measure = ReportMeasure::Kept);

    // Takes `bytes` more for the report, or throws std::runtime_error when they would exceed the limit.
    void Take(std::size_t bytes);
    // Throws std::runtime_error when the frames done so far, and as much again for each frame still to come, would
    // exceed the limit: a render too large fails after its first frame, not after many.
    void Project(std::size_t framesDone) const;

    // The bytes one entry holds beyond its fixed size: its names' heap blocks.
    static std::size_t NameBytes(const RenderedInstance& instance);

private:
    [[noreturn]] void Exceeded() const;

    std::size_t limit_;
    std::size_t frames_;
    ReportMeasure measure_;
    std::size_t used_ = 0;
};
