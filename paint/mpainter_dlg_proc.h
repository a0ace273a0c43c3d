#pragma once
// The rollup's dialog procedure. One static instance serves whichever object's rollup is open.
#include <iparamm2.h>

class VerdigoToolObject;

class MPainterDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Static: never deleted through the host.
    void DeleteThis() override {}

    VerdigoToolObject* theObj = nullptr;
    HWND hPanel = nullptr;
    bool updatingUI = false;
    bool pickSrcActive = false;
    bool pickSurfActive = false;
    bool pickReplaceActive = false;
};

extern MPainterDlgProc painterDlgProc;
