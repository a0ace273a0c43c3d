// The constants a resource script takes from the system headers it includes (<windows.h>).
#pragma once

#include <string>

namespace win32 {

// The value of a system header constant such as WS_CHILD or LANG_ENGLISH; false when the
// name is not one.
bool SystemConstant(const std::string& name, long long* value);

}  // namespace win32
