#include "core/node_names.h"

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <optional>
#include <string_view>

namespace verdigo::host {
namespace {

// A new node's number is written at least this wide: "Box001".
constexpr size_t kLeastNumberWidth = 3;
// Larger numbers are not counted: no scene holds enough nodes for the lowest free number to reach them, and one more
// than this still fits the counter.
constexpr std::uint64_t kLargestCountedNumber = 1'000'000'000'000'000'000ULL;

size_t TrailingDigitsAt(const std::wstring& name)
{
    size_t at = name.size();
    while (at > 0 && iswdigit(name[at - 1])) --at;
    return at;
}

std::wstring Padded(std::uint64_t number, size_t width)
{
    std::wstring digits = std::to_wstring(number);
    if (digits.size() < width) digits.insert(0, width - digits.size(), L'0');
    return digits;
}

// The number the digits write, if it is one that is counted.
std::optional<std::uint64_t> NumberOf(std::wstring_view digits)
{
    std::uint64_t number = 0;
    for (const wchar_t digit : digits) {
        if (number > kLargestCountedNumber / 10) return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(digit - L'0');
    }
    if (number == 0 || number > kLargestCountedNumber) return std::nullopt;
    return number;
}

// `number` lies in no run yet.
void Take(std::map<std::uint64_t, std::uint64_t>& runs, std::uint64_t number)
{
    const auto next = runs.upper_bound(number);
    const auto previous = next == runs.begin() ? runs.end() : std::prev(next);
    const bool joinsPrevious = previous != runs.end() && previous->second + 1 == number;
    const bool joinsNext = next != runs.end() && next->first == number + 1;
    if (joinsPrevious) {
        previous->second = joinsNext ? next->second : number;
    } else {
        runs[number] = joinsNext ? next->second : number;
    }
    if (joinsNext) runs.erase(next);
}

// `number` lies in a run.
void Free(std::map<std::uint64_t, std::uint64_t>& runs, std::uint64_t number)
{
    const auto run = std::prev(runs.upper_bound(number));
    const auto [first, last] = *run;
    runs.erase(run);
    if (first < number) runs[first] = number - 1;
    if (number < last) runs[number + 1] = last;
}

} // namespace

void NodeNames::Add(HostNode& node)
{
    std::map<ULONG, HostNode*>& named = byName_[node.GetName()];
    named.emplace(node.GetHandle(), &node);
    if (named.size() == 1) Count(node.GetName(), true);
}

void NodeNames::Remove(HostNode& node)
{
    const auto found = byName_.find(node.GetName());
    if (found == byName_.end()) return;
    found->second.erase(node.GetHandle());
    if (!found->second.empty()) return;
    byName_.erase(found);
    Count(node.GetName(), false);
}

HostNode* NodeNames::Find(const std::wstring& name) const
{
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.begin()->second;
}

std::wstring NodeNames::Unique(const std::wstring& base)
{
    if (!Find(base)) return base;
    const size_t digitsAt = TrailingDigitsAt(base);
    const std::wstring stem = base.substr(0, digitsAt);
    const size_t width = std::max(base.size() - digitsAt, kLeastNumberWidth);
    const NumberRuns& runs = RunsOf(stem, width);
    const bool oneTaken = !runs.empty() && runs.begin()->first == 1;
    return stem + Padded(oneTaken ? runs.begin()->second + 1 : 1, width);
}

void NodeNames::Count(const std::wstring& name, bool taken)
{
    const size_t digitsAt = TrailingDigitsAt(name);
    const std::wstring_view digits = std::wstring_view(name).substr(digitsAt);
    const std::optional<std::uint64_t> number = NumberOf(digits);
    if (digits.size() < kLeastNumberWidth || !number) return;
    // Padding puts zeros in front up to the width and never in front of a wider number: digits with a zero in
    // front write their number at their own width only, others at every width up to theirs.
    const size_t narrowest = digits.front() == L'0' ? digits.size() : kLeastNumberWidth;
    for (size_t width = narrowest; width <= digits.size(); ++width) {
        const RunsKey key{name.substr(0, digitsAt), width};
        if (taken) {
            Take(numbers_[key], *number);
            continue;
        }
        const auto kept = numbers_.find(key);
        Free(kept->second, *number);
        if (kept->second.empty()) numbers_.erase(kept);
    }
}

const NodeNames::NumberRuns& NodeNames::RunsOf(const std::wstring& stem, size_t width) const
{
    static const NumberRuns none;
    const auto kept = numbers_.find({stem, width});
    return kept == numbers_.end() ? none : kept->second;
}

} // namespace verdigo::host
