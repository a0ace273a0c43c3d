#pragma once
// The host's creation mode: makes a new object of a class on a new node and feeds the object's creation callback
// the viewport's mouse moves and clicks until the callback ends or abandons the creation.
#include <string>

#include "core/host_core.h"
#include "viewport/host_viewport.h"

namespace verdigo::host {

class CreationMode {
public:
    enum class State { Active, Done, Aborted };

    // Creates the object and its node at once (named by the object's InitNodeName, made unique) and binds the
    // object's creation callback. Throws std::runtime_error when the class creates no object or offers no callback.
    CreationMode(HostCore& core, ClassDesc& objectClass, HostViewport& viewport);

    // Cursor moves: MOUSE_FREEMOVE before the first click, MOUSE_MOVE with the next point's index after it.
    void Move(IPoint2 cursor);
    // A click: MOUSE_POINT with the next point's index.
    void Click(IPoint2 cursor);
    // Right click or Esc: MOUSE_ABORT.
    void Abort();

    State GetState() const { return state_; }
    // The node being created; null once the creation was abandoned or the node was deleted.
    HostNode* Node() const;

private:
    void Send(int msg, IPoint2 cursor);

    HostCore& core_;
    HostViewport& viewport_;
    ULONG nodeHandle_ = 0;
    CreateMouseCallBack* callback_ = nullptr;
    int nextPoint_ = 0;
    State state_ = State::Active;
};

} // namespace verdigo::host
