#pragma once
// Parameter maps: the rollup a block's P_AUTO_UI descriptor asks for, driven by a user dialog procedure.
#include "iparamb2.h"

class IParamMap2;

class ParamMap2UserDlgProc : public MaxHeapOperators {
public:
    virtual ~ParamMap2UserDlgProc() = default;
    virtual INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void DeleteThis() = 0;
};
