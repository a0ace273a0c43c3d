// The host finds nodes by name and names new ones from an index it keeps as nodes come, are renamed and go. After
// every step of each sequence below, every look-up must give what a scan over all nodes gives, and a new name must
// be the one that trying numbers from 1 up finds.
#include "core/host_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "core/narrow_text.h"
#include "io/scene_file.h"
#include "scene/mesh_object.h"
#include "scene/object_classes.h"
#include "viewport/creation_mode.h"
#include "script_test_folder.h"

namespace verdigo::host {
namespace {

// The node of that name with the lowest handle, by a scan over all of them.
HostNode* ScannedNode(HostCore& core, const std::wstring& name)
{
    for (const auto& [handle, node] : core.Nodes()) {
        if (name == node->GetName()) return node.get();
    }
    return nullptr;
}

// The free name found by trying numbers from 1 up, each against a scan.
std::wstring SearchedName(HostCore& core, const std::wstring& base)
{
    if (!ScannedNode(core, base)) return base;
    size_t digitsAt = base.size();
    while (digitsAt > 0 && iswdigit(base[digitsAt - 1])) --digitsAt;
    const std::wstring stem = base.substr(0, digitsAt);
    const size_t width = std::max<size_t>(base.size() - digitsAt, 3);
    for (unsigned long number = 1;; ++number) {
        std::wstring digits = std::to_wstring(number);
        if (digits.size() < width) digits.insert(0, width - digits.size(), L'0');
        if (!ScannedNode(core, stem + digits)) return stem + digits;
    }
}

// An object that names its node as it is told, created as the plug-in's object is: by the host's creation mode.
class NamingObject : public HostHelperObject {
public:
    explicit NamingObject(std::wstring name) : name_(std::move(name)) {}
    void InitNodeName(MSTR& name) override { name = name_.c_str(); }
    CreateMouseCallBack* GetCreateMouseCallBack() override { return &callback_; }

private:
    class Waiting : public CreateMouseCallBack {
    public:
        int proc(ViewExp*, int, int, int, IPoint2, Matrix3&) override { return CREATE_CONTINUE; }
    };
    std::wstring name_;
    Waiting callback_;
};

class NamingClass : public ClassDesc {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return new NamingObject(name); }
    const MCHAR* ClassName() override { return L"Naming"; }
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(7, 7); }
    const MCHAR* Category() override { return L"Test"; }
    std::wstring name;
};

std::wstring Numbered(const std::wstring& stem, int number)
{
    std::wstring digits = std::to_wstring(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), L'0');
    return stem + digits;
}

// Plays one step: add NAME... | rename NAME NEW (the first node of that name) | delete NAME (the first) |
// create NAME (a creation whose object asks for NAME) | range STEM FROM TO (STEM001 ...) | save | load | reset.
// Returns the words of the step after its verb: the names to look up and to name new nodes after.
std::set<std::wstring> Play(HostCore& core, const std::string& step, const std::string& file)
{
    std::istringstream words(step);
    std::string verb;
    words >> verb;
    std::vector<std::wstring> args;
    for (std::string word; words >> word;) args.push_back(Wide(word));
    if (verb == "add") {
        for (const std::wstring& name : args) core.AddNode(name, new HostHelperObject);
    } else if (verb == "rename") {
        ScannedNode(core, args.at(0))->SetName(args.at(1));
    } else if (verb == "delete") {
        core.DeleteNode(ScannedNode(core, args.at(0)));
    } else if (verb == "create") {
        NamingClass naming;
        naming.name = args.at(0);
        HostViewport viewport(TopDownCamera(640));
        CreationMode creation(core, naming, viewport);
    } else if (verb == "range") {
        for (int number = std::stoi(args.at(1)); number <= std::stoi(args.at(2)); ++number) {
            core.AddNode(Numbered(args.at(0), number), new HostHelperObject);
        }
    } else if (verb == "save") {
        SaveSceneFile(core, file);
    } else if (verb == "load") {
        LoadScene(core, file, SceneObjectFactory(nullptr));
    } else if (verb == "reset") {
        core.DeleteAllNodes();
    } else {
        ADD_FAILURE() << "unknown step " << step;
    }
    return std::set<std::wstring>(args.begin(), args.end());
}

