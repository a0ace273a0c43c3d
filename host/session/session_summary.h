#pragma once
// What a session's steps report for its closing summary: the lines that describe them, in the order the steps
// ran, and the counts they took under a label (instances after a step) for later steps to check against.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace verdigo::host {

struct SummaryLine {
    std::string label;
    std::string text;
};

class SessionSummary {
public:
    void AddLine(const std::string& label, const std::string& text) { lines_.push_back({label, text}); }
    const std::vector<SummaryLine>& Lines() const { return lines_; }

    // A later count under the same label replaces the earlier one.
    void SetCount(const std::string& label, long long count) { counts_[label] = count; }
    std::optional<long long> Count(const std::string& label) const;

private:
    std::vector<SummaryLine> lines_;
    std::map<std::string, long long> counts_;
};

} // namespace verdigo::host
