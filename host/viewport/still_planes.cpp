/*
 * Redraws a viewport by sorting the nodes under root into host-object nodes, kept with their
 * display revisions, and every other node. It then either clears the image or restores saved
 * colour and depth planes and draws only the nodes that follow them. Collect refills still_ and
 * changing_ on every redraw. PlanesFit compares still_ with drawn_, which is the still_ of the
 * last redraw that saved. SavePoint picks where the next save falls. Redraw calls Collect first
 * because the other two read still_.
 */
#include "viewport/still_planes.h"

#include <limits>
#include <unordered_map>

#include "core/host_node.h"
#include "core/node_tree.h"
#include "scene/mesh_object.h"

namespace verdigo::host {

void StillPlanes::Collect(INode* root)
{
    still_.clear();
    changing_.clear();
    ForEachNode(root, [&](INode* node) {
        Object* object = node->GetObjectRef();
        if (!object) return;
        // Only the host's own nodes tell of every change; a node of any other kind may show differently each time.
        const auto* hostNode = dynamic_cast<const HostNode*>(node);
        if (hostNode && IsHostObject(object)) {
            still_.push_back(StillNode{node, hostNode->DisplayRevision()});
        } else {
            changing_.push_back(node);
        }
    });
}

bool StillPlanes::PlanesFit() const
{
    // With fewer still nodes than the planes hold they cannot fit, and testing this first keeps
    // still_[i] in range. Revisions are compared position by position.
    if (!saved_ || kept_ > still_.size()) return false;
    for (size_t i = 0; i < kept_; ++i) {
        if (still_[i].revision != drawn_[i].revision) return false;
    }
    return true;
}

size_t StillPlanes::SavePoint() const
{
    std::unordered_map<INode*, std::uint64_t> revisions;
    for (const StillNode& drawn : drawn_) revisions.emplace(drawn.node, drawn.revision);
    for (size_t i = 0; i < still_.size(); ++i) {
        const auto found = revisions.find(still_[i].node);
        // Nodes new since the last save are missing from revisions and do not stop the search. For
        // example, drawn {A:3, B:7} with still_ A:3, C:1, B:8 gives 2, so the save comes before B.
        if (found != revisions.end() && found->second != still_[i].revision) return i;
    }
    return still_.size();
}

void StillPlanes::Redraw(INode* root, RasterImage& image, HostGraphicsWindow& graphics,
                         const std::function<void(INode*)>& display)
{
    Collect(root);
    size_t from = 0;
    // No index equals max, so a redraw that restores planes or clears without keeping never saves.
    size_t savePoint = std::numeric_limits<size_t>::max();
    if (!keep_) {
        image.Clear(background_);
    } else if (PlanesFit()) {
        image.RestorePlanes(planes_);
        graphics.SetState(state_);
        from = kept_;
    } else {
        image.Clear(background_);
        savePoint = SavePoint();
    }
    // The planes and the nodes they hold change together: a display that throws leaves the last saved ones whole.
    const auto save = [&] {
        image.SavePlanes(planes_);
        state_ = graphics.State();
        drawn_ = still_;
        kept_ = savePoint;
        saved_ = true;
    };
    for (size_t i = from; i < still_.size(); ++i) {
        // The save comes before display(i), so the planes hold exactly nodes 0..i-1, matching
        // kept_ = i.
        if (i == savePoint) save();
        display(still_[i].node);
    }
    // A save point equal to the size means no still node changed: save after all of them, before
    // the changing nodes.
    if (savePoint == still_.size()) save();
    for (INode* node : changing_) display(node);
}

} // namespace verdigo::host
