// Text between the host's UTF-8 and the wide characters of the Windows API, one Unicode character to a wchar_t.
#include <win32_host.h>

#include <stdint.h>

namespace {

static_assert(sizeof(wchar_t) == 4, "wide text holds one Unicode character in each wchar_t");

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

struct DecodedCharacter {
  char32_t codePoint;
  size_t length;  // bytes read: a whole character, or the ill-formed part that U+FFFD stands for
};

// The character at `at`. An ill-formed sequence ends at the first byte that cannot continue it (its "maximal
// subpart"), so that a stray lead byte costs one U+FFFD and the character after it is still read.
DecodedCharacter DecodeUtf8(std::string_view text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  int continuationCount;
  char32_t codePoint;
  // The first continuation byte's range also rules out overlong forms, surrogates and values past U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuationCount = 1;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuationCount = 2;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuationCount = 3;
    codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kReplacementCharacter, 1};
  }
  size_t length = 1;
  for (int i = 0; i < continuationCount; ++i, ++length) {
    if (at + length >= text.size()) return {kReplacementCharacter, length};
    const unsigned char next = static_cast<unsigned char>(text[at + length]);
    if (next < low || next > high) return {kReplacementCharacter, length};
    codePoint = (codePoint << 6) | (next & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {codePoint, length};
}

bool IsHighSurrogate(char32_t c) { return c >= kFirstHighSurrogate && c < kFirstLowSurrogate; }
bool IsLowSurrogate(char32_t c) { return c >= kFirstLowSurrogate && c <= kLastSurrogate; }

void AppendUtf8(char32_t codePoint, std::string* text) {
  if (codePoint < 0x80) {
    text->push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    text->push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    text->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < kFirstSupplementary) {
    text->push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    text->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    text->push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    text->push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

// A wchar_t as a code point: the signed 32-bit wchar_t of this platform turns negative values into ones past
// U+10FFFF, which are then replaced.
char32_t CodePointOf(wchar_t c) { return static_cast<char32_t>(static_cast<uint32_t>(c)); }

}  // namespace

std::wstring Win32WideFromUtf8(std::string_view utf8) {
  std::wstring wide;
  wide.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const DecodedCharacter decoded = DecodeUtf8(utf8, at);
    wide.push_back(static_cast<wchar_t>(decoded.codePoint));
    at += decoded.length;
  }
  return wide;
}

std::string Win32Utf8FromWide(std::wstring_view wide) {
  std::string utf8;
  utf8.reserve(wide.size());
  for (size_t at = 0; at < wide.size(); ++at) {
    char32_t codePoint = CodePointOf(wide[at]);
    // Text built as on Windows may carry a character past U+FFFF as its UTF-16 pair.
    if (IsHighSurrogate(codePoint) && at + 1 < wide.size() && IsLowSurrogate(CodePointOf(wide[at + 1]))) {
      codePoint = kFirstSupplementary + ((codePoint - kFirstHighSurrogate) << 10) +
                  (CodePointOf(wide[at + 1]) - kFirstLowSurrogate);
      ++at;
    } else if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint) || codePoint > kLastCodePoint) {
      codePoint = kReplacementCharacter;
    }
    AppendUtf8(codePoint, &utf8);
  }
  return utf8;
}
