#pragma once
// Parameter maps: the rollup a block's P_AUTO_UI descriptor asks for, driven by a user dialog procedure.
#include "iparamb2.h"

class IParamMap2;

class ParamMap2UserDlgProc : public MaxHeapOperators {
public:
    virtual ~ParamMap2UserDlgProc() = default;
    // Every message of the rollup's dialog, with the time of the host at that moment; TRUE when handled.
    virtual INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void DeleteThis() = 0;
};

// A rollup in the command panel that shows one parameter block through a user dialog procedure.
class IParamMap2 : public MaxHeapOperators {
public:
    virtual ~IParamMap2() = default;
    // The rollup's dialog window; null before its WM_INITDIALOG.
    virtual HWND GetHWnd() = 0;
    virtual IParamBlock2* GetParamBlock() = 0;
    virtual ParamMap2UserDlgProc* GetUserDlgProc() = 0;
};

// Builds the rollup through the host's command panel (Interface::AddRollupPage) from the dialog template of hInst;
// null when the host cannot build it. DestroyCPParamMap2 removes the rollup and frees the map.
IParamMap2* CreateCPParamMap2(IParamBlock2* pb, IObjParam* ip, HINSTANCE hInst, const MCHAR* dlgTemplate,
                              const MCHAR* title, DWORD flags, ParamMap2UserDlgProc* dlgProc);
void DestroyCPParamMap2(IParamMap2* map);
