#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iostream>

#include "script/command.h"

namespace verdigo::script {

// The progress of script lines that run long (a drag of many steps, a large load). A line that has run for
// kQuietSpan prints each step it reports as "FILE:LINE COMMAND: done/total" on the error stream, at most four a
// second and always the last; a shorter line prints nothing, so the output of a quick script stays its own.
class LineProgress {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Where the time comes from: the steady clock, or a test's own that makes seconds pass at once.
    using Clock = std::function<TimePoint()>;
    static constexpr std::chrono::seconds kQuietSpan{2};

    explicit LineProgress(Clock clock = std::chrono::steady_clock::now, std::ostream& out = std::cerr);

    // The running line: while it lives, ReportLineSteps reaches it (on the thread that made it). The lines of an
    // included file run inside the include line, which reports no steps of its own.
    class Line {
    public:
        Line(LineProgress& progress, const Command& command);
        ~Line();
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;
        void Step(std::size_t done, std::size_t total);

    private:
        LineProgress& progress_;
        const Command& command_;
        TimePoint start_;
        // The first step past kQuietSpan lies more than an interval after the start, so it always prints.
        TimePoint lastPrint_;
    };

private:
    Clock clock_;
    std::ostream& out_;
};

// For handlers of lines that may run long: `done` of `total` steps of the running line. Nothing outside a line.
void ReportLineSteps(std::size_t done, std::size_t total);

} // namespace verdigo::script
