#pragma once
// Host strings: MCHAR is the wide character of a Unicode build; MSTR owns a wide string.
#include <string>

typedef wchar_t MCHAR;
#define _M(text) L##text

class WStr {
public:
    WStr() = default;
    WStr(const MCHAR* text) : text_(text ? text : L"") {}
    WStr& operator=(const MCHAR* text) { text_ = text ? text : L""; return *this; }
    const MCHAR* data() const { return text_.c_str(); }
    operator const MCHAR*() const { return text_.c_str(); }
    int Length() const { return static_cast<int>(text_.size()); }
    bool operator==(const MCHAR* other) const { return text_ == (other ? other : L""); }
private:
    std::wstring text_;
};
typedef WStr MSTR;
typedef WStr TSTR;
