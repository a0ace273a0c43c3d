#pragma once
// The object's paint command mode. It is never handed to the host: it only holds the paint mouse state machine,
// which the viewport mouse hook calls directly while a paint mode runs.
#include <max.h>

class VerdigoToolObject;

class MPaintMouseProc : public MouseCallBack {
public:
    explicit MPaintMouseProc(VerdigoToolObject* object) : owner(object) {}
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
    void ResetState();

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
