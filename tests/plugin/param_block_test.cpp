/*
 * Checks the scatter object's parameter block against one table of thirteen expected parameters:
 * the descriptor's own fields and each parameter's name, type, animation flag, default and range.
 * The same table then checks that a new object reads back every default. Further tests cover the
 * getters: the fallbacks they return once the block is gone, which of them clamp a stored value,
 * and that only block ID 0 resolves.
 */
#include <cmath>
#include <limits>

#include "plugin/param_block.h"
#include "plugin_test_support.h"

namespace verdigo::test {
namespace {

// Defaults and bounds are doubles so float and int parameters share one table; low and high are
// unused when hasRange is false.
struct ParamExpectation {
    ParamID id;
    const wchar_t* name;
    ParamType2 type;
    bool animatable;
    double def;
    bool hasRange;
    double low;
    double high;
};

const ParamExpectation kParams[] = {
    {pb_brushRadius, L"brushRadius", TYPE_FLOAT, true, 100.0, true, 1.0, 100000.0},
    {pb_spacing, L"spacing", TYPE_FLOAT, true, 40.0, true, 0.0, 100000.0},
    {pb_pressure, L"pressure", TYPE_FLOAT, true, 1.0, true, 0.0, 1.0},
    {pb_displayMode, L"displayMode", TYPE_INT, false, 2, false, 0, 0},
    {pb_dotSize, L"dotSize", TYPE_FLOAT, false, 8.0, true, 1.0, 50.0},
    {pb_helperSize, L"helperSize", TYPE_FLOAT, false, 20.0, true, 1.0, 100000.0},
    {pb_scaleMin, L"scaleMin", TYPE_FLOAT, true, 80.0, true, 0.10000000149011612, 10000.0},
    {pb_scaleMax, L"scaleMax", TYPE_FLOAT, true, 120.0, true, 0.10000000149011612, 10000.0},
    {pb_rotXRange, L"rotXRange", TYPE_FLOAT, true, 0.0, true, 0.0, 360.0},
    {pb_rotYRange, L"rotYRange", TYPE_FLOAT, true, 0.0, true, 0.0, 360.0},
    {pb_rotZRange, L"rotZRange", TYPE_FLOAT, true, 360.0, true, 0.0, 360.0},
    {pb_rotStep, L"rotStep", TYPE_FLOAT, false, 1.0, true, 0.0, 180.0},
    {pb_alignToNormal, L"alignToNormal", TYPE_INT, false, 0, true, 0, 1},
};

TEST(ParamBlockDescriptor, DescribesTheBlockAndEveryParameter)
{
    EXPECT_EQ(mpainterParamBlockDesc.ID, 0);
    EXPECT_STREQ(mpainterParamBlockDesc.int_name, L"VerdigoToolParams");
    EXPECT_EQ(mpainterParamBlockDesc.local_name, 3003);
    EXPECT_EQ(mpainterParamBlockDesc.flags, P_AUTO_CONSTRUCT | P_AUTO_UI);
    EXPECT_EQ(mpainterParamBlockDesc.ref_no, 0);
    EXPECT_EQ(mpainterParamBlockDesc.dlg_template, 101);
    EXPECT_EQ(mpainterParamBlockDesc.title, 3003);
    // ASSERT stops the test here if the count differs, before the loop looks up parameters the
    // table might not match.
    ASSERT_EQ(mpainterParamBlockDesc.Count(), 13);
    for (const ParamExpectation& want : kParams) {
        SCOPED_TRACE(::testing::Message() << "parameter " << want.id);
        const ParamDef* def = mpainterParamBlockDesc.GetParamDef(want.id);
        ASSERT_NE(def, nullptr);
        EXPECT_STREQ(def->int_name, want.name);
        EXPECT_EQ(def->type, want.type);
        EXPECT_EQ((def->flags & P_ANIMATABLE) != 0, want.animatable);
        // Every parameter shares the block's local name 3003.
        EXPECT_EQ(def->local_name, 3003);
        EXPECT_EQ(def->def, want.def);
        EXPECT_EQ(def->hasRange, want.hasRange);
        if (want.hasRange) {
            EXPECT_EQ(def->rangeLow, want.low);
            EXPECT_EQ(def->rangeHigh, want.high);
        }
    }
}

class ParamGetters : public PluginTest {};

TEST_F(ParamGetters, NewObjectHoldsTheDefaults)
{
    VerdigoToolObject* object = CreateObject();
    ASSERT_NE(object->pblock, nullptr);
    for (const ParamExpectation& want : kParams) {
        Interval valid = FOREVER;
        double value = 0;
        // Each type is read into its own variable; the -1 start shows if GetValue wrote nothing.
        if (want.type == TYPE_FLOAT) {
            float f = -1.0f;
            EXPECT_TRUE(object->pblock->GetValue(want.id, 0, f, valid));
            value = f;
        } else {
            int i = -1;
            EXPECT_TRUE(object->pblock->GetValue(want.id, 0, i, valid));
            value = i;
        }
        // The default goes through float first, matching what a float parameter can hold; for the
        // small integer defaults the cast changes nothing.
        EXPECT_EQ(value, static_cast<double>(static_cast<float>(want.def))) << "parameter " << want.id;
    }
    // The instance list already has room for at least 8192 records when the object is made.
    EXPECT_GE(object->instances.capacity(), 8192u);
    // The object is in no node, so the test drops its references and deletes it itself.
    object->DeleteAllRefsFromMe();
    object->DeleteThis();
}

TEST_F(ParamGetters, FallBackWithoutABlock)
{
    VerdigoToolObject* object = CreateObject();
    // Dropping the references leaves pblock null, so every getter below takes its fallback, each
    // equal to the descriptor default in kParams.
    object->DeleteAllRefsFromMe();
    ASSERT_EQ(object->pblock, nullptr);
    EXPECT_EQ(object->GetBrushRadius(0), 100.0f);
    EXPECT_EQ(object->GetSpacing(0), 40.0f);
    EXPECT_EQ(object->GetDotSize(0), 8.0f);
    EXPECT_EQ(object->GetHelperSize(0), 20.0f);
    EXPECT_EQ(object->GetPressure(0), 1.0f);
    object->DeleteThis();
}

struct ClampCase {
    ParamID id;
    float stored;
    float expected;
};

TEST_F(ParamGetters, ClampOnlyHelperSizeAndPressure)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Helper size below 1, infinite or NaN reads as 1, and pressure is held to [0,1] with NaN read
    // as 1; brush radius 0.5, spacing -3 and dot size 500 come back as stored although they lie
    // outside their descriptor ranges, so those getters don't clamp.
    const ClampCase cases[] = {
        {pb_helperSize, 0.5f, 1.0f},   {pb_helperSize, inf, 1.0f},  {pb_helperSize, nan, 1.0f},
        {pb_helperSize, 33.0f, 33.0f}, {pb_pressure, -0.5f, 0.0f},  {pb_pressure, 1.5f, 1.0f},
        {pb_pressure, nan, 1.0f},      {pb_pressure, 0.25f, 0.25f}, {pb_brushRadius, 0.5f, 0.5f},
        {pb_spacing, -3.0f, -3.0f},    {pb_dotSize, 500.0f, 500.0f},
    };
    VerdigoToolObject* object = CreateObject();
    for (const ClampCase& c : cases) {
        // Values go straight into the block at time 0, one case after another on the same object;
        // each case reads back the parameter it just set.
        object->pblock->SetValue(c.id, 0, c.stored);
        float got = 0;
        switch (c.id) {
        case pb_helperSize: got = object->GetHelperSize(0); break;
        case pb_pressure: got = object->GetPressure(0); break;
        case pb_brushRadius: got = object->GetBrushRadius(0); break;
        case pb_spacing: got = object->GetSpacing(0); break;
        // Any id not listed, here only pb_dotSize, reads through GetDotSize.
        default: got = object->GetDotSize(0); break;
        }
        EXPECT_EQ(got, c.expected) << "parameter " << c.id << " stored " << c.stored;
    }
    object->DeleteAllRefsFromMe();
    object->DeleteThis();
}

TEST_F(ParamGetters, BlockByIdAnswersOnlyZero)
{
    VerdigoToolObject* object = CreateObject();
    EXPECT_EQ(object->GetParamBlockByID(0), object->pblock);
    // ID 1 names no block and yields null.
    EXPECT_EQ(object->GetParamBlockByID(1), nullptr);
    object->DeleteAllRefsFromMe();
    object->DeleteThis();
}

} // namespace
} // namespace verdigo::test
