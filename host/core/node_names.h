#pragma once
// The scene's nodes by name, and the free names the host gives new nodes, both kept as names change so that a
// look-up costs the same in a scene of any size. Nodes tell it when they join, rename and leave (see HostNode).
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/host_node.h"

namespace verdigo::host {

class NodeNames {
public:
    void Add(HostNode& node);
    // Under the name the node has now.
    void Remove(HostNode& node);

    // The node of that name with the lowest handle (names need not be unique), or null.
    HostNode* Find(const std::wstring& name) const;
    // `base` when no node has that name, else base with its trailing number (at least three digits wide) set to
    // the lowest that gives a free name: "Box001", "Box002", ...
    std::wstring Unique(const std::wstring& base);

private:
    // Runs of consecutive numbers that the names of one stem and width take, first number to last.
    using NumberRuns = std::map<std::uint64_t, std::uint64_t>;
    using RunsKey = std::pair<std::wstring, size_t>;   // stem, width

    // A name taken or freed under its number, at every width that writes it.
    void Count(const std::wstring& name, bool taken);
    const NumberRuns& RunsOf(const std::wstring& stem, size_t width) const;

    std::unordered_map<std::wstring, std::map<ULONG, HostNode*>> byName_;
    // Only stems and widths that some name takes a number of.
    std::map<RunsKey, NumberRuns> numbers_;
};

} // namespace verdigo::host
