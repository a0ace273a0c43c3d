#pragma once
// The rollup's dialog procedure. One static instance serves whichever object's rollup is open.
#include <iparamm2.h>

class VerdigoToolObject;

class MPainterDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Static: never deleted through the host.
    void DeleteThis() override {}

    // Used by the paint modes. Without an open rollup there is nothing to show or to take values from.
    // Writes the values standing in the rollup's spinners into the parameter block.
    void CommitAllSpinners(TimeValue t);
    // Checks the Brush, Single and Erase buttons by the running mode.
    void SyncModeButtons();
    // Shows the parameter block's values in the spinners.
    void UpdateSpinners(TimeValue t);

    VerdigoToolObject* theObj = nullptr;
    HWND hPanel = nullptr;
    bool updatingUI = false;
    bool pickSrcActive = false;
    bool pickSurfActive = false;
    bool pickReplaceActive = false;
};

extern MPainterDlgProc painterDlgProc;
