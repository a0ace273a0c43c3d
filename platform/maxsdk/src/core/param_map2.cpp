// Parameter maps: a rollup page of the host's command panel whose dialog messages go to a user dialog procedure,
// with the host's time of each message.
#include <map>

#include "iparamm2.h"

namespace {

// Owns one rollup page opened through the IObjParam and routes that page's dialog messages to the
// user procedure; the page exists between Open and Close.
class ParamMap2 : public IParamMap2 {
public:
    ParamMap2(IParamBlock2* block, IObjParam* ip, ParamMap2UserDlgProc* userProc)
        : block_(block), ip_(ip), userProc_(userProc)
    {
    }

    HWND GetHWnd() override { return window_; }
    IParamBlock2* GetParamBlock() override { return block_; }
    ParamMap2UserDlgProc* GetUserDlgProc() override { return userProc_; }

    void Open(HINSTANCE hInst, const MCHAR* dlgTemplate, const MCHAR* title, DWORD flags)
    {
        // The map itself travels as the dialog's init parameter, so WM_INITDIALOG can link the new
        // window to it.
        page_ = ip_->AddRollupPage(hInst, dlgTemplate, DialogProcedure, title, reinterpret_cast<LPARAM>(this), flags);
    }
    bool IsOpen() const { return page_ != nullptr; }
    void Close()
    {
        // Clearing page_ and window_ makes a second Close do nothing.
        if (page_) ip_->DeleteRollupPage(page_);
        page_ = nullptr;
        window_ = nullptr;
    }

private:
    // Dialog windows to their maps, from WM_INITDIALOG (which carries the map) to WM_DESTROY.
    static std::map<HWND, ParamMap2*>& Maps()
    {
        static std::map<HWND, ParamMap2*> maps;
        return maps;
    }

    // Messages that arrive before WM_INITDIALOG, or for windows never seen, find no map and get
    // FALSE. On WM_DESTROY the entry is erased, but the map was already fetched, so the user
    // procedure still sees that last message.
    static INT_PTR CALLBACK DialogProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_INITDIALOG) {
            auto* map = reinterpret_cast<ParamMap2*>(lParam);
            map->window_ = hWnd;
            Maps()[hWnd] = map;
        }
        const auto found = Maps().find(hWnd);
        if (found == Maps().end()) return FALSE;
        ParamMap2* map = found->second;
        if (msg == WM_DESTROY) Maps().erase(found);
        if (!map->userProc_) return FALSE;
        // Each forwarded message carries the host's current time from ip_->GetTime().
        return map->userProc_->DlgProc(map->ip_->GetTime(), map, hWnd, msg, wParam, lParam);
    }

    IParamBlock2* block_;
    IObjParam* ip_;
    ParamMap2UserDlgProc* userProc_;
    HWND page_ = nullptr;
    HWND window_ = nullptr;
};

} // namespace

IParamMap2* CreateCPParamMap2(IParamBlock2* pb, IObjParam* ip, HINSTANCE hInst, const MCHAR* dlgTemplate,
                              const MCHAR* title, DWORD flags, ParamMap2UserDlgProc* dlgProc)
{
    if (!ip) return nullptr;
    auto* map = new ParamMap2(pb, ip, dlgProc);
    map->Open(hInst, dlgTemplate, title, flags);
    // When AddRollupPage yields no page, the half-built map is deleted and the caller gets null.
    if (map->IsOpen()) return map;
    delete map;
    return nullptr;
}

void DestroyCPParamMap2(IParamMap2* map)
{
    if (!map) return;
    // Close removes the rollup page while the map still exists, and only then is the map freed.
    static_cast<ParamMap2*>(map)->Close();
    delete map;
}
