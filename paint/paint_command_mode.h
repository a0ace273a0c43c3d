#pragma once
// The object's paint command mode. It is never handed to the host: it only holds the paint mouse state machine,
// which the viewport mouse hook calls directly while a paint mode runs.
#include <max.h>

class VerdigoToolObject;
class ViewExp;

// The paint mouse state machine: keeps the brush under the cursor and runs the current mode's action for each
// mouse message of the active viewport.
class MPaintMouseProc : public MouseCallBack {
public:
    explicit MPaintMouseProc(VerdigoToolObject* object) : owner(object) {}
    // hwnd: the active viewport's window; m: the cursor in its client pixels. 0 after leaving the mode and without
    // an owner or host, else 1.
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
    // No press, drag or line-chain anchor survives this.
    void ResetState();

    // Twelve samples over the brush disc, projected onto the surfaces and kept with the pressure's probability;
    // the survivors are placed with the spacing test.
    void BrushDab(TimeValue t);
    // Instances at the spacing along the segment from A to B, projected onto the surfaces; no spacing test.
    void BuildShiftLine(TimeValue t, const Point3& A, const Point3& nA, const Point3& B, const Point3& nB);

    VerdigoToolObject* owner;
    bool lmbDown = false;
    int lastPt = -1;
    bool consumed = false;
    bool dragPlacing = false;
    Point3 lastPlaced{0.0f, 0.0f, 0.0f};
    bool shiftPressValid = false;
    bool anchorValid = false;
    Point3 anchor{0.0f, 0.0f, 0.0f};
    Point3 anchorNormal{0.0f, 0.0f, 1.0f};

private:
    void OnPress(ViewExp& vpt, int point, int flags, IPoint2 m, TimeValue t);
    void OnDrag(ViewExp& vpt, int flags, IPoint2 m, TimeValue t);
    void OnFreeMove(ViewExp& vpt, int flags, IPoint2 m, TimeValue t);
    void OnSingleDrag(IPoint2 m, bool shift, bool released, TimeValue t);
    void LeaveOnRightClick();
};

class MPaintCommandMode : public CommandMode {
public:
    explicit MPaintCommandMode(VerdigoToolObject* object) : mouseProc(object) {}
    int Class() override { return 17; }
    int SuperClass() override { return 0; }
    int ID() override { return 96828; }
    MouseCallBack* MouseProc(int* numPoints) override;
    ChangeForegroundCallback* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}

    MPaintMouseProc mouseProc;
};
