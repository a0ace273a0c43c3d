#pragma once
// The command panel: it shows the rollups of the object being edited, one below the other. Editing a node's object
// calls its BeginEditParams, through which the object (or its class descriptor) adds its rollup pages; editing
// another node, or none, first calls EndEditParams of the one before. While no page is shown, the panel shows its
// rollup stand-in.
#include <max.h>

#include <vector>

#include "ui/host_windows.h"

namespace verdigo::host {

class CommandPanel {
public:
    CommandPanel(IObjParam& ip, HostWindows& windows) : ip_(ip), windows_(windows) {}
    CommandPanel(const CommandPanel&) = delete;
    CommandPanel& operator=(const CommandPanel&) = delete;

    // Ends the editing of the current node (if any) and begins that of `node` (none for null). Editing the node
    // already edited changes nothing.
    void Edit(INode* node);
    INode* EditedNode() const { return editedNode_; }

    HWND AddRollupPage(HINSTANCE instance, const MCHAR* dlgTemplate, DLGPROC procedure, LPARAM param);
    void DeleteRollupPage(HWND page);
    // Top first.
    const std::vector<HWND>& Pages() const { return pages_; }

private:
    void ShowStandInUnlessPages();

    IObjParam& ip_;
    HostWindows& windows_;
    INode* editedNode_ = nullptr;
    Animatable* edited_ = nullptr;
    std::vector<HWND> pages_;
};

} // namespace verdigo::host