TEST(NodeNames, LookUpsAndNewNamesAgreeWithAScanAfterEveryStep)
{
    const struct {
        const char* steps;   // separated by ';'
        const wchar_t* base;
        const wchar_t* named;   // the new name for `base` at the end
    } rows[] = {
        {"", L"Box001", L"Box001"},
        {"add Box001", L"Box001", L"Box002"},
        {"add Box001; add Box002; delete Box001", L"Box002", L"Box001"},
        {"add Box001; add Box002; add Box003; delete Box002", L"Box001", L"Box002"},
        {"add Box001; add Box003; add Box002", L"Box001", L"Box004"},
        {"range Box 1 4; delete Box004; add Box004", L"Box001", L"Box005"},
        {"range Box 1 3; delete Box001", L"Box002", L"Box001"},
        {"range Box 1 3; delete Box003", L"Box001", L"Box003"},
        // Named by hand: a number above the free ones waits until the lower ones are taken.
        {"add Box001; add Box005", L"Box001", L"Box002"},
        {"range Box 1 4; add Box005", L"Box001", L"Box006"},
        // Two nodes of one name: the name is taken until both have gone or been renamed.
        {"add Box001; add Box001; delete Box001", L"Box001", L"Box002"},
        {"add Box001; add Box001; rename Box001 Crate", L"Box001", L"Box002"},
        {"add Box002; add Box001; add Box001; rename Box001 Crate; rename Box001 Lid", L"Box002", L"Box001"},
        {"add Box001; add Crate; rename Crate Box001; delete Box001", L"Box001", L"Box002"},
        {"add Box001; add Box002; rename Box001 Box003; rename Box003 Box001", L"Box001", L"Box003"},
        {"add Rock; add Rock001", L"Rock", L"Rock002"},
        // A number counts only written as the base's width writes it: zeros up to the width, none before more digits.
        {"add Box0001; add Box001", L"Box0001", L"Box0002"},
        {"add Box01; add Box001", L"Box01", L"Box002"},
        {"add Box001; add Box2; add Box02; add Box0002", L"Box001", L"Box002"},
        {"range Box 1 999", L"Box001", L"Box1000"},
        {"range Box 1 999; add Box1000", L"Box001", L"Box1001"},
        {"range Box 1 999; add Box01000", L"Box001", L"Box1000"},
        {"add 007; add 001", L"007", L"002"},
        {"add Box000 Box001", L"Box001", L"Box002"},
        // Names that begin as the numbered ones do but end otherwise, there before the first new name is asked for.
        {"add Box001 Box1&2 Box2x Box003x", L"Box001", L"Box002"},
        {"add Box001; add Box99999999999999999999999999", L"Box001", L"Box002"},
        {"add Box001 Box18446744073709551618", L"Box001", L"Box002"},   // 2 when it wraps past 2^64
        {"add Box001; add Box999999999999999999", L"Box001", L"Box002"},
        {"add Box001; add Box1000000000000000001", L"Box001", L"Box002"},
        // A loaded scene replaces every name; the nodes that were there go with theirs.
        {"add Box001; save; delete Box001; add Box002; load", L"Box001", L"Box002"},
        {"add Box001; add Box001; add Box003; save; reset; load; delete Box001", L"Box001", L"Box002"},
        {"range Box 1 3; reset; add Box002", L"Box002", L"Box001"},
        // Nodes made by creations, which name them from the object's name.
        {"create Thing001; create Thing001; delete Thing001; create Thing001", L"Thing001", L"Thing003"},
        {"add Thing; create Thing", L"Thing", L"Thing002"},
    };
    const ScriptTestFolder folder;
    const std::string file = folder.Path("names.vsc");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.steps);
        HostCore core;
        std::set<std::wstring> names{row.base, L"Missing"};
        const std::string steps = row.steps;
        for (size_t at = 0; at < steps.size();) {
            const size_t end = std::min(steps.find(';', at), steps.size());
            const std::string step = steps.substr(at, end - at);
            SCOPED_TRACE(step);
            names.merge(Play(core, step, file));
            std::set<std::wstring> found = names;
            for (const auto& [handle, node] : core.Nodes()) found.insert(node->GetName());
            for (const std::wstring& name : found) {
                EXPECT_EQ(core.FindNode(name), ScannedNode(core, name)) << Narrow(name.c_str());
            }
            for (const std::wstring& name : names) {
                EXPECT_EQ(core.UniqueNodeName(name), SearchedName(core, name)) << Narrow(name.c_str());
            }
            at = end + 1;
        }
        EXPECT_EQ(Narrow(core.UniqueNodeName(row.base).c_str()), Narrow(row.named));
    }
}

} // namespace
} // namespace verdigo::host
