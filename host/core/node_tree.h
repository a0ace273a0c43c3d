#pragma once
// Walks over the node tree. Loaded scenes may nest nodes hundreds of thousands deep, so no walk may recurse.
#include <max.h>

#include <functional>

namespace verdigo::host {

// Visits the node and everything under it, in pre-order (a parent before its children, children in order).
void ForEachNode(INode* node, const std::function<void(INode*)>& visit);

} // namespace verdigo::host
