/*
 * Turns argument text into numbers, booleans and points, strictly. A shape check (LooksLikeDecimal
 * or LooksLikeInteger) first rejects anything but the forms a person writes, and only then does
 * std::from_chars convert, which must consume every byte. Floats are held to the float range, with
 * strtod taking over for values too near zero.
 */
#include "script/value_parsing.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace verdigo::script {
namespace {

// The cast to unsigned char is needed because std::isdigit is undefined for negative char values,
// which bytes above 0x7F give.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::size_t SkipDigits(const std::string& text, std::size_t pos)
{
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos;
}

std::size_t SkipSign(const std::string& text, std::size_t pos)
{
    return pos < text.size() && (text[pos] == '+' || text[pos] == '-') ? pos + 1 : pos;
}

// from_chars does not take a leading '+', which people do write.
const char* WithoutPlus(const std::string& text)
{
    // Only one '+' is skipped, and the shape checks allow no more, so "+5" reaches from_chars as
    // "5".
    return !text.empty() && text[0] == '+' ? text.data() + 1 : text.data();
}

} // namespace

bool LooksLikeDecimal(const std::string& text)
{
    std::size_t pos = SkipSign(text, 0);
    const std::size_t intEnd = SkipDigits(text, pos);
    // A digit is needed on at least one side of the point: ".5" and "5." pass, but a bare "." or
    // "-" does not.
    bool anyDigit = intEnd > pos;
    pos = intEnd;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fracEnd = SkipDigits(text, pos + 1);
        anyDigit = anyDigit || fracEnd > pos + 1;
        pos = fracEnd;
    }
    if (!anyDigit) return false;
    // The exponent needs digits of its own. For "1e+3" the sign is skipped to 3 and the digits end
    // at 4, which is the size, so the text passes; "1e" and "1e+" fail.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        const std::size_t expStart = SkipSign(text, pos + 1);
        const std::size_t expEnd = SkipDigits(text, expStart);
        if (expEnd == expStart) return false;
        pos = expEnd;
    }
    return pos == text.size();
}

std::optional<double> ParseFloat(const std::string& text)
{
    if (!LooksLikeDecimal(text)) return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(WithoutPlus(text), end, value);
    // from_chars refuses a number too close to zero for a double (1e-400) as it refuses one too large; strtod (the
    // host runs in the C locale) tells them apart: the first comes out finite, as zero or nearly.
    if (result.ec == std::errc::result_out_of_range && result.ptr == end) {
        const double tiny = std::strtod(text.c_str(), nullptr);
        if (std::isfinite(tiny)) {
            value = tiny;
            result.ec = std::errc();
        }
    }
    // Written as !(x <= limit) so that a NaN fails as well. "1e39" fits a double but is above the
    // float maximum, so it fails here.
    if (result.ec != std::errc() || result.ptr != end || !(std::fabs(value) <= kLargestNumber)) {
        return std::nullopt;
    }
    return value;
}

bool LooksLikeInteger(const std::string& text)
{
    const std::size_t digitsStart = SkipSign(text, 0);
    // Empty text and a lone sign fail because the digits must start inside the text. "+12" passes
    // and "1.0" does not.
    return digitsStart < text.size() && SkipDigits(text, digitsStart) == text.size();
}

namespace {

template <class T>
std::optional<T> ParseInteger(const std::string& text)
{
    if (!LooksLikeInteger(text)) return std::nullopt;
    T value = 0;
    const char* end = text.data() + text.size();
    // Beyond T's range from_chars reports result_out_of_range. So "3000000000" fails ParseInt but
    // parses for ParseLongInt.
    const auto result = std::from_chars(WithoutPlus(text), end, value);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

} // namespace

std::optional<int> ParseInt(const std::string& text)
{
    return ParseInteger<int>(text);
}

std::optional<long long> ParseLongInt(const std::string& text)
{
    return ParseInteger<long long>(text);
}

std::optional<bool> ParseBool(const std::string& text)
{
    // Words match exactly and case-sensitively: "True" and " yes" give nothing.
    static const char* const kTrue[] = {"true", "on", "yes", "1"};
    static const char* const kFalse[] = {"false", "off", "no", "0"};
    for (const char* word : kTrue)
        if (text == word) return true;
    for (const char* word : kFalse)
        if (text == word) return false;
    return std::nullopt;
}

std::optional<ScriptPoint> ParsePoint(const std::string& text)
{
    // Splits at the first two commas. A third comma, or a space, lands in one part's text and
    // fails ParseFloat there, so "1, 2, 3" gives nothing.
    const std::size_t firstComma = text.find(',');
    if (firstComma == std::string::npos) return std::nullopt;
    const std::size_t secondComma = text.find(',', firstComma + 1);
    if (secondComma == std::string::npos) return std::nullopt;
    const auto x = ParseFloat(text.substr(0, firstComma));
    const auto y = ParseFloat(text.substr(firstComma + 1, secondComma - firstComma - 1));
    const auto z = ParseFloat(text.substr(secondComma + 1));
    if (!x || !y || !z) return std::nullopt;
    return ScriptPoint{*x, *y, *z};
}

} // namespace verdigo::script
