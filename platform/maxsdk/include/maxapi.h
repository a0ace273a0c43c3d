#pragma once
// The host's core interface: time, redraws, node lookup, viewports, prompts and modes.
#include "inode.h"
#include "ipoint2.h"

class ViewExp;
class PickModeCallback;
class CommandMode;

#define REDRAW_BEGIN       (1 << 0)
#define REDRAW_INTERACTIVE (1 << 1)
#define REDRAW_END         (1 << 2)
#define REDRAW_NORMAL      (1 << 3)

// Filters the nodes a pick may take.
class PickNodeCallback {
public:
    virtual ~PickNodeCallback() = default;
    virtual BOOL Filter(INode* node) = 0;
};

// A pick mode. The host calls EnterMode when SetPickMode starts it, HitTest as the cursor moves over a viewport
// and before each Pick, Pick on a left click (TRUE ends the mode), RightClick on a right click (TRUE ends the mode)
// and ExitMode when the mode ends, whatever ends it.
class PickModeCallback {
public:
    virtual ~PickModeCallback() = default;
    virtual BOOL HitTest(IObjParam* ip, HWND hWnd, ViewExp* vpt, IPoint2 m, int flags) = 0;
    virtual BOOL Pick(IObjParam* ip, ViewExp* vpt) = 0;
    virtual BOOL RightClick(IObjParam*, ViewExp*) { return FALSE; }
    virtual void EnterMode(IObjParam*) {}
    virtual void ExitMode(IObjParam*) {}
    virtual PickNodeCallback* GetFilter() { return nullptr; }
};

class Interface : public MaxHeapOperators {
public:
    virtual ~Interface() = default;
    virtual TimeValue GetTime() = 0;
    virtual void RedrawViews(TimeValue t, DWORD vpFlags = REDRAW_NORMAL, ReferenceTarget* change = nullptr) = 0;
    // Null once the node is gone: handles are the only safe long-lived link to a node.
    virtual INode* GetINodeByHandle(ULONG handle) = 0;
    virtual INode* GetRootNode() = 0;
    // The viewport that has the user's attention; a host always has one, though it may no longer be alive.
    virtual ViewExp& GetActiveViewExp() = 0;
    // The prompt line is a stack: a mode pushes its prompt on entry and pops it on exit.
    virtual void PushPrompt(const MCHAR* prompt) = 0;
    virtual void PopPrompt() = 0;
    // Starts a pick mode, ending the running one first (the host calls its ExitMode, then the new one's EnterMode).
    virtual void SetPickMode(PickModeCallback* mode) = 0;
    // Ends the running pick mode, if any (the host calls its ExitMode).
    virtual void ClearPickMode() = 0;
    // The first node under the window point of the viewport window hWnd that the filter accepts (every node without
    // a filter), or null.
    virtual INode* PickNode(HWND hWnd, IPoint2 pt, PickNodeCallback* filter = nullptr) = 0;
    // The command panel: a rollup page is a dialog of the module's template run by dlgProc (WM_INITDIALOG carries
    // param); the result is its window, or null when it cannot be built. DeleteRollupPage destroys it.
    virtual HWND AddRollupPage(HINSTANCE hInst, const MCHAR* dlgTemplate, DLGPROC dlgProc, const MCHAR* title,
                               LPARAM param = 0, DWORD flags = 0) = 0;
    virtual void DeleteRollupPage(HWND hRollup) = 0;
};

// The interface handed to objects while their parameters are being edited.
class IObjParam : public Interface {};

// Null when no host is running; callers then skip the host step.
Interface* GetCOREInterface();
