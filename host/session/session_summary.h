#pragma once
// What a session's steps report for its closing summary: the lines that describe them, in the order the steps
// ran, the counts they took under a label (instances after a step) for later steps to check against, and the files
// they wrote.
#include <map>
#include <optional>
#include <set>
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

    // A file written again stays listed once.
    void NoteFile(const std::string& path) { files_.insert(path); }
    const std::set<std::string>& Files() const { return files_; }

private:
    std::vector<SummaryLine> lines_;
    std::set<std::string> files_;
    std::map<std::string, long long> counts_;
};

} // namespace verdigo::host
