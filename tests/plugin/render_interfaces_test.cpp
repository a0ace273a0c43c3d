/*
 * Checks the render instance's plug-in surface against a scene of one transformed scatter node,
 * one source and three painted points. The fixture creates the instance in SetUp and ends it in
 * TearDown. The tests cover interface lookup across the instance's plug-in bases, the constant
 * answers of its shading, geometry and surface-info interfaces, and transforms between object and
 * world space. They also cover sub-instances, which exist only between frameBegin and frameEnd,
 * and the exact bytes that setIntersectionData writes.
 */
#include <cstring>

#include "render_test_support.h"

namespace verdigo::test {
namespace {

class RenderInterfaces : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A non-uniform scale, a rotation and an offset together make both the linear rows and the
        // offset of the object-to-world transform differ from identity.
        scatterNode->SetNodeTM(ScaleMatrix(Point3(2, 3, 4)) * RotateYMatrix(0.7f) * TransMatrix(Point3(10, -20, 30)));
        AddSource(L"A");
        // Three painted points; SubInstancesExistOnlyDuringAFrame expects 3 sub-instances after
        // frameBegin.
        for (int i = 0; i < 3; ++i) AddPainted(Point3(static_cast<float>(i), 0, 0), 0);
        ri = NewInstance();
        plugin = static_cast<VUtils::VRenderInstance*>(ri);
    }
    // Runs even when an ASSERT ends the test body early, so every render begun in SetUp is ended.
    void TearDown() override { EndRender(ri); }

    MPRenderInstance* ri = nullptr;
    VUtils::PluginBase* plugin = nullptr;
};

// A foreign interface registered on one of the render instance's plug-in bases.
class Registered : public VUtils::PluginInterface {
public:
    // Answers whatever ID it is given, so it can shadow one of the instance's own IDs or take an
    // unused one.
    explicit Registered(VUtils::InterfaceID id) : id_(id) {}
    VUtils::InterfaceID getInterfaceID() const override { return id_; }
    const char* getInterfaceName() const override { return "REGISTERED"; }

private:
    VUtils::InterfaceID id_;
};

TEST_F(RenderInterfaces, EveryPartAnswersItsIdNameAndPlugin)
{
    struct Part {
        VUtils::InterfaceID id;
        const char* name;
    };
    // Each lookup must give an interface reporting the same ID and name, owned by the Shadeable
    // base.
    const Part parts[] = {{0x77790010, "EXT_SURFACE_INFO"},
                          {0xFFFF0002, "EXT_DEFAULT_SHADE_DATA"},
                          {0x77780010, "EXT_MAPPED_SURFACE"},
                          {0x785931E9, "EXT_SURFACE_USER_ATTRIBUTES"},
                          {0xFFFF0001, "EXT_DEFAULT_SHADE_INSTANCE"},
                          {0x77915061, "EXT_OBJECT_SHADE_INSTANCE"},
                          {0x7894B129, "EXT_OBJECT_SHADE_INSTANCE_TRANSFORMS"}};
    // All four bases of the same instance must return the identical pointer for each ID.
    VUtils::PluginBase* bases[] = {plugin, static_cast<VUtils::Shadeable*>(ri),
                                   static_cast<VUtils::DefaultShadeData*>(ri), static_cast<VUtils::ShadeInstance*>(ri)};
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        VUtils::PluginInterface* answer = plugin->newInterface(part.id);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->getInterfaceID(), part.id);
        EXPECT_STREQ(answer->getInterfaceName(), part.name);
        EXPECT_EQ(answer->getPlugin(), static_cast<VUtils::PluginBase*>(static_cast<VUtils::Shadeable*>(ri)));
        for (VUtils::PluginBase* base : bases) EXPECT_EQ(base->newInterface(part.id), answer);
    }
    // An ID that no part has, with nothing registered, gives null.
    EXPECT_EQ(plugin->newInterface(0x12345678), nullptr);
}

TEST_F(RenderInterfaces, OwnPartsComeBeforeRegisteredListsWhichAreSearchedLast)
{
    // This one takes an ID the instance answers itself, and the check below expects the instance's
    // own part to win.
    Registered shadowing(VUtils::EXT_DEFAULT_SHADE_INSTANCE);
    Registered onShadeInstance(0x1111);
    Registered onRenderInstance(0x2222);
    auto* shadeInstance = static_cast<VUtils::ShadeInstance*>(ri);
    shadeInstance->addInterface(&shadowing, 0);
    shadeInstance->addInterface(&onShadeInstance, 0);
    plugin->addInterface(&onRenderInstance, 0);
    EXPECT_NE(plugin->newInterface(VUtils::EXT_DEFAULT_SHADE_INSTANCE), &shadowing);
    // 0x1111 is registered on the ShadeInstance base yet is found through the VRenderInstance
    // base.
    EXPECT_EQ(plugin->newInterface(0x1111), &onShadeInstance);
    EXPECT_EQ(plugin->newInterface(0x2222), &onRenderInstance);
    // The registered interfaces live on this test's stack, so each one is removed before the test
    // returns.
    shadeInstance->removeInterface(&shadowing);
    shadeInstance->removeInterface(&onShadeInstance);
    plugin->removeInterface(&onRenderInstance);
}

