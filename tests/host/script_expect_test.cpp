/*
 * Checks that Expect, ExpectEqual and ExpectNear throw a ScriptError naming the expected and the
 * actual value, and stay silent when values match, and that Progress prints its first and last
 * steps. Failing checks go through ScriptErrorReason, which turns the thrown error into its reason
 * text, so one table holds each check beside the exact reason it must give.
 */
#include "script/expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "script/progress.h"
#include "script_error_reason.h"

using namespace verdigo::script;

namespace {

TEST(ScriptExpect, FailuresSayWhatWasExpectedAndWhatCame)
{
    // A check that throws nothing gives "(no error)", which fails the comparison with its row's
    // reason.
    const struct {
        std::function<void()> check;
        const char* reason;
    } cases[] = {
        {[] { Expect(false, "a selected node"); }, "expected a selected node"},
        {[] { ExpectEqual(40, 100, "brushRadius"); }, "expected brushRadius = 100, got 40"},
        {[] { ExpectEqual(-1, 0, "count"); }, "expected count = 0, got -1"},
        {[] { ExpectEqual("Box02", "Box01", "node name"); }, R"(expected node name = "Box01", got "Box02")"},
        {[] { ExpectEqual("", "x", "label"); }, R"(expected label = "x", got "")"},
        {[] { ExpectNear(99.5, 100, 0.01, "radius"); }, "expected radius = 100 (within 0.01), got 99.5"},
        {[] { ExpectNear(0.1f, 0.2, 1e-3, "spacing"); }, "expected spacing = 0.2 (within 0.001), got 0.100000001"},
        {[] { ExpectNear(std::nan(""), 0, 1, "x"); }, "expected x = 0 (within 1), got nan"},
        {[] { ExpectNear(-INFINITY, INFINITY, 1, "far"); }, "expected far = inf (within 1), got -inf"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(ScriptErrorReason(row.check), row.reason);
    }
}

TEST(ScriptExpect, MatchingValuesPass)
{
    EXPECT_NO_THROW(Expect(true, "x"));
    EXPECT_NO_THROW(ExpectEqual(5, 5, "x"));
    EXPECT_NO_THROW(ExpectEqual("Box01", "Box01", "x"));
    EXPECT_NO_THROW(ExpectNear(100.005, 100, 0.01, "x"));
    EXPECT_NO_THROW(ExpectNear(100.5, 100, 0.5, "x"));   // the tolerance itself passes
    EXPECT_NO_THROW(ExpectNear(-3, -3, 0, "x"));
    EXPECT_NO_THROW(ExpectNear(INFINITY, INFINITY, 1, "x"));
}

TEST(ScriptProgress, StartAndEndAlwaysPrint)
{
    std::ostringstream out;
    Progress("render", 0, 10, out);
    Progress("render", 10, 10, out);
    // Each Progress call prints "label: done/total" on a line of its own.
    EXPECT_EQ(out.str(), "render: 0/10\nrender: 10/10\n");
}

} // namespace
