// The Windows API as the plug-in uses it, for a 64-bit UNICODE build: kernel32 (modules,
// synchronisation, structured exceptions), user32 (windows, messages, input and hooks, controls,
// dialogs), the C runtime additions, and the base types.
#pragma once

#include "win32/base_types.h"
#include "win32/crt.h"
#include "win32/errors.h"
#include "win32/exceptions.h"
#include "win32/modules.h"
#include "win32/resources.h"
#include "win32/sync.h"
#include "win32/user32.h"
#include "win32/user_controls.h"
#include "win32/user_dialogs.h"
#include "win32/user_input.h"
#include "win32/user_messages.h"
#include "win32/window_styles.h"
