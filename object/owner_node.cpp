#include "verdigo_tool_object.h"

// The first node, in pre-order with children in index order, under `node` whose object is `object`.
static INode* FindNodeReferencing(INode* node, Object* object)
{
    if (!node || !object) return nullptr;
    if (node->GetObjectRef() == object) return node;
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        if (INode* found = FindNodeReferencing(node->GetChildNode(i), object)) return found;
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
