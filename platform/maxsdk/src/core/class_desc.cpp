#include <windows.h>

#include <mutex>
#include <set>
#include <string>

#include "plugapi.h"

namespace {

// Every distinct string handed out, each kept once for the life of the process: the pointers
// stay valid and terminated (a module's string resource itself is not terminated, and goes
// away with the module).
std::mutex handedOutLock;
std::set<std::wstring> handedOut;

}  // namespace

const MCHAR* ClassDesc::GetRsrcString(INT_PTR id)
{
    LPCWSTR resource = nullptr;
    const int length = LoadStringW(HInstance(), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&resource), 0);
    if (length <= 0) return nullptr;
    std::lock_guard<std::mutex> guard(handedOutLock);
    return handedOut.emplace(resource, static_cast<size_t>(length)).first->c_str();
}
