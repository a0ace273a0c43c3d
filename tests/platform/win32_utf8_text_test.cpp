// Text between the host's UTF-8 and the Windows API's wide characters: every character survives both ways, and
// what is no character becomes U+FFFD once for each ill-formed part, the text after it intact.
#include <gtest/gtest.h>
#include <win32_host.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char byte : bytes) {
    const unsigned value = static_cast<unsigned char>(byte);
    hex += {kDigits[value >> 4], kDigits[value & 15], ' '};
  }
  return hex;
}

std::string Hex(std::wstring_view wide) {
  std::string hex;
  for (const wchar_t c : wide) hex += std::to_string(static_cast<uint32_t>(c)) + ' ';
  return hex;
}

// Every length of encoding, at the first and last character it holds; each must come back as it went.
TEST(Win32Utf8Text, EachCharacterGoesToUtf8AndBackAtTheEdgesOfItsLength) {
  const struct {
    wchar_t character;
    const char* utf8;
  } cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xF6, "\xC3\xB6"},  // the ö of "größe"
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x30C6, "\xE3\x83\x86"},  // the テ of "テスト"
      {0xD7FF, "\xED\x9F\xBF"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::wstring wide = {L'<', c.character, L'>'};
    const std::string utf8 = std::string("<") + c.utf8 + ">";
    EXPECT_EQ(Hex(Win32Utf8FromWide(wide)), Hex(utf8));
    EXPECT_EQ(Hex(Win32WideFromUtf8(utf8)), Hex(wide));
  }
  // A zero character is text like any other: neither way ends there.
  EXPECT_EQ(Win32Utf8FromWide(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(Win32WideFromUtf8(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

TEST(Win32Utf8Text, BytesThatAreNotUtf8BecomeOneReplacementForEachIllFormedPart) {
  const wchar_t R = kReplacement;
  const struct {
    const char* bytes;
    std::wstring wide;
  } cases[] = {
      {"\x80", {R}},                         // a continuation byte with no lead
      {"\xC1\xBF", {R, R}},                  // an overlong form of U+007F
      {"\xC2", {R}},                         // cut short at the end
      {"\xC2" "A", {R, L'A'}},               // cut short: the next character is read
      {"\xE0\x9F\xBF", {R, R, R}},           // an overlong form of U+07FF
      {"\xE1\x80" "A", {R, L'A'}},           // the two bytes that started well are one part
      {"\xED\xA0\x80", {R, R, R}},           // a surrogate, U+D800
      {"\xF0\x8F\xBF\xBF", {R, R, R, R}},    // an overlong form of U+FFFF
      {"\xF4\x90\x80\x80", {R, R, R, R}},    // U+110000, past the last character
      {"\xF1\x80\x80", {R}},                 // three of four bytes, at the end
      {"\xF5\x80", {R, R}},                  // a lead byte no character starts with
      {"\xFF" "b", {R, L'b'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(std::string_view(c.bytes)));
    EXPECT_EQ(Hex(Win32WideFromUtf8(c.bytes)), Hex(c.wide));
  }
}

// A view that ends inside a character: the bytes after its end would complete it, but they are not the view's. Each
// view is read in place, inside the longer text, and as a heap copy of exactly its bytes, so that a read past its
// end either changes the result or is one the address sanitizer sees.
TEST(Win32Utf8Text, AViewEndingInsideACharacterEndsWithOneReplacement) {
  const struct {
    std::string_view whole;
    size_t viewLength;
    std::wstring wide;
  } cases[] = {
      {"\xC3\xB6", 1, {kReplacement}},
      {"a\xE3\x83\x86", 2, {L'a', kReplacement}},
      {"a\xE3\x83\x86", 3, {L'a', kReplacement}},
      {"\xF0\x9F\x98\x80", 3, {kReplacement}},
  };
  for (const auto& c : cases) {
    const std::string_view inPlace = c.whole.substr(0, c.viewLength);
    SCOPED_TRACE(Hex(inPlace));
    EXPECT_EQ(Hex(Win32WideFromUtf8(inPlace)), Hex(c.wide));
    const std::unique_ptr<char[]> copy(new char[c.viewLength]);
    std::memcpy(copy.get(), inPlace.data(), c.viewLength);
    EXPECT_EQ(Hex(Win32WideFromUtf8(std::string_view(copy.get(), c.viewLength))), Hex(c.wide));
  }
  // The wide way: a view that ends between the two halves of a UTF-16 pair.
  const std::wstring pair = {0xD83D, 0xDE00};
  EXPECT_EQ(Hex(Win32Utf8FromWide(std::wstring_view(pair.data(), 1))), Hex(std::string_view("\xEF\xBF\xBD")));
  const std::unique_ptr<wchar_t[]> highHalf(new wchar_t[1]{pair[0]});
  EXPECT_EQ(Hex(Win32Utf8FromWide(std::wstring_view(highHalf.get(), 1))), Hex(std::string_view("\xEF\xBF\xBD")));
}

TEST(Win32Utf8Text, UtfSixteenPairsAreOneCharacterAndWhatIsNoCharacterIsReplaced) {
  const struct {
    std::wstring wide;
    const char* utf8;
  } cases[] = {
      {{0xD800, 0xDC00}, "\xF0\x90\x80\x80"},                        // the first pair, U+10000
      {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},                        // the last pair, U+10FFFF
      {{0xD83D, 0xDE00, L'x'}, "\xF0\x9F\x98\x80" "x"},              // U+1F600
      {{0xD800, L'x'}, "\xEF\xBF\xBD" "x"},                          // a high surrogate alone
      {{0xDBFF}, "\xEF\xBF\xBD"},                                    // ... at the end
      {{0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},                // a pair the wrong way round
      {{0xDFFF, L'x'}, "\xEF\xBF\xBD" "x"},                          // a low surrogate alone
      {{static_cast<wchar_t>(0x110000)}, "\xEF\xBF\xBD"},            // past the last character
      {{static_cast<wchar_t>(-1)}, "\xEF\xBF\xBD"},                  // no character at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.wide));
    EXPECT_EQ(Hex(Win32Utf8FromWide(c.wide)), Hex(std::string_view(c.utf8)));
  }
}

}  // namespace
