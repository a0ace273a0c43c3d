/*
 * Registers the window classes of the custom edit box and the spinner, each bound to its window
 * procedure.
 */
#include "custcont.h"
#include "custom_controls.h"
#include "maxsdk_host.h"

void RegisterCustomControlClasses()
{
    // The static initialiser runs on the first call only; later calls return at once.
    static const bool registered = [] {
        const struct {
            const wchar_t* name;
            WNDPROC procedure;
        } classes[] = {{CUSTEDIT_CLASS_NAME, maxsdk_controls::CustEditProcedure},
                       {SPINNER_CLASS_NAME, maxsdk_controls::SpinnerProcedure}};
        for (const auto& control : classes) {
            WNDCLASSW windowClass{};
            // CS_DBLCLKS makes Windows send double-click messages to these controls.
            windowClass.style = CS_DBLCLKS;
            windowClass.lpfnWndProc = control.procedure;
            windowClass.lpszClassName = control.name;
            RegisterClassW(&windowClass);
        }
        return true;
    }();
    (void)registered;
}
