// The host keeps each node's children in order (the order the scene draws and saves them in) and one selected node,
// through every addition, move, deletion and selection. After every step of each sequence below, each node's
// children and every node's selection must be what a plain model of the tree gives.
#include "core/host_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace verdigo::host {
namespace {

// The tree as names: each parent's children in order ("" is the root), and the selected node ("" for none).
struct TreeModel {
    std::map<std::wstring, std::vector<std::wstring>> children;
    std::map<std::wstring, std::wstring> parent;
    std::wstring selected;

    void Attach(const std::wstring& name, const std::wstring& to)
    {
        Detach(name);
        children[to].push_back(name);
        parent[name] = to;
    }
    void Detach(const std::wstring& name)
    {
        const auto found = parent.find(name);
        if (found == parent.end()) return;
        std::vector<std::wstring>& siblings = children[found->second];
        siblings.erase(std::find(siblings.begin(), siblings.end(), name));
        parent.erase(found);
    }
    void Delete(const std::wstring& name)
    {
        for (const std::wstring& child : std::vector<std::wstring>(children[name])) Attach(child, L"");
        Detach(name);
        children.erase(name);
        if (selected == name) selected.clear();
    }
};

std::vector<std::wstring> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::wstring> words;
    for (std::string word; in >> word;) words.emplace_back(word.begin(), word.end());
    return words;
}

// "add A B", "attach PARENT A B", "detach PARENT A", "delete A B" (one after the other, nothing read between),
// "select [A]", "reset".
void Apply(HostCore& core, TreeModel& model, const std::string& step)
{
    std::vector<std::wstring> args = Words(step);
    const std::wstring verb = args.front();
    args.erase(args.begin());
    if (verb == L"add") {
        for (const std::wstring& name : args) {
            core.AddNode(name, nullptr);
            model.Attach(name, L"");
        }
    } else if (verb == L"attach") {
        for (size_t k = 1; k < args.size(); ++k) {
            core.FindNode(args[0])->AttachChild(core.FindNode(args[k]));
            model.Attach(args[k], args[0]);
        }
    } else if (verb == L"detach") {
        // A node that is not the parent's child stays where it is.
        core.FindNode(args[0])->DetachChild(core.FindNode(args[1]));
        const auto parent = model.parent.find(args[1]);
        if (parent != model.parent.end() && parent->second == args[0]) model.Detach(args[1]);
    } else if (verb == L"delete") {
        for (const std::wstring& name : args) {
            core.DeleteNode(core.FindNode(name));
            model.Delete(name);
        }
    } else if (verb == L"select") {
        core.SelectNode(args.empty() ? nullptr : core.FindNode(args[0]));
        model.selected = args.empty() ? L"" : args[0];
    } else if (verb == L"reset") {
        core.DeleteAllNodes();
        model = TreeModel();
    } else {
        ADD_FAILURE() << "unknown step " << step;
    }
}

void ExpectChildren(HostNode& node, const std::wstring& name, TreeModel& model)
{
    std::vector<std::wstring> children;
    const int count = node.NumberOfChildren();
    for (int i = 0; i < count; ++i) {
        auto* child = static_cast<HostNode*>(node.GetChildNode(i));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->Parent(), &node);
        children.emplace_back(child->GetName());
    }
    EXPECT_EQ(node.GetChildNode(count), nullptr);
    EXPECT_EQ(children, model.children[name]) << "children of " << std::string(name.begin(), name.end());
}

TEST(NodeTreeEdits, ChildOrderAndSelectionAgreeWithAModelAfterEveryStep)
{
    const char* const rows[] = {
        "add A B C D; delete B; select C",
        // Deletions in a row, with no look at the children between them: as many as stay, then one more.
        "add A B C D; delete D C",
        "add A B C D E; delete E D C",
        "add A B C D E F; delete A B C D",
        "add A B C D E F; delete F A E B; add G",
        // A deleted node's children go to the end of the root's, in their order.
        "add P A B C; attach P A B C; delete B; add D; attach P D; delete P",
        "add A B C; attach A B; attach B C; delete A",
        "add A B C D; attach D A B C; delete D B",
        "add P A B C; attach P A B C; delete B P",
        "add A B C D; delete B, reset; add E",
        "add P Q A B; attach P A B; detach P A, attach Q B, delete P",
        "add P Q A; attach Q A; detach P A; detach Q A",
        // A node moved from one parent to another.
        "add A B C; attach C A; attach B A; attach C B",
        "add A B C D; attach A B C D; attach B C D; attach A D C",
        // One node selected at a time; none once it is deleted or the scene is reset.
        "add A B C; select A; select B; select C; select",
        "add A B C; select B; delete B; select A; delete A; select C",
        "add A B; select A; reset; add C; select C; delete C; add D",
        "add A B; attach A B; select B; delete A; select A",
    };
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        HostCore core;
        TreeModel model;
        std::istringstream steps(row);
        // Steps joined by ',' run with no look at the tree between them.
        for (std::string step; std::getline(steps, step, ';');) {
            SCOPED_TRACE(step);
            std::istringstream parts(step);
            for (std::string part; std::getline(parts, part, ',');) Apply(core, model, part);
            ExpectChildren(*core.Root(), L"", model);
            for (const auto& [handle, node] : core.Nodes()) {
                const std::wstring name = node->GetName();
                ExpectChildren(*node, name, model);
                EXPECT_EQ(node->Selected(), name == model.selected ? 1 : 0) << std::string(name.begin(), name.end());
            }
        }
    }
}

// Selecting the node that is selected changes nothing it shows; selecting another changes the two concerned alone.
TEST(NodeTreeEdits, SelectionChangesShowOnlyOnTheNodesConcerned)
{
    HostCore core;
    HostNode* a = core.AddNode(L"A", nullptr);
    HostNode* b = core.AddNode(L"B", nullptr);
    HostNode* c = core.AddNode(L"C", nullptr);
    core.SelectNode(a);
    const auto revisionA = a->DisplayRevision();
    const auto revisionB = b->DisplayRevision();
    const auto revisionC = c->DisplayRevision();
    core.SelectNode(a);
    EXPECT_EQ(a->DisplayRevision(), revisionA);
    core.SelectNode(b);
    EXPECT_NE(a->DisplayRevision(), revisionA);
    EXPECT_NE(b->DisplayRevision(), revisionB);
    EXPECT_EQ(c->DisplayRevision(), revisionC);
    // The root is no node of the scene to select: selecting it leaves none selected.
    core.SelectNode(core.Root());
    EXPECT_EQ(core.Root()->Selected(), 0);
    EXPECT_EQ(b->Selected(), 0);
}

} // namespace
} // namespace verdigo::host