TEST_F(RenderInterfaces, ConstantAnswers)
{
    // The answers below pass these values through: surfaceID to getSurfaceRenderID, objectID and
    // lightLinkID to the two shade-data values, and geometryHandle to getGeometryHandle.
    VUtils::VRayContext rc;
    rc.surfaceID = 77;
    ri->objectID = 11;
    ri->lightLinkID = 22;
    ri->geometryHandle = 0x1122334455667788ull;
    VUtils::GeometryGenerator* generator = ri;
    VUtils::SurfaceInfoInterface* info = ri;
    VUtils::DefaultShadeData* shadeData = ri;
    VUtils::Shadeable* shadeable = ri;

    shadeable->shade(rc);
    EXPECT_EQ(rc.shadedInstance, static_cast<VUtils::VRenderInstance*>(ri));
    EXPECT_EQ(rc.fullShadeFlags, 0);
    // Eighteen answers that must all be 0; the index in a failure message is the position in this
    // list.
    const int zeros[] = {shadeable->getShadeFlags(), shadeable->isTransparent(rc), shadeable->needsSecondaryRays(),
                         shadeData->getNumMapChannels(), shadeData->getMapChannelFlags(0),
                         shadeData->getVelocityFlags(), shadeData->getShadeDataFlags(),
                         generator->getNumPrimitives(), generator->getPrimitiveType(), generator->isDynamic(),
                         generator->getMemUsage(), generator->getGeneratorType(), info->getSurfaceInfoFlags(),
                         info->getSurfaceInfoKind(), info->getSurfaceInfoExtra(),
                         ri->getShadeDataUserFlags(rc), ri->getNumUserAttributes(rc), ri->getUserAttributesVersion()};
    for (size_t i = 0; i < sizeof zeros / sizeof zeros[0]; ++i) EXPECT_EQ(zeros[i], 0) << "answer " << i;
    EXPECT_EQ(shadeData->getShadeDataVersion(), 7);
    EXPECT_EQ(shadeData->isShadeDataValid(), 1);
    EXPECT_EQ(info->getSurfaceInfoVersion(), 7);
    EXPECT_EQ(ri->getShadeDataRenderID(rc), 7);
    EXPECT_EQ(ri->getSurfaceRenderID(rc), 77);
    EXPECT_EQ(ri->isPrimaryVisible(rc), 1);
    EXPECT_EQ(ri->getShadeDataValueA(rc), 11);
    EXPECT_EQ(ri->getShadeDataValueB(rc), 22);
    EXPECT_EQ(generator->getPrimitiveFlags(), 0xFFFFFFFFu);
    EXPECT_EQ(generator->getShadeable(), shadeable);
    EXPECT_EQ(generator->getShadeInstance(), static_cast<VUtils::ShadeInstance*>(ri));
    EXPECT_EQ(generator->getShadeData(), shadeData);
    EXPECT_EQ(generator->getVolume(), nullptr);
    EXPECT_EQ(generator->getGeometryHandle(), 0x1122334455667788ull);
    const VUtils::Vector4f zero = generator->getGeneratorVectorAgain();
    EXPECT_EQ(zero.x + zero.y + zero.z + zero.w, 0.0f);
    const VUtils::SurfaceInfoDefaults defaults = info->getSurfaceInfoDefaults();
    const float expectedDefaults[6] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(defaults.values[i], expectedDefaults[i]);
    // Only bit 0 of resourceFlags is checked, first set and then cleared.
    generator->setResourceFlag(1);
    EXPECT_EQ(generator->resourceFlags & 1u, 1u);
    generator->setResourceFlag(0);
    EXPECT_EQ(generator->resourceFlags & 1u, 0u);

    // Mesh answers are constant: validity forever, +Z for every face and face-vertex normal, the
    // origin for camera vertices, and no shadows cast.
    EXPECT_TRUE(ri->MeshValidity() == FOREVER);
    EXPECT_TRUE(ri->GetFaceNormal(5) == Point3(0, 0, 1));
    EXPECT_TRUE(ri->GetFaceVertNormal(5, 2) == Point3(0, 0, 1));
    EXPECT_TRUE(ri->GetCamVert(3) == Point3(0, 0, 0));
    EXPECT_EQ(ri->CastsShadowsFrom(nullptr), 0);
}

