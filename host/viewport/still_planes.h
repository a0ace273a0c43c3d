#pragma once
// A viewport's redraw that starts from a saved picture of the still part of the scene, as interactive viewports do:
// the cost of a redraw after a brush move then grows with what may have changed, not with the scene.
//
// Every redraw draws the nodes in one order, whatever was saved: first the nodes of host objects, then every other
// node (a plug-in's object), each group in pre-order. The colour and depth planes are saved after the first of the
// host objects' nodes, up to the first one that changed since the last redraw that drew them all; a later redraw
// whose nodes still begin with exactly those (same nodes, same display revisions) restores the planes and draws
// only the nodes after them. So a picture started from the planes equals the picture drawn whole, byte for byte,
// whatever the rasteriser's rules for equal depths; and a node being moved, recoloured or selected stays out of
// the planes, to be drawn on every redraw, until a redraw cannot start from them.
#include <max.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "viewport/host_graphics_window.h"
#include "viewport/raster_image.h"

namespace verdigo::host {

class StillPlanes {
public:
    explicit StillPlanes(const Point3& background) : background_(background) {}

    // Clears the image (or restores the saved planes) and has `display` draw every node under root that has an
    // object, in the order above.
    void Redraw(INode* root, RasterImage& image, HostGraphicsWindow& graphics,
                const std::function<void(INode*)>& display);
    // On by default; off, every redraw clears the image and draws every node, and nothing is saved.
    void Keep(bool keep) { keep_ = keep; }

private:
    struct StillNode {
        INode* node;
        std::uint64_t revision;
    };
    // Splits the nodes under root into still_ and changing_.
    void Collect(INode* root);
    bool PlanesFit() const;
    // Where to save the planes in a redraw that draws every node: before the first node of still_ that changed
    // since the last such redraw.
    size_t SavePoint() const;

    Point3 background_;
    bool keep_ = true;
    // Of the current redraw: the nodes of host objects with their revisions, and every other node with an object.
    std::vector<StillNode> still_;
    std::vector<INode*> changing_;
    // Of the last redraw that drew every node: its still_, and how many of them the planes hold.
    bool saved_ = false;
    std::vector<StillNode> drawn_;
    size_t kept_ = 0;
    RasterImage::Planes planes_;
    HostGraphicsWindow::DrawingState state_{};
};

} // namespace verdigo::host
