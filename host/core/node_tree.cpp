#include "core/node_tree.h"

#include <vector>

namespace verdigo::host {

void ForEachNode(INode* node, const std::function<void(INode*)>& visit)
{
    std::vector<INode*> pending;
    if (node) pending.push_back(node);
    while (!pending.empty()) {
        INode* next = pending.back();
        pending.pop_back();
        visit(next);
        // Last child first onto the stack, so that the first child comes out first.
        for (int i = next->NumberOfChildren() - 1; i >= 0; --i) {
            if (INode* child = next->GetChildNode(i)) pending.push_back(child);
        }
    }
}

} // namespace verdigo::host
