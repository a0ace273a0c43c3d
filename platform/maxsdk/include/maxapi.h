#pragma once
// The host's core interface: time, redraws, node lookup, viewports, prompts and modes.
#include "inode.h"

class ViewExp;
class PickModeCallback;
class CommandMode;

#define REDRAW_BEGIN       (1 << 0)
#define REDRAW_INTERACTIVE (1 << 1)
#define REDRAW_END         (1 << 2)
#define REDRAW_NORMAL      (1 << 3)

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
    // Ends the running pick mode, if any (the host calls its ExitMode).
    virtual void ClearPickMode() = 0;
};

// The interface handed to objects while their parameters are being edited.
class IObjParam : public Interface {};

// Null when no host is running; callers then skip the host step.
Interface* GetCOREInterface();
