/*
 * Compares narrow or wide strings ignoring case by folding only ASCII A-Z, returning -1, 0 or 1.
 */
#include <windows.h>

#include <type_traits>

namespace {

template <typename Character>
char32_t LowerAscii(Character c) {
  using Unsigned = typename std::make_unsigned<Character>::type;
  // The unsigned cast keeps a byte such as 0xE9 positive, so it sorts after 'z'.
  const char32_t code = static_cast<Unsigned>(c);
  return (code >= U'A' && code <= U'Z') ? code - U'A' + U'a' : code;
}

template <typename Character>
int CompareIgnoringCase(const Character* a, const Character* b) {
  for (;; ++a, ++b) {
    const char32_t left = LowerAscii(*a);
    const char32_t right = LowerAscii(*b);
    // Compares the folded codes, so "a" against "B" gives -1.
    if (left != right) return left < right ? -1 : 1;
    if (left == 0) return 0;
  }
}

}  // namespace

int _stricmp(const char* a, const char* b) { return CompareIgnoringCase(a, b); }

int _wcsicmp(const wchar_t* a, const wchar_t* b) { return CompareIgnoringCase(a, b); }
