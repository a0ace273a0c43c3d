/*
 * Times each running script line against an injectable clock and prints its reported steps once
 * the line has run for kQuietSpan. A thread-local pointer lets the free function ReportLineSteps
 * reach the Line alive on the calling thread.
 */
#include "script/line_progress.h"

#include <utility>

#include "script/progress.h"

namespace verdigo::script {
namespace {

thread_local LineProgress::Line* runningLine = nullptr;

} // namespace

LineProgress::LineProgress(Clock clock, std::ostream& out) : clock_(std::move(clock)), out_(out) {}

LineProgress::Line::Line(LineProgress& progress, const Command& command)
    : progress_(progress), command_(command), start_(progress.clock_()), lastPrint_(start_)
{
    runningLine = this;
}

LineProgress::Line::~Line()
{
    runningLine = nullptr;
}

void LineProgress::Line::Step(std::size_t done, std::size_t total)
{
    const TimePoint now = progress_.clock_();
    if (now - start_ < kQuietSpan) return;
    // The final step (done >= total) skips the interval check, so the end of a long line always
    // prints.
    if (done < total && now - lastPrint_ < kProgressInterval) return;
    lastPrint_ = now;
    progress_.out_ << command_.file << ":" << command_.line << " " << command_.name << ": " << done << "/" << total
                   << std::endl;
}

void ReportLineSteps(std::size_t done, std::size_t total)
{
    if (runningLine) runningLine->Step(done, total);
}

} // namespace verdigo::script
