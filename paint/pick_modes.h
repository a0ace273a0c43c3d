#pragma once
// The pick modes that fill the source and surface lists and replace one source: each a host pick mode and its own
// node filter, with one static instance bound by the rollup to the object it edits.
#include <max.h>

#include <vector>

class VerdigoToolObject;
class MPainterDlgProc;

// What tells the modes apart besides their picks and filters.
struct PickModeTraits {
    const MCHAR* prompt;
    bool MPainterDlgProc::*flag;
    int button;
};

class NodePickMode : public PickModeCallback, public PickNodeCallback {
public:
    explicit NodePickMode(const PickModeTraits& traits) : traits_(traits) {}

    BOOL HitTest(IObjParam* ip, HWND hWnd, ViewExp* vpt, IPoint2 m, int flags) override;
    BOOL RightClick(IObjParam* ip, ViewExp* vpt) override;
    void EnterMode(IObjParam* ip) override;
    void ExitMode(IObjParam* ip) override;
    PickNodeCallback* GetFilter() override { return this; }
    bool IsActive() const;

    // The object whose lists the mode edits (set by the rollup as it starts the mode), and the node that the last
    // hit test found for the next pick.
    VerdigoToolObject* owner = nullptr;
    INode* lastHit = nullptr;

protected:
    // The node a pick takes: the hit test's, else the viewport's closest hit (when filterClosestHit, only if this
    // mode's filter accepts it). Clears lastHit.
    INode* TakePickedNode(ViewExp* vpt, bool filterClosestHit);
    // Appends the picked node's handle to the owner's `list` unless it stands there already (then `added` marks
    // what the new entry makes stale); the list box is refreshed and the views redrawn either way. FALSE: the mode
    // stays for the next pick.
    BOOL PickIntoList(ViewExp* vpt, std::vector<ULONG> VerdigoToolObject::*list, void (*added)(VerdigoToolObject&),
                      void (MPainterDlgProc::*refresh)());

private:
    void LeaveMode();
    const PickModeTraits& traits_;
};

class PickSrcMode : public NodePickMode {
public:
    PickSrcMode();
    BOOL Pick(IObjParam* ip, ViewExp* vpt) override;
    BOOL Filter(INode* node) override;
};

class PickSurfMode : public NodePickMode {
public:
    PickSurfMode();
    BOOL Pick(IObjParam* ip, ViewExp* vpt) override;
    BOOL Filter(INode* node) override;
};

class PickReplaceSrcMode : public NodePickMode {
public:
    PickReplaceSrcMode();
    BOOL HitTest(IObjParam* ip, HWND hWnd, ViewExp* vpt, IPoint2 m, int flags) override;
    BOOL Pick(IObjParam* ip, ViewExp* vpt) override;
    BOOL Filter(INode* node) override;
};

extern PickSrcMode pickSrcMode;
extern PickSurfMode pickSurfMode;
extern PickReplaceSrcMode pickReplaceSrcMode;

// The object is going away: a pick mode running for it ends through the host, and no mode keeps it as owner.
void DetachPickModes(VerdigoToolObject* obj);
