/*
 * Drives the interactive creation of one object. The constructor makes the object and its node.
 * Move, Click and Abort each pass one mouse message to the object's creation callback, and the
 * callback's result decides whether the creation stops or is abandoned. The node is looked up
 * again by handle for every message, so a node deleted in the meantime turns the creation into
 * Aborted.
 */
#include "viewport/creation_mode.h"

#include <mouseman.h>
#include <stdexcept>

namespace verdigo::host {

CreationMode::CreationMode(HostCore& core, ClassDesc& objectClass, HostViewport& viewport)
    : core_(core), viewport_(viewport)
{
    auto* object = static_cast<Object*>(objectClass.Create(FALSE));
    if (!object) throw std::runtime_error("the class created no object");
    MSTR name;
    object->InitNodeName(name);
    HostNode* node = core_.AddNode(core_.UniqueNodeName(name.data()), object);
    // A handle is kept rather than the pointer, so Node() can return null once the node has been
    // deleted.
    nodeHandle_ = node->GetHandle();
    callback_ = object->GetCreateMouseCallBack();
    if (!callback_) {
        core_.DeleteNode(node);
        throw std::runtime_error("the object offers no creation callback");
    }
}

HostNode* CreationMode::Node() const
{
    return static_cast<HostNode*>(core_.GetINodeByHandle(nodeHandle_));
}

void CreationMode::Send(int msg, IPoint2 cursor)
{
    if (state_ != State::Active) throw std::runtime_error("no creation is running");
    HostNode* node = Node();
    if (!node) {
        state_ = State::Aborted;
        return;
    }
    Matrix3 tm = node->GetNodeTM(core_.GetTime());
    const int result = callback_->proc(&viewport_, msg, nextPoint_, 0, cursor, tm);
    if (result == CREATE_ABORT) {
        core_.DeleteNode(node);
        state_ = State::Aborted;
        return;
    }
    node->SetNodeTM(tm);
    // Only a click moves on to the next point index; a move before the first click is a free move,
    // and later moves reuse the current index.
    if (msg == MOUSE_POINT) ++nextPoint_;
    if (result == CREATE_STOP) state_ = State::Done;
}

void CreationMode::Move(IPoint2 cursor)
{
    Send(nextPoint_ == 0 ? MOUSE_FREEMOVE : MOUSE_MOVE, cursor);
}

void CreationMode::Click(IPoint2 cursor)
{
    Send(MOUSE_POINT, cursor);
}

void CreationMode::Abort()
{
    Send(MOUSE_ABORT, IPoint2(0, 0));
}

} // namespace verdigo::host