TEST_F(RenderInterfaces, ContextVectorsAreReturnedUnchanged)
{
    VUtils::VRayContext rc;
    // Distinct values in each vector tell which context field each getter returned.
    rc.worldPoint = {1, 2, 3, 4};
    rc.worldNormal = {5, 6, 7, 8};
    rc.geomNormal = {9, 10, 11, 12};
    rc.viewDir = {13, 14, 15, 16};
    EXPECT_EQ(ri->getContextPoint(rc).w, 4.0f);
    EXPECT_EQ(ri->getContextVector1(rc).x, 5.0f);
    EXPECT_EQ(ri->getContextVector2(rc).x, 9.0f);
    EXPECT_EQ(ri->getContextVector3(rc).x, 13.0f);
    EXPECT_EQ(ri->getZeroVector(rc).x, 0.0f);
}

TEST_F(RenderInterfaces, PointsAndVectorsDifferByTheOffsetAndRoundTrip)
{
    // The transform rows are compared only after frameBegin, against the node's object transform
    // after WSM.
    ri->frameBegin(0, &setup.core);
    VUtils::VRayContext rc;
    // w equals z here, the same lane convention the transform rows keep below.
    const VUtils::Vector4f p{1.5f, -2.0f, 0.25f, 0.25f};
    const VUtils::Vector4f worldPoint = ri->objectToWorldPoint(rc, p);
    const VUtils::Vector4f worldVector = ri->objectToWorldVector(rc, p);
    // A point and a vector differ only by the offset row, whatever the linear part is.
    EXPECT_FLOAT_EQ(worldPoint.x - worldVector.x, ri->objToWorldRows.offs.x);
    EXPECT_FLOAT_EQ(worldPoint.y - worldVector.y, ri->objToWorldRows.offs.y);
    EXPECT_FLOAT_EQ(worldPoint.z - worldVector.z, ri->objToWorldRows.offs.z);
    const Point3 expected = Point3(p.x, p.y, p.z) * scatterNode->GetObjTMAfterWSM(0);
    EXPECT_NEAR(worldPoint.x, expected.x, 1e-4f);
    EXPECT_NEAR(worldPoint.y, expected.y, 1e-4f);
    EXPECT_NEAR(worldPoint.z, expected.z, 1e-4f);

    // World values reach tens of units after the offset (10, -20, 30), hence their 1e-4 tolerance;
    // the round trips need only 1e-5.
    const VUtils::Vector4f back = ri->worldToObjectPoint(rc, worldPoint);
    EXPECT_NEAR(back.x, p.x, 1e-5f);
    EXPECT_NEAR(back.y, p.y, 1e-5f);
    EXPECT_NEAR(back.z, p.z, 1e-5f);
    const VUtils::Vector4f backVector = ri->worldToObjectVector(rc, worldVector);
    EXPECT_NEAR(backVector.x, p.x, 1e-5f);
    rc.worldPoint = worldPoint;
    EXPECT_NEAR(ri->getContextPointObject(rc).y, p.y, 1e-5f);

    const VUtils::VRayTransform toObject = ri->getWorldToObjectTM(rc);
    const VUtils::VRayTransform toWorld = ri->getObjectToWorldTM(rc);
    // The TM getters must return the stored rows byte for byte, w lanes included.
    EXPECT_EQ(std::memcmp(&toObject, &ri->worldToObjRows, sizeof toObject), 0);
    EXPECT_EQ(std::memcmp(&toWorld, &ri->objToWorldRows, sizeof toWorld), 0);
    EXPECT_EQ(toWorld.axes[1].w, toWorld.axes[1].z);
    EXPECT_EQ(toObject.offs.w, toObject.offs.z);
}

