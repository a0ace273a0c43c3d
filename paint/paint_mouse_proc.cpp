// The paint mouse state machine: one call per mouse message of the active viewport while a paint mode runs.
#include <viewexp.h>

#include <algorithm>
#include <cmath>

#include "object/verdigo_tool_object.h"
#include "paint/paint_command_mode.h"
#include "paint/rollup_spinners.h"
#include "plugin/debug_log.h"
#include "plugin/param_block.h"

namespace {

// The smallest distance between Single drag placements, whatever the spacing.
const float kSmallestDragStep = 0.001f;
// Below this the cursor ray runs along the plane z = 0 and meets it nowhere useful.
const float kParallelToGround = 0.0001f;
// How far along a ray that misses the ground the brush is drawn.
const float kFallbackDistance = 200.0f;
// The normal given to the brush when it lands on the plane z = 0.
const Point3 kUp(0.0f, 0.0f, 1.0f);

// The mode the mouse state machine acts in; it is derived from the owner's flags on each message,
// not stored here.
enum class Mode { Brush, Single, Erase };

// Single wins only while painting; erase mode is read whatever painting says, and with neither
// flag set the result is Brush.
Mode ModeOf(const VerdigoToolObject& object)
{
    if (object.painting && object.singleMode) return Mode::Single;
    return object.eraseMode ? Mode::Erase : Mode::Brush;
}

// Either the host's flag or the live keyboard state counts, so Shift is seen even when the message
// flags omit it; GetKeyState reports a held key with its high bit set, which makes the value
// negative.
bool ShiftHeld(int flags)
{
    return (flags & MOUSE_SHIFT) || GetKeyState(VK_SHIFT) < 0;
}

// True when it cannot tell (no window, no cursor, no client area): the message is then taken as inside.
bool IsCursorInViewport(HWND hwnd)
{
    if (!hwnd) return true;
    POINT cursor;
    if (!GetCursorPos(&cursor)) return true;
    RECT client;
    if (!GetClientRect(hwnd, &client)) return true;
    POINT topLeft{client.left, client.top};
    POINT bottomRight{client.right, client.bottom};
    // Both corners move to screen coordinates because GetCursorPos reports the cursor in screen
    // space; the right and bottom edges are exclusive, as in a RECT.
    ClientToScreen(hwnd, &topLeft);
    ClientToScreen(hwnd, &bottomRight);
    return cursor.x >= topLeft.x && cursor.x < bottomRight.x && cursor.y >= topLeft.y && cursor.y < bottomRight.y;
}

// Puts the brush where the cursor ray meets the surfaces; off them, on the plane z = 0 or a little way along the
// ray, so that the brush stays visible.
void UpdateBrushFromCursor(ViewExp& vpt, IPoint2 m, VerdigoToolObject* owner, TimeValue t)
{
    Ray ray;
    vpt.MapScreenToWorldRay(static_cast<float>(m.x), static_cast<float>(m.y), ray);
    Point3 hitPos;
    Point3 hitNormal;
    // The brush is shown in every branch below, whether or not a surface is hit.
    owner->brushVisible = true;
    if (owner->RaycastSurfaces(ray, hitPos, hitNormal, t)) {
        owner->brushPos = hitPos;
        owner->brushNormal = hitNormal;
        owner->onSurf = true;
        return;
    }
    owner->onSurf = false;
    const Point3& p = ray.p;
    const Point3& d = ray.dir;
    // s is the ray parameter where z reaches 0: from p.z = 10 with d.z = -0.5, s = 20. A ray
    // nearly parallel to the ground gets s = 0 and takes the fallback.
    const float s = std::fabs(d.z) > kParallelToGround ? -p.z / d.z : 0.0f;
    // Only a positive s is used, so a ground point behind the ray origin (looking up from above z
    // = 0) falls to the fixed distance instead.
    if (s > 0.0f) {
        owner->brushPos = p + d * s;
        owner->brushNormal = kUp;
    } else {
        owner->brushPos = p + d * kFallbackDistance;
        // Off every surface and the ground, the brush faces back along the ray toward the viewer.
        owner->brushNormal = -Normalize(d);
    }
}

// Tells dependents the display changed and redraws all views; called once for each handled
// message.
void NotifyAndRedraw(VerdigoToolObject* owner)
{
    owner->NotifyDependents(FOREVER, PART_DISPLAY, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
    if (Interface* core = GetCOREInterface()) core->RedrawViews(core->GetTime(), REDRAW_NORMAL);
}

// Removes instances within the brush radius of the current brush position; the radius is read at
// CurrentTime() and passed through UsableParamValue.
void Erase(VerdigoToolObject* owner)
{
    owner->EraseInstancesNear(owner->brushPos, UsableParamValue(pb_brushRadius, owner->GetBrushRadius(CurrentTime())));
}

} // namespace

// Returns 0 when painting ends or cannot run (no owner, no host, abort, right click) and 1
// otherwise; a viewport that is not alive returns 1 without touching the brush.
int MPaintMouseProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    if (!owner) return 0;
    Interface* core = GetCOREInterface();
    if (!core) return 0;
    const TimeValue t = core->GetTime();
    ViewExp& vpt = core->GetActiveViewExp();
    if (!vpt.IsAlive()) return 1;

