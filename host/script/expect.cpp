/*
 * Builds the failure reasons of script checks. Each failure throws ScriptError worded "expected
 * WHAT = EXPECTED, got ACTUAL", with text shown in quotes and floats passed through FormatNumber.
 */
#include "script/expect.h"

#include <cmath>
#include <cstdio>

#include "script/script_error.h"

namespace verdigo::script {
namespace {

// Enough digits for any float the host and plug-in pass around, without noise for round values.
constexpr int kSignificantDigits = 9;

[[noreturn]] void FailExpectation(const std::string& what, const std::string& expected, const std::string& actual)
{
    throw ScriptError("expected " + what + " = " + expected + ", got " + actual);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

void Expect(bool condition, const std::string& what)
{
    if (!condition) throw ScriptError("expected " + what);
}

void ExpectEqual(long long actual, long long expected, const std::string& what)
{
    if (actual != expected) FailExpectation(what, std::to_string(expected), std::to_string(actual));
}

void ExpectEqual(const std::string& actual, const std::string& expected, const std::string& what)
{
    if (actual != expected) FailExpectation(what, Quoted(expected), Quoted(actual));
}

void ExpectNear(double actual, double expected, double tolerance, const std::string& what)
{
    // A NaN on either side makes both comparisons false, so it always fails.
    if (actual == expected || std::fabs(actual - expected) <= tolerance) return;   // == lets inf match inf
    FailExpectation(what, FormatNumber(expected) + " (within " + FormatNumber(tolerance) + ")", FormatNumber(actual));
}

std::string FormatNumber(double value)
{
    char text[32];
    // %.9g keeps at most nine significant digits and drops trailing zeros: 0.5 prints "0.5", 1.0/3
    // prints "0.333333333" and 1e20 prints "1e+20". The longest result fits well within the 32
    // bytes.
    std::snprintf(text, sizeof text, "%.*g", kSignificantDigits, value);
    return text;
}

} // namespace verdigo::script
