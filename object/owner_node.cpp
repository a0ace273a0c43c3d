#include "verdigo_tool_object.h"

#include <vector>

// The first node, in pre-order with children in index order, under `root` whose object is `object`. A loop over a
// stack of its own: the tree is as deep as the user's parent chains, which no call stack is sure to hold.
static INode* FindNodeReferencing(INode* root, Object* object)
{
    if (!root || !object) return nullptr;
    std::vector<INode*> pending{root};
    while (!pending.empty()) {
        INode* node = pending.back();
        pending.pop_back();
        if (node->GetObjectRef() == object) return node;
        // Last child first onto the stack, so that the first child comes out first.
        for (int i = node->NumberOfChildren() - 1; i >= 0; --i) {
            if (INode* child = node->GetChildNode(i)) pending.push_back(child);
        }
    }
    return nullptr;
}

INode* VerdigoToolObject::FindOwnerNode()
{
    Interface* core = GetCOREInterface();
    if (!core) return nullptr;
    if (ownerHandle != 0) {
        INode* cached = core->GetINodeByHandle(ownerHandle);
        if (cached && cached->GetObjectRef() == this) return cached;
        ownerHandle = 0;
    }
    INode* root = core->GetRootNode();
    if (!root) return nullptr;
    INode* answer = FindNodeReferencing(root, this);
    if (!answer) return nullptr;
    ownerHandle = answer->GetHandle();
    return answer;
}