    switch (msg) {
    // An abort while not painting changes nothing but still returns 0.
    case MOUSE_ABORT:
        if (owner->painting) {
            owner->onSurf = false;
            owner->brushVisible = false;
            owner->StopPaint();
        }
        return 0;
    case MOUSE_POINT:
        // Presses and drags outside the viewport's client area are dropped without a redraw, so a
        // click that lands on another window does not paint.
        if (!IsCursorInViewport(hwnd)) {
            DebugLog("  [LMB] MOUSE_POINT ignored: cursor not over viewport (m=(%d,%d), flags=0x%X)", m.x, m.y, flags);
            return 1;
        }
        OnPress(vpt, point, flags, m, t);
        break;
    case MOUSE_MOVE:
        if (!IsCursorInViewport(hwnd)) {
            DebugLog("  [DRAG] MOUSE_MOVE ignored: cursor not over viewport (m=(%d,%d), flags=0x%X)", m.x, m.y, flags);
            return 1;
        }
        OnDrag(vpt, flags, m, t);
        break;
    case MOUSE_FREEMOVE:
        // Free moves outside the viewport are dropped silently, while dropped presses and drags
        // are logged.
        if (!IsCursorInViewport(hwnd)) return 1;
        OnFreeMove(vpt, flags, m, t);
        break;
    case MOUSE_PROPCLICK:
        // This case returns before the shared redraw below, so it redraws here.
        LeaveOnRightClick();
        NotifyAndRedraw(owner);
        return 0;
    default:
        // The other messages (and any code above MOUSE_PROPCLICK) mean nothing to painting.
        return 1;
    }
    // Each handled press, drag or free move ends in one notification and redraw, so the brush
    // outline follows the cursor.
    NotifyAndRedraw(owner);
    return 1;
}

// In Single mode a plain press places one instance and a Shift press arms a line; neither checks
// the left-button flag. Brush and Erase act only when that flag is set.
void MPaintMouseProc::OnPress(ViewExp& vpt, int point, int flags, IPoint2 m, TimeValue t)
{
    UpdateBrushFromCursor(vpt, m, owner, t);
    lmbDown = (flags & MOUSE_LBUTTON) != 0;
    const Point3& brush = owner->brushPos;
    const Mode mode = ModeOf(*owner);
    if (mode == Mode::Single) {
        if (!ShiftHeld(flags)) {
            // A plain click ends the line chain.
            shiftPressValid = false;
            anchorValid = false;
            // consumed blocks a second placement until a drag or free move reports the button up;
            // a press off the surfaces places nothing.
            if (!consumed && owner->onSurf) {
                consumed = true;
                lastPt = point;
                lastPlaced = brush;
                // dragPlacing makes the drag that follows keep at least the spacing away from this
                // point.
                dragPlacing = true;
                DebugLog("  [LMB] Single place: point=%d m=(%d,%d) brushPos=(%.1f,%.1f,%.1f)", point, m.x, m.y,
                         brush.x, brush.y, brush.z);
                owner->PlaceInstance(brush, owner->brushNormal, t, false);
            } else {
                DebugLog("  [LMB] Single SKIPPED: consumed=%d lastPt=%d pt=%d onSurf=%d", consumed ? 1 : 0, lastPt,
                         point, owner->onSurf ? 1 : 0);
            }
        } else {
            // Only a Shift press that lands on a surface arms the release handling in
            // OnSingleDrag; one off the surfaces leaves the anchor as it was.
            shiftPressValid = owner->onSurf;
            if (owner->onSurf) {
                consumed = true;
                lastPt = point;
                DebugLog("  [LMB] Single Shift-line press: point=%d m=(%d,%d) pos=(%.1f,%.1f,%.1f) anchorValid=%d",
                         point, m.x, m.y, brush.x, brush.y, brush.z, anchorValid ? 1 : 0);
            } else {
                DebugLog("  [LMB] Single Shift-line press skipped: not on surface");
            }
        }
        return;
    }
    // Brush and Erase need the left button; a press of any other button only moves the brush.
    if (!lmbDown) return;
    if (mode == Mode::Erase) {
        DebugLog("  [LMB] Erase stroke start: point=%d m=(%d,%d) eraseMode=%d", point, m.x, m.y,
                 owner->eraseMode ? 1 : 0);
        // Erase needs no surface hit; it works around the brush wherever it landed, on the ground
        // or along the ray.
        Erase(owner);
    } else if (owner->onSurf) {
        DebugLog("  [LMB] Paint stroke start: point=%d m=(%d,%d)", point, m.x, m.y);
        BrushDab(t);
    } else {
        DebugLog("  [LMB] Paint: not on surface, skipping");
    }
}

