/*
 * Places colliders in a scene and checks what ray queries and trigger handlers report of them.
 * Place makes one object per collider, and Grid builds the ground meshes. The ray tests step no
 * frame between a change and the next query, so the queries have to see the scene as it stands at
 * that moment. Triggers are told during frames instead: Doorbell writes down the handlers called
 * on it by name, and its test steps the loop before it reads that record.
 */
#include "engine/physics/physics.h"

#include "engine/math/random.h"
#include "engine/physics/mesh_collider.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"
#include "support/near.h"

namespace noxa {
namespace {

using test::IsAt;
using testing::ElementsAre;
using PhysicsTest = test::EngineTest;

template <class T>
T& Place(Vector3 position, std::string name = "Thing") {
    SceneObject& object = SceneObject::Create(std::move(name));
    // Set before the component is added, so that a collider is created where it will stand.
    object.GetTransform().SetPosition(position);
    return object.AddComponent<T>();
}

/// Level ground of `cells` by `cells` unit squares, from the origin.
Mesh& Grid(uint32_t cells) {
    MeshData data;
    for (uint32_t z = 0; z <= cells; ++z) {
        for (uint32_t x = 0; x <= cells; ++x) {
            data.positions.emplace_back(x, 0, z);
            // Vertices are numbered row by row, cells + 1 to a row, and `above` has the same x one
            // row further along z. With 4 cells, x = 1 and z = 2 give i = 11 and above = 16.
            const uint32_t i = z * (cells + 1) + x, above = i + cells + 1;
            if (x < cells && z < cells)
                data.indices.insert(data.indices.end(), {i, above, above + 1, i, above + 1, i + 1});
        }
    }
    return Create<Mesh>(std::move(data));
}

TEST_F(PhysicsTest, RaysMeetTurnedAndScaledShapesExactly) {
    Transform& box = Place<BoxCollider>({0, 0, 10}).GetTransform();
    box.SetEulerAngles({0, 90, 0});
    // After the turn the long local x axis lies along world z, so the box fills z from 8 to 12 and
    // x from -0.5 to 0.5. The negative scale mirrors it and leaves its extent alone.
    box.SetLocalScale({4, 1, -1});
    // The expected hit, 0.6 aside and 0.8 before the centre, lies on a sphere of radius 1: it
    // stays round under an uneven scale, and the largest axis counts.
    Place<SphereCollider>({10, 0, 10}).GetTransform().SetLocalScale({1, 2, 1});
    Place<CapsuleCollider>({20, 0, 10}).SetDirection(0);

    const struct {
        Vector3 from, direction, point, normal;
    } cases[] = {
        {{0, 0, 0}, kForward, {0, 0, 8}, -kForward},
        {{0, 5, 11.9f}, -kUp, {0, 0.5f, 11.9f}, kUp},
        {{10.6f, 0, -3000}, kForward, {10.6f, 0, 9.2f}, {0.6f, 0, -0.8f}},
        {{20.4f, 5, 10}, -kUp, {20.4f, 0.5f, 10}, kUp},
        {{30, 0, 10}, -kRight, {21, 0, 10}, kRight},
    };
    for (const auto& each : cases) {
        const auto hit = Physics::Raycast({each.from, each.direction});
        ASSERT_TRUE(hit) << each.from.x;
        EXPECT_THAT(hit->point, IsAt(each.point));
        EXPECT_THAT(hit->normal, IsAt(each.normal));
    }
    EXPECT_FALSE(Physics::Raycast({{0.6f, 0, 0}, kForward}));
    // Seen from the centre of the cap at x = 20.5 the ray passes at (0.45, 0.45), about 0.64 away
    // and so beyond the radius of 0.5, though within the bounding box.
    EXPECT_FALSE(Physics::Raycast({{20.95f, 0.45f, 0}, kForward})) << "past the capsule's shoulder";
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, kForward}, 7.9f));
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, Vector3(0)}));
    for (const float x : {0, 10, 20}) EXPECT_FALSE(Physics::Raycast({{x, 0, 10}, kUp})) << "from inside " << x;
    EXPECT_THAT(box.Owner().GetComponent<Collider>()->WorldBounds().Size(), IsAt({1, 1, 4}));
}

TEST_F(PhysicsTest, QueriesSeeEveryChangeAtOnce) {
    auto& parent = SceneObject::Create().GetTransform();
    auto& box = Place<BoxCollider>({0, 0, 5});
    box.GetTransform().SetParent(&parent);
    // A miss reads as -1, which no hit can give.
    const auto distance = [](LayerMask layers = Physics::kDefaultLayers) {
        return Physics::Raycast({{}, kForward}, 100, layers).value_or(RaycastHit{.distance = -1}).distance;
    };
    EXPECT_FLOAT_EQ(distance(), 4.5f);
    for (const float z : {1, 2}) {
        parent.SetPosition({0, 0, z});
        EXPECT_FLOAT_EQ(distance(), 4.5f + z);
    }
    // The centre is at z = 7 by now, 5 plus the parent's 2, so a depth of 4 brings the front to 5.
    box.SetSize({1, 1, 4});
    EXPECT_FLOAT_EQ(distance(), 5);
    box.Owner().SetLayer(Layers::kIgnoreRaycast);
    EXPECT_EQ(distance(), -1);
    EXPECT_FLOAT_EQ(distance(LayerMask::kEverything), 5);
    box.SetEnabled(false);
    EXPECT_EQ(distance(LayerMask::kEverything), -1);
    box.SetEnabled(true);
    parent.Owner().DestroyImmediate();
    EXPECT_EQ(distance(LayerMask::kEverything), -1);
}