TEST_F(RenderInterfaces, SubInstancesExistOnlyDuringAFrame)
{
    auto expectNone = [this](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(ri->getNumSubInstances(), 0);
        EXPECT_EQ(ri->getSubInstance(0), nullptr);
        EXPECT_EQ(ri->getSubInstanceRenderID(0), 0);
    };
    // Indices -1 and count are out of range both inside and outside a frame.
    auto expectOutOfRange = [this] {
        EXPECT_EQ(ri->getSubInstance(-1), nullptr);
        EXPECT_EQ(ri->getSubInstanceRenderID(-1), 0);
        EXPECT_EQ(ri->getSubInstance(ri->getNumSubInstances()), nullptr);
        EXPECT_EQ(ri->getSubInstanceRenderID(ri->getNumSubInstances()), 0);
    };
    expectNone("before the first frame");
    expectOutOfRange();
    ri->frameBegin(0, &setup.core);
    ASSERT_EQ(ri->getNumSubInstances(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(ri->getSubInstance(i), nullptr);
    expectOutOfRange();
    ri->compileGeometry(&setup.core);
    // After compileGeometry, the first sub-instance's host record shows one call at index 2.
    EXPECT_EQ(HostInstance(ri->getSubInstance(0))->calls[2], 1);
    ri->frameEnd(&setup.core);
    // frameEnd drops the sub-instances, so the answers match those before the first frame.
    expectNone("after frame end");
    expectOutOfRange();
}

TEST_F(RenderInterfaces, SetIntersectionDataFillsTheRecordByteByByte)
{
    VUtils::VRayRay ray;
    ray.origin = {1, 2, 3, 3};
    ray.direction = {0.5f, -1, 2, 2};
    ray.primitiveHandle = 0xAAAABBBBCCCCDDDDull;
    ray.baryU = 0.1f;
    ray.baryV = 0.2f;
    ray.baryW = 0.7f;
    ray.faceIndex = 42;
    ray.userData = 0x0102030405060708ull;
    ri->geometryHandle = 0x99;

    // At t = 0 the hit point is the origin (1, 2, 3); at t = 4 it moves to (3, -2, 11).
    for (float t : {0.0f, 4.0f}) {
        SCOPED_TRACE(t);
        ray.hitT = t;
        unsigned char bytes[sizeof(VUtils::IntersectionRecord)];
        // Pre-filled with 0xCD, so the checks below can tell which bytes setIntersectionData wrote
        // and which it left.
        std::memset(bytes, 0xCD, sizeof bytes);
        auto& record = *reinterpret_cast<VUtils::IntersectionRecord*>(bytes);
        ri->setIntersectionData(ray, record);

        auto word64 = [&bytes](size_t at) {
            uint64_t v;
            std::memcpy(&v, bytes + at, 8);
            return v;
        };
        auto word32 = [&bytes](size_t at) {
            uint32_t v;
            std::memcpy(&v, bytes + at, 4);
            return v;
        };
        auto real = [&bytes](size_t at) {
            float v;
            std::memcpy(&v, bytes + at, 4);
            return v;
        };
        EXPECT_EQ(word64(0), ray.primitiveHandle);
        // Bytes 8 to 31 hold the Shadeable, ShadeInstance and DefaultShadeData base pointers in
        // that order; a zero word and the geometry handle follow them.
        EXPECT_EQ(word64(8), reinterpret_cast<uint64_t>(static_cast<VUtils::Shadeable*>(ri)));
        EXPECT_EQ(word64(16), reinterpret_cast<uint64_t>(static_cast<VUtils::ShadeInstance*>(ri)));
        EXPECT_EQ(word64(24), reinterpret_cast<uint64_t>(static_cast<VUtils::DefaultShadeData*>(ri)));
        EXPECT_EQ(word64(32), 0u);
        EXPECT_EQ(word64(40), 0x99u);
        EXPECT_EQ(word64(56), ray.userData);
        EXPECT_EQ(real(64), t);
        // The hit point is origin plus t times direction, lane by lane and w included: w = 3 + 2t
        // from origin.w 3 and direction.w 2.
        const float point[4] = {1 + t * 0.5f, 2 - t, 3 + 2 * t, 3 + 2 * t};
        for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(real(80 + 4 * lane), point[lane]) << "lane " << lane;
        const float params[8] = {0, 0, 1, 1, 0, 0, 1, 1};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(real(96 + 4 * i), params[i]);
        EXPECT_EQ(word32(128), 42u);
        // The barycentrics u, v and w, with w repeated in the fourth lane.
        const float bary[4] = {0.1f, 0.2f, 0.7f, 0.7f};
        for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(real(144 + 4 * lane), bary[lane]);
        for (size_t at = 160; at < 208; ++at) EXPECT_EQ(bytes[at], 0) << "byte " << at;
        // These byte ranges (48 to 55, 68 to 79 and 132 to 143) must still hold the fill, while
        // bytes 160 to 207 above must be zero.
        const std::pair<size_t, size_t> kept[] = {{48, 56}, {68, 80}, {132, 144}};
        for (const auto& [from, to] : kept) {
            for (size_t at = from; at < to; ++at) EXPECT_EQ(bytes[at], 0xCD) << "byte " << at;
        }
    }
}

} // namespace
} // namespace verdigo::test
