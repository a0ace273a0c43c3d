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
    // Checks the Brush, Single and Erase buttons by the running mode, and the pick buttons by the pick flags.
    void SyncModeButtons();
    // Shows the parameter block's values in the spinners and the Align to Normal check box.
    void UpdateSpinners(TimeValue t);

    // The rollup's lists and count label (rollup_lists.cpp). Each row of a list keeps the slot of the handle it
    // shows as its item data: a handle whose node is gone has no row, so rows and slots need not agree.
    void RefreshSourceList();
    void RefreshSurfaceList();
    void UpdateInstanceCount();

    VerdigoToolObject* theObj = nullptr;
    HWND hPanel = nullptr;
    bool updatingUI = false;
    bool pickSrcActive = false;
    bool pickSurfActive = false;
    bool pickReplaceActive = false;

private:
    INT_PTR OnInitDialog(TimeValue t, HWND hWnd);
    INT_PTR OnCommand(TimeValue t, HWND hWnd, int id, int code);
    INT_PTR OnCustEditEnter(TimeValue t, HWND hWnd, WPARAM wParam, LPARAM lParam);
    // The buttons of the rollup.
    void OnPickButton(HWND hWnd, int button);
    void OnReplaceButton(HWND hWnd);
    void OnRemoveSources(HWND hWnd);
    void OnRemoveSurfaces(HWND hWnd);
    void OnPaintButton(HWND hWnd, int button);
    void OnClearAll(HWND hWnd);
    void OnDisplayMode(TimeValue t, HWND hWnd);
    void OnAlignToNormal(TimeValue t, HWND hWnd);
    // Ends the running pick mode through the host and clears the pick flags and buttons; `clearHostMode` false
    // only clears them (the rollup is being built, no mode of this rollup can run).
    void PickReset(bool clearHostMode);
    void SetPickButtons(bool source, bool surface, bool replace);
    void CreateAlignCheckBox(HWND hWnd);
};

extern MPainterDlgProc painterDlgProc;

// The host's views drawn again at its current time.
void RedrawHostViews();
// A message box of the rollup, titled "Verdigo Tool"; the answer.
int ShowRollupMessage(HWND owner, LPCWSTR text, UINT type);
// MB_OK with the exclamation icon: a refusal the user must read.
const UINT kRefusalBox = MB_OK | MB_ICONEXCLAMATION;