TEST_F(PhysicsTest, ABufferTakesTheNearestHitsOfACrowd) {
    Random random(1);
    std::vector<float> expected;
    for (int i = 0; i < 400; ++i) {
        const Vector3 at{random.Range(-4.f, 4.f), 0, random.Range(1.f, 200.f)};
        Place<BoxCollider>(at);
        // Only a box within 0.5 of the ray's line is hit, at its front face. As z starts at 1, no
        // box encloses the origin of the ray.
        if (std::abs(at.x) < 0.5f) expected.push_back(at.z - 0.5f);
    }
    std::ranges::sort(expected);
    EXPECT_EQ(Physics::RaycastAll({{}, kForward}).size(), expected.size());

    std::array<RaycastHit, 10> buffer;
    ASSERT_EQ(Physics::RaycastInto({{}, kForward}, buffer), 10);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(buffer[i].distance, expected[i], 1e-3f);
}

TEST_F(PhysicsTest, AMeshIsHitOnceFromTheFrontBeyondSixteenBitIndices) {
    auto& ground = Place<MeshCollider>({0, 1, 0});
    // This makes 301 * 301 = 90601 vertices, and the corner hit below is number 299 * 301 + 299 =
    // 90298, past what 16 bits can hold.
    ground.SetSharedMesh(Grid(300));
    ground.GetTransform().SetLocalScale({2, 1, 2});

    const auto hits = Physics::RaycastAll({{598, 9, 598}, -kUp});  // On a corner that six triangles share.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_THAT(hits[0].point, IsAt({598, 1, 598}));
    EXPECT_THAT(hits[0].normal, IsAt(kUp));
    EXPECT_EQ(hits[0].GetTransform(), &ground.GetTransform());

    // Meets the mesh at (1.65, 1.5) in its own units, inside one triangle and off every edge, so
    // that only the side decides.
    const Ray fromBelow({3.3f, -5, 3}, kUp);
    EXPECT_FALSE(Physics::Raycast(fromBelow));
    Physics::SetQueriesHitBackfaces(true);
    EXPECT_TRUE(Physics::Raycast(fromBelow));

    // Indices 1 and 2 lie past the single position. Back faces still count here, so the miss comes
    // from the mesh and not from the side.
    ground.SetSharedMesh(Create<Mesh>(MeshData{.positions = {{}}, .indices = {0, 1, 2}}));
    EXPECT_FALSE(Physics::Raycast(fromBelow));
    EXPECT_TRUE(log.TakeError(""));
}

struct Doorbell final : Component {
    static void Describe(TypeBuilder<Doorbell>& type) {
        type.Method("OnTriggerEnter", &Doorbell::Enter, ByName)
            .Method(
                "OnTriggerExit", [](Doorbell& self, Collider& other) { self.rung.push_back("-" + other.Name()); },
                ByName);
    }

    void Enter(Collider& other) {
        rung.push_back("+" + other.Name());
        // Destroys the other object while its entry is still being reported.
        if (destroysVisitors) other.Owner().DestroyImmediate();
    }

    std::vector<std::string> rung;
    bool destroysVisitors = false;
};

TEST_F(PhysicsTest, TriggersTellBothSidesOnceAndIgnoreScenery) {
    Place<MeshCollider>({-2, 0, -2}, "Ground").SetSharedMesh(Grid(4));
    auto& zone = Place<SphereCollider>({}, "Zone");
    zone.SetRadius(2);
    zone.SetIsTrigger(true);
    auto& hero = Place<CapsuleCollider>({2, 0, 2}, "Hero");  // Inside the zone's box, outside the zone.
    auto &zoneBell = zone.Owner().AddComponent<Doorbell>(), &heroBell = hero.Owner().AddComponent<Doorbell>();
    Step(2);
    EXPECT_THAT(zoneBell.rung, ElementsAre());

    // With a capsule radius of 0.5, the hero at x = 1 comes within 2.24 - 0.5 = 1.74 of the zone's
    // centre, inside its radius of 2. It is still inside at 0 and out at 5, so two stops inside
    // ring once.
    for (const float x : {1, 0, 5}) {
        hero.GetTransform().SetPosition({x, 0, 2});
        Step(2);
    }
    EXPECT_THAT(zoneBell.rung, ElementsAre("+Hero", "-Hero"));
    EXPECT_THAT(heroBell.rung, ElementsAre("+Zone", "-Zone"));

    zoneBell.destroysVisitors = true;
    Place<BoxCollider>({}, "Crate");
    Step(3);
    // No "-Crate" follows: a visitor destroyed on entering is not reported as leaving.
    EXPECT_THAT(zoneBell.rung, ElementsAre("+Hero", "-Hero", "+Crate"));
}

}  // namespace
}  // namespace noxa
