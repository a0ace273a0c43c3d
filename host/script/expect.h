#pragma once

#include <string>

namespace verdigo::script {

// Checks for command handlers. Each throws ScriptError with a reason such as
// "expected brushRadius = 100, got 40"; the runner adds the script's FILE:LINE.
// `what` names the checked quantity as the script's author knows it.
void Expect(bool condition, const std::string& what);
void ExpectEqual(long long actual, long long expected, const std::string& what);
void ExpectEqual(const std::string& actual, const std::string& expected, const std::string& what);
// Passes when |actual - expected| <= tolerance or both are the same infinity; a NaN never passes.
void ExpectNear(double actual, double expected, double tolerance, const std::string& what);

// Shortest text that reads back as the same float (for messages about float quantities).
std::string FormatNumber(double value);

} // namespace verdigo::script
