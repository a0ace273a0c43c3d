// swprintf_s with the Microsoft runtime's meaning of the conversions, over glibc's vswprintf.
#include <errno.h>
#include <stdarg.h>
#include <wchar.h>
#include <windows.h>

#include <string>

namespace {

bool IsFlagOrWidth(wchar_t c) { return wcschr(L"-+ #0'123456789*.", c) != nullptr && c != L'\0'; }

enum class StringWidth { Default, Narrow, Wide };

// Copies the length modifier at format into glibc's spelling and tells whether it asked
// for a narrow (h) or wide (l, w) string or character.
const wchar_t* TranslateLength(const wchar_t* format, std::wstring* out, StringWidth* width) {
  *width = StringWidth::Default;
  if (wcsncmp(format, L"I64", 3) == 0) {
    out->append(L"ll");
    return format + 3;
  }
  if (wcsncmp(format, L"I32", 3) == 0) return format + 3;
  if (*format == L'I') {
    out->push_back(L'z');
    return format + 1;
  }
  if (*format == L'w') {
    *width = StringWidth::Wide;
    return format + 1;
  }
  while (*format != L'\0' && wcschr(L"hlLqjzt", *format) != nullptr) {
    if (*format == L'h') *width = StringWidth::Narrow;
    if (*format == L'l') *width = StringWidth::Wide;
    out->push_back(*format++);
  }
  return format;
}

// In Microsoft's wide printf %s and %c are wide and %S and %C narrow; glibc's wide printf
// reads %s and %c as narrow and needs %ls and %lc for wide ones.
std::wstring GlibcFormat(const wchar_t* format) {
  std::wstring out;
  while (*format != L'\0') {
    out.push_back(*format);
    if (*format++ != L'%') continue;
    while (IsFlagOrWidth(*format)) out.push_back(*format++);
    std::wstring length;
    StringWidth width;
    format = TranslateLength(format, &length, &width);
    const wchar_t conversion = *format;
    const bool isText = wcschr(L"sScC", conversion) != nullptr && conversion != L'\0';
    if (!isText) {
      out += length;
      if (conversion != L'\0') out.push_back(*format++);
      continue;
    }
    const bool microsoftWide = width == StringWidth::Default ? (conversion == L's' || conversion == L'c')
                                                            : width == StringWidth::Wide;
    if (microsoftWide) out.push_back(L'l');
    out.push_back(conversion == L'S' || conversion == L's' ? L's' : L'c');
    ++format;
  }
  return out;
}

}  // namespace

int vswprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, va_list arguments) {
  if (buffer == nullptr || count == 0 || format == nullptr) {
    errno = EINVAL;
    return -1;
  }
  const int written = vswprintf(buffer, count, GlibcFormat(format).c_str(), arguments);
  if (written < 0) {
    buffer[0] = L'\0';
    errno = ERANGE;
    return -1;
  }
  return written;
}

int swprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int written = vswprintf_s(buffer, count, format, arguments);
  va_end(arguments);
  return written;
}
