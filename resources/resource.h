// Identifiers of the module's resources: the rollup dialog, its controls and the string table.
// Read by the resource compiler and by the plug-in's code alike.
#pragma once

#define IDD_PANEL 101
// String IDS_PARAMS, "Parameters": the parameter block's local name and the rollup's title.
#define IDS_PARAMS 3003

// Labels and group boxes that the code never addresses.
#define IDC_STATIC -1

#define IDC_SOURCE_LIST 1001
#define IDC_PICK_SOURCE 1002
#define IDC_REMOVE_SOURCE 1003
#define IDC_REPLACE_SOURCE 1004
#define IDC_SURFACE_LIST 1010
#define IDC_PICK_SURFACE 1011
#define IDC_REMOVE_SURFACE 1012

// Each numeric parameter has a custom edit box and, one id above it, its spinner.
#define IDC_BRUSH_RADIUS_EDIT 1020
#define IDC_BRUSH_RADIUS_SPIN 1021
#define IDC_SPACING_EDIT 1022
#define IDC_SPACING_SPIN 1023
#define IDC_PRESSURE_EDIT 1024
#define IDC_PRESSURE_SPIN 1025
#define IDC_DOT_SIZE_EDIT 1033
#define IDC_DOT_SIZE_SPIN 1034
#define IDC_HELPER_SIZE_EDIT 1035
#define IDC_HELPER_SIZE_SPIN 1036
#define IDC_SCALE_MIN_EDIT 1040
#define IDC_SCALE_MIN_SPIN 1041
#define IDC_SCALE_MAX_EDIT 1042
#define IDC_SCALE_MAX_SPIN 1043
#define IDC_ROT_X_EDIT 1050
#define IDC_ROT_X_SPIN 1051
#define IDC_ROT_Y_EDIT 1052
#define IDC_ROT_Y_SPIN 1053
#define IDC_ROT_Z_EDIT 1054
#define IDC_ROT_Z_SPIN 1055
#define IDC_ROT_STEP_EDIT 1056
#define IDC_ROT_STEP_SPIN 1057

#define IDC_DISPLAY_DOT 1030
#define IDC_DISPLAY_BOX 1031
#define IDC_DISPLAY_WIRE 1032

#define IDC_BRUSH_PAINT 1060
#define IDC_ERASE 1061
#define IDC_CLEAR_ALL 1062
#define IDC_INSTANCE_COUNT 1063
#define IDC_SINGLE 1064
#define IDC_ALIGN_TO_NORMAL 1070