// A release shows as a drag message whose button flag is clear after one that had it set; wasDown
// keeps the earlier state for that test.
void MPaintMouseProc::OnDrag(ViewExp& vpt, int flags, IPoint2 m, TimeValue t)
{
    const bool wasDown = lmbDown;
    lmbDown = (flags & MOUSE_LBUTTON) != 0;
    // With the button up, the next plain press may place again and drag spacing starts over.
    if (!lmbDown) {
        consumed = false;
        dragPlacing = false;
    }
    UpdateBrushFromCursor(vpt, m, owner, t);
    const Mode mode = ModeOf(*owner);
    if (mode == Mode::Single) {
        OnSingleDrag(m, ShiftHeld(flags), wasDown && !lmbDown, t);
    } else if (lmbDown) {
        if (mode == Mode::Erase) {
            Erase(owner);
        } else if (owner->onSurf) {
            BrushDab(t);
        }
    }
}

// An armed Shift press waits for its release; otherwise a held button without Shift places
// instances along the drag, each at least the spacing from the last.
void MPaintMouseProc::OnSingleDrag(IPoint2 m, bool shift, bool released, TimeValue t)
{
    const Point3 brush = owner->brushPos;
    const Point3 brushNormal = owner->brushNormal;
    if (shiftPressValid) {
        // Moves made while the Shift press is held change nothing; only the release counts.
        if (!released) return;
        if (shift && owner->onSurf) {
            // The first Shift release only stores the anchor, and each later one builds a line
            // from the anchor to here: releases at A, B and C give lines A-B and B-C.
            if (!anchorValid) {
                DebugLog("  [UP] Single Shift-line anchor stored: m=(%d,%d) pos=(%.1f,%.1f,%.1f)", m.x, m.y, brush.x,
                         brush.y, brush.z);
            } else {
                DebugLog("  [UP] Single Shift-line build chained: from=(%.1f,%.1f,%.1f) to=(%.1f,%.1f,%.1f)", anchor.x,
                         anchor.y, anchor.z, brush.x, brush.y, brush.z);
                BuildShiftLine(t, anchor, anchorNormal, brush, brushNormal);
            }
            // The end of this line starts the next one.
            anchor = brush;
            anchorNormal = brushNormal;
            anchorValid = true;
        } else {
            DebugLog("  [UP] Single Shift-line cancelled: shift=%d onSurf=%d", shift ? 1 : 0, owner->onSurf ? 1 : 0);
            // A release without Shift or off the surfaces drops the chain, so the next Shift
            // release starts a fresh anchor.
            anchorValid = false;
        }
        shiftPressValid = false;
        return;
    }
    // Dragging without Shift ends any chain.
    if (!shift) anchorValid = false;
    if (!lmbDown || shift || !owner->onSurf) return;
    // The spacing is floored at kSmallestDragStep, so with a spacing of 0, placements still need
    // 0.001 units between them.
    const float step = std::max(kSmallestDragStep, UsableParamValue(pb_spacing, owner->GetSpacing(t)));
    // Squared lengths avoid a root: with spacing 2 the brush must move 2 units (4 squared) from
    // lastPlaced. Without dragPlacing, as after a press off the surfaces, the first placement
    // skips this check.
    if (dragPlacing && LengthSquared(brush - lastPlaced) < step * step) return;
    DebugLog("  [MOVE] Single drag place: m=(%d,%d) brushPos=(%.1f,%.1f,%.1f) spacing=%.3f", m.x, m.y, brush.x,
             brush.y, brush.z, step);
    owner->PlaceInstance(brush, brushNormal, t, false);
    lastPlaced = brush;
    consumed = true;
    dragPlacing = true;
}

// A free move with the left button up also re-arms the plain press and ends drag placement, so a
// release seen only here still resets them.
void MPaintMouseProc::OnFreeMove(ViewExp& vpt, int flags, IPoint2 m, TimeValue t)
{
    if (!(flags & MOUSE_LBUTTON)) {
        consumed = false;
        dragPlacing = false;
    }
    // Moving without Shift ends the line chain.
    if (ModeOf(*owner) == Mode::Single && !ShiftHeld(flags)) {
        shiftPressValid = false;
        anchorValid = false;
    }
    UpdateBrushFromCursor(vpt, m, owner, t);
}

// All press, drag and line-chain state is cleared before StopPaint, so a later start begins from
// rest.
void MPaintMouseProc::LeaveOnRightClick()
{
    DebugLog("  [RMB] Exit paint mode");
    lmbDown = false;
    consumed = false;
    dragPlacing = false;
    shiftPressValid = false;
    anchorValid = false;
    lastPt = -1;
    owner->onSurf = false;
    owner->brushVisible = false;
    owner->StopPaint();
}
