#pragma once
// The rollup's eleven numeric parameters: each has a custom edit box and, one id above it, a spinner.
#include <max.h>
#include <iparamb2.h>

class VerdigoToolObject;

struct SpinnerRow {
    int edit;
    int spinner;
    ParamID param;
    // The spinner's limits, also the clamp of CommitAllSpinners.
    float low;
    float high;
    // The upper end of a single spinner's commit: radius and spacing take only their lower bound there.
    float commitHigh;
    // A commit from this row's edit or spinner draws the instances' scales anew.
    bool redrawsScales;
};

const SpinnerRow* SpinnerRows();
int SpinnerRowCount();
// The row of an edit box or of a spinner, or null.
const SpinnerRow* RowOfEdit(int editId);
const SpinnerRow* RowOfSpinner(int spinnerId);

// A value read from the block as placements can use it: a finite value as it is (the block may hold values beyond
// the spinners' limits), not a number as the parameter's low limit, an infinity as its limit on that side.
float UsableParamValue(ParamID param, float v);

// Writes the value of spinner `spinnerId` of hWnd, clamped for parameter `param`, into obj's block at t. False,
// writing nothing, without the object, its block, the window, the spinner or its interface.
bool CommitSpinner(VerdigoToolObject* obj, HWND hWnd, TimeValue t, int spinnerId, ParamID param);
