/*
 * Bakes small navigation meshes from hand-made floors and checks paths, ground queries, agents,
 * links and the file format on them. Most tests lay a surface with Lay, which adds it to the
 * ground that the static NavMesh functions search, then ask NavMesh directly or place an agent and
 * run frames with Step. Baking keeps the walkable ground about 0.75 away from the edges of a floor
 * with the default settings, so the expected places and areas are smaller than the floors given,
 * and heights are compared with some tolerance.
 */
#include <span>

#include "engine/nav/baked_nav_mesh.h"
#include "engine/nav/nav_baker.h"
#include "engine/nav/nav_graph.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_recipe.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"
#include "support/imported.h"
#include "support/near.h"

namespace noxa {
namespace {

using test::IsAt;

/// A rectangle that rises along x from one height to another.
NavSource Floor(Vector2 min, Vector2 max, int area = 0, float fromHeight = 0, float toHeight = 0) {
    // The y of the corners is the z of the world. Both triangles wind so that the cross product of
    // their sides points up; the triangulation test relies on the same order in the baked result.
    return {
        {{min.x, fromHeight, min.y}, {min.x, fromHeight, max.y}, {max.x, toHeight, max.y}, {max.x, toHeight, min.y}},
        {0, 1, 2, 0, 2, 3},
        area};
}

class NavTest : public test::EngineTest {
protected:
    static NavMeshSurface& Lay(std::vector<NavSource> sources) {
        auto& surface = SceneObject::Create().AddComponent<NavMeshSurface>();
        // The mesh is written and read back before use, so what the tests walk on has been through
        // the file format. Calling Lay again adds another surface beside the earlier ones.
        surface.SetData(Create<NavMeshData>(BakedNavMesh::Read(BakeNavMesh(sources).Write())));
        return surface;
    }

    static Transform& Mark(Vector3 position) {
        Transform& transform = SceneObject::Create().GetTransform();
        transform.SetPosition(position);
        return transform;
    }

    // The object is put in its place before the agent is added, so the agent starts out on the
    // ground near that position.
    static NavMeshAgent& AgentAt(Vector3 position) { return Mark(position).Owner().AddComponent<NavMeshAgent>(); }

    // One path is handed to call after call, so each query has to replace what the last one left
    // in it.
    NavMeshPath path;
};

TEST_F(NavTest, APathGoesRoundAnObstacleAndRoundAMaskedArea) {
    Lay({Floor({0, 0}, {8, 20}), Floor({8, 0}, {12, 14}, 3), Floor({8, 14}, {12, 20}), Floor({12, 0}, {20, 20}),
         Floor({14, 8}, {20, 10}, NavSource::kObstacle, 1, 1)});

    // With every area allowed the way is straight through the strip of area 3, so z stays at 2.
    ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 2}, {18, 0, 2}, NavMesh::kAllAreas, path));
    for (const Vector3& corner : path.Corners()) EXPECT_NEAR(corner.z, 2, 0.01f);

    // Mask 1 allows area 0 only. The strip of area 3 reaches up to z 14, so the path has to climb
    // past it before it can cross. The start, given at height 1, is brought down to the floor.
    ASSERT_TRUE(NavMesh::CalculatePath({2, 1, 2}, {18, 0, 2}, 1, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_THAT(path.Corners().front(), IsAt({2, 0, 2}, 0.03f));
    EXPECT_THAT(path.Corners().back(), IsAt({18, 0, 2}, 0.03f));
    EXPECT_GT(path.Corners()[1].z, 13.5f);

    // The obstacle closes x 14 to 20 up to the edge of the floor, so the only way round it is on
    // the side below 14.
    ASSERT_TRUE(NavMesh::CalculatePath({18, 0, 2}, {18, 0, 18}, NavMesh::kAllAreas, path));
    EXPECT_LT(path.Corners()[1].x, 14);

    EXPECT_FALSE(NavMesh::CalculatePath({2, 0, 2}, {50, 0, 2}, NavMesh::kAllAreas, path));
    // A failed query empties the path; the corners of the query before must not stay behind.
    EXPECT_TRUE(path.Corners().empty());
    EXPECT_FALSE(NavMesh::CalculatePath({std::nanf(""), 0, 2}, {2, 0, 2}, NavMesh::kAllAreas, path));
}

TEST_F(NavTest, TheTriangulationCoversEveryEnabledSurfaceFaceUpByArea) {
    Lay({Floor({0, 0}, {10, 10})});
    NavMeshSurface& sky = Lay({Floor({0, 0}, {20, 10}, 4, 30, 30)});

    const auto [vertices, indices, areas] = NavMesh::CalculateTriangulation();
    std::map<int, float> covered;
    for (size_t i = 0; i < areas.size(); ++i) {
        const Vector3 a = vertices[indices[i * 3]], b = vertices[indices[i * 3 + 1]], c = vertices[indices[i * 3 + 2]];
        // Half the y of the cross product is the signed area seen from above. A triangle facing
        // down would subtract, so the sums below check the winding as well as the cover.
        covered[areas[i]] += glm::cross(b - a, c - a).y / 2;
        EXPECT_NEAR(a.y, areas[i] == 4 ? 30 : 0, 0.03f);
    }
    // Each side loses 0.75 at both ends: 10 becomes 8.5 and 20 becomes 18.5.
    EXPECT_NEAR(covered[0], 8.5f * 8.5f, 6);
    EXPECT_NEAR(covered[4], 18.5f * 8.5f, 10);

    // The surface is 2 above the point, so a reach of 3 finds it and a reach of 1 does not. A hit
    // gives its area as a bit, not as a number: area 4 is 1 << 4.
    EXPECT_EQ(NavMesh::SamplePosition({5, 28, 5}, 3)->mask, 1 << 4);
    EXPECT_FALSE(NavMesh::SamplePosition({5, 28, 5}, 1));
    sky.Owner().SetActive(false);
    EXPECT_THAT(NavMesh::CalculateTriangulation().areas, testing::Each(0));
}

// Beside a step, the floor right under a point may be farther than the step's edge: the nearest is found either way.
TEST_F(NavTest, TheGroundNearestAPointIsFoundOnEveryLayerAndBesideASteps) {
    Lay({Floor({0, 0}, {12, 12}), Floor({4, 4}, {8, 8}, 3, 1, 1), Floor({12, 0}, {20, 12}, 0, 0, 4)});
    struct Case {
        Vector3 point;
        float reach;
        Vector3 ground;
        int mask;
    };
    // In the third case the floor is 3 below, while the edge of the step is 1.55 aside and 2 down,
    // about 2.53 away, so the step wins. In the fourth the floor is only 1 below and the edge 2.25
    // aside, so the floor wins.
    const Case cases[] = {
        {{2, 0.3f, 2}, 3, {2, 0, 2}, 1},           // on the floor
        {{6, 1.2f, 6}, 3, {6, 1, 6}, 1 << 3},      // on the step
        {{3.2f, 3, 6}, 4, {4.75f, 1, 6}, 1 << 3},  // over the floor, high beside the step: its edge is nearer
        {{2.5f, 1, 6}, 3, {2.5f, 0, 6}, 1},        // lower: the floor
        {{16, 2.3f, 6}, 3, {16, 2.16f, 6}, 1},     // on a ramp
        {{-1, 0, 6}, 3, {0.75f, 0, 6}, 1},         // off the edge
    };
    for (const auto& [point, reach, ground, mask] : cases) {
        const auto hit = NavMesh::SamplePosition(point, reach);
        ASSERT_TRUE(hit) << point.x << "," << point.y << "," << point.z;
        EXPECT_THAT(hit->position, IsAt(ground, 0.1f)) << point.x << "," << point.y << "," << point.z;
        EXPECT_EQ(hit->mask, mask);
    }
}

// Wherever a point stands a little over the ground, the ground found is the one right under it at its true height,
// whichever of the many polygons of a floor, a ramp or a deck over the floor it falls in.
TEST_F(NavTest, TheGroundUnderAPointIsTheFloorRightUnderItAtItsTrueHeight) {
    Lay({Floor({0, 0}, {12, 12}), Floor({12, 0}, {20, 12}, 0, 0, 4), Floor({3, 3}, {9, 9}, 2, 3, 3)});
    const auto floor = [](float x) { return x <= 12 ? 0 : (x - 12) / 2; };
    int onDeck = 0, onRamp = 0;
    for (float x = 1.1f; x < 19; x += 0.37f) {
        if (std::abs(x - 12) < 1) continue;  // The kink of the ramp is smoothed over.
        for (float z = 1.1f; z < 11; z += 0.41f) {
            struct {
                float height;
                int mask;
            } grounds[2] = {{floor(x), 1}, {3, 1 << 2}};
            // The deck spans 3 to 9 but loses its rim in baking, so only points well inside, from
            // 4 to 8, are expected to have it overhead.
            const bool overDeck = x > 4 && x < 8 && z > 4 && z < 8;
            // Over the deck both grounds are tried, one after the other. They are 3 apart and the
            // reach is 2, so a point just over one cannot take the other.
            for (const auto& [height, mask] : std::span(grounds).first(overDeck ? 2 : 1)) {
                const auto hit = NavMesh::SamplePosition({x, height + 0.3f, z}, 2);
                ASSERT_TRUE(hit) << x << "," << z;
                ASSERT_NEAR(hit->position.y, height, 0.2f) << x << "," << z;  // The ramp bakes a little high.
                ASSERT_NEAR(hit->position.x, x, 1e-4f);
                ASSERT_NEAR(hit->position.z, z, 1e-4f);
                ASSERT_EQ(hit->mask, mask) << x << "," << z;
                onDeck += mask != 1;
                onRamp += height > 0 && mask == 1;
            }
        }
    }
    // These counts make sure that the grid really fell on the deck and on the ramp, and that the
    // checks above did not pass for want of points.
    EXPECT_GT(onDeck, 50);
    EXPECT_GT(onRamp, 200);
}

// The ground that is found for a point is the one that the library's own search of every polygon in the box finds:
// near the corners and edges of polygons, at the climb over and under them, over a deck that overlaps the floor, and
// beside a step just within the climb.
TEST_F(NavTest, TheGroundFoundIsTheOneThatTheLibrarysSearchFinds) {
    const NavBakeSettings settings;
    const std::vector<NavSource> sources{Floor({0, 0}, {12, 12}), Floor({3, 3}, {9, 9}, 2, 3, 3),
                                         Floor({12, 0}, {16, 4}, 0, settings.agentClimb - 0.05f, 2),
                                         Floor({0, 12}, {4, 16}, 3, 0.35f, 0.35f)};
    const BakedNavMesh mesh = BakedNavMesh::Read(BakeNavMesh(sources, settings).Write());
    const NavGraph graph(mesh, {});
    // The same sources with the same default settings are laid as a surface too, just to get the
    // corners of the polygons out of the triangulation.
    Lay(sources);
    const auto [vertices, indices, areas] = NavMesh::CalculateTriangulation();
    ASSERT_FALSE(vertices.empty());

    std::vector<Vector3> spots(vertices.begin(), vertices.end());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // The middle of each side joins the corners, since a point on a shared side is where two
        // polygons compete.
        for (int side = 0; side < 3; ++side)
            spots.push_back((vertices[indices[i + side]] + vertices[indices[i + (side + 1) % 3]]) / 2.f);
    }
    const float climb = settings.agentClimb;
    // The climb is approached from both sides, 0.005 within and 0.005 beyond, above and below the
    // ground, because the choice of polygon may change there. The 1.5 is about midway between the
    // floor and the deck at 3.
    const float heights[] = {0.05f, climb - 0.005f, climb + 0.005f, -(climb - 0.005f), -(climb + 0.005f), 1.5f};
    const float aside[] = {-0.003f, 0, 0.003f};
    // These are half sizes of the search box: roomy, narrow but tall, flat, and a thin column.
    const Vector3 reaches[] = {{2, 2, 2}, {0.5f, 2 * climb, 0.5f}, {2, 0.3f, 2}, {0.04f, 4, 0.04f}};
    int compared = 0, found = 0;
    for (const Vector3& spot : spots) {
        for (const float height : heights) {
            for (const float dx : aside) {
                for (const float dz : aside) {
                    const Vector3 point = spot + Vector3(dx, height, dz);
                    for (const Vector3& reach : reaches) {
                        const auto fast = graph.Locate(point, reach, NavMesh::kAllAreas);
                        // Search is the yardstick and Locate is what is tested. Both must name the
                        // same polygon, not just a place at the same distance, and finding nothing
                        // must be agreed on too.
                        const auto searched = graph.Search(point, reach, NavMesh::kAllAreas);
                        const auto where = testing::Message() << point.x << "," << point.y << "," << point.z
                                                              << " within " << reach.x << "," << reach.y;
                        ++compared;
                        ASSERT_EQ(fast.has_value(), searched.has_value()) << where;
                        if (!fast) continue;
                        ++found;
                        ASSERT_EQ(fast->polygon, searched->polygon) << where;
                        ASSERT_THAT(fast->position, IsAt(searched->position, 1e-4f)) << where;
                    }
                }
            }
        }
    }
    // Agreeing on nothing proves little, so more than half of the queries have to find ground.
    EXPECT_GT(found, compared / 2);
}

TEST_F(NavTest, AnAgentCrossesARidgeOnTheGroundAtItsSpeed) {
    Lay({Floor({0, 0}, {10, 6}, 0, 0, 5), Floor({10, 0}, {20, 6}, 0, 5, 0)});
    NavMeshAgent& agent = AgentAt({2, 1, 3});
    agent.speed = 2;
    agent.stoppingDistance = 1;
    ASSERT_TRUE(agent.SetDestination({18, 1, 3}));

    int frames = 0;
    // The limit on frames turns an agent that never arrives into a failure instead of an endless
    // loop.
    for (; agent.HasPath() && frames < 1000; ++frames) {
        Step();
        const Vector3 at = agent.GetTransform().Position();
        // The ridge is 5 high at x 10 and falls by half a unit for each unit to either side.
        ASSERT_NEAR(at.y, 5 - std::abs(at.x - 10) / 2, 0.25f) << at.x;
    }
    // Speed counts along the ground plan: from 2 to 17, one short of the goal, is 15 units at 2 a
    // second, 7.5 seconds of 30 frames. Measured along the slope it would take about 8.4.
    EXPECT_NEAR(frames / 30.f, 15 / 2.f, 0.3f);
    EXPECT_NEAR(agent.GetTransform().Position().x, 17, 0.05f);
    EXPECT_THAT(agent.GetTransform().Forward(), IsAt(kRight));
}

TEST_F(NavTest, SamplingAPathTellsTheAreaAheadAndWhetherThePathEnds) {
    Lay({Floor({0, 0}, {10, 6}), Floor({10, 0}, {20, 6}, 3)});
    NavMeshAgent& agent = AgentAt({2, 0, 3});
    // Without a path the sample is the ground where the agent stands.
    EXPECT_EQ(agent.SamplePathPosition(NavMesh::kAllAreas, 5).hit.mask, 1);
    agent.SetDestination({18, 0, 3});

    const struct {
        int mask;
        float distance, x;
        int areaBit;
        bool ends;
    } cases[] = {{-1, 5, 7, 1, false}, {-1, 12, 14, 8, false}, {-1, 30, 18, 8, true}, {1, 12, 10, 1, true}};
    // The agent starts at x 2, so 5 ahead is 7 and 12 ahead is 14, on area 3, whose bit is 8. A
    // distance of 30 stops at the goal, 18. With mask 1 the sample stops at the border, x 10, and
    // that counts as an end too.
    for (const auto& each : cases) {
        const auto [hit, pathEnds] = agent.SamplePathPosition(each.mask, each.distance);
        EXPECT_NEAR(hit.position.x, each.x, 0.3f);
        EXPECT_EQ(hit.mask, each.areaBit) << each.x;
        EXPECT_EQ(pathEnds, each.ends) << each.x;
    }
}

TEST_F(NavTest, ALinkJoinsIslandsWhileItIsActivated) {
    Lay({Floor({0, 0}, {8, 8}), Floor({12, 0}, {20, 8})});
    auto& link = SceneObject::Create().AddComponent<OffMeshLink>();
    link.startTransform = Mark({7, 0, 4});
    link.endTransform = Mark({10, 0, 4});
    link.biDirectional = false;
    link.UpdatePositions();
    const auto statusFrom = [&](float fromX, float toX) {
        NavMesh::CalculatePath({fromX, 0, 4}, {toX, 0, 4}, NavMesh::kAllAreas, path);
        return path.status;
    };
    link.endTransform->SetPosition({13, 0, 4});
    // Moving the transform alone does nothing: the link keeps its old end at 10, in the gap
    // between the islands, until UpdatePositions reads the transforms again.
    EXPECT_EQ(statusFrom(2, 18), NavMeshPathStatus::PathPartial);
    link.UpdatePositions();
    EXPECT_EQ(statusFrom(2, 18), NavMeshPathStatus::PathComplete);
    // The link goes one way only, so the way back stays partial.
    EXPECT_EQ(statusFrom(18, 2), NavMeshPathStatus::PathPartial);

    NavMeshAgent &early = AgentAt({6, 0, 4}), &late = AgentAt({1, 0, 4});
    for (auto* agent : {&early, &late}) agent->SetDestination({18, 0, 4});
    // After one second the agent that began 1 before the link is on it, and the one that began at
    // 1 is still on its way.
    Step(30);
    ASSERT_TRUE(early.IsOnOffMeshLink());
    EXPECT_THAT(early.CurrentOffMeshLinkData().endPos, IsAt({13, 0, 4}, 0.1f));
    link.SetActivated(false);
    Step(200);
    // Switching the link off does not drop an agent that is crossing: it lands and walks on to its
    // goal. The other one stops at the edge of the first island, about 8 - 0.75.
    EXPECT_THAT(early.GetTransform().Position(), IsAt({18, 0, 4}, 0.1f));
    EXPECT_NEAR(late.GetTransform().Position().x, 7.3f, 0.4f);
}

TEST_F(NavTest, ARecipeOfBoxesBakesToAFileThatLoads) {
    // Turned by 90 degrees, the box is 20 long in x, and its top is at 2.5 + 0.5 = 3. An agent
    // radius of 1 moves the edge from 10 to about 9. The negative scale mirrors the box, and its
    // top must still count as ground.
    const Bytes file = BakeNavRecipe({.bytes = ToBytes(R"({"settings": {"agentRadius": 1}, "sources": [
        {"position": [0, 2.5, 0], "scale": [-8, 1, 20], "rotation": [0, 90, 0], "area": 4}]})")})
                           .Write();
    test::Imported content({{"deck.navmesh", std::string(AsText(file))}});
    SceneObject::Create().AddComponent<NavMeshSurface>().SetData(content.Get<NavMeshData>("deck"));

    const auto edge = NavMesh::SamplePosition({12, 3, 0}, 5, 1 << 4);
    ASSERT_TRUE(edge);
    EXPECT_THAT(edge->position, IsAt({8.8f, 3, 0}, 0.3f));
    // A misspelt key is refused rather than skipped, which would leave the area at its default
    // unnoticed.
    EXPECT_THROW(BakeNavRecipe({.bytes = ToBytes(R"({"sources": [{"scale": [9, 1, 9], "aera": 4}]})")}), Error);
}

TEST_F(NavTest, BadSourcesAndDamagedFilesAreRefused) {
    const auto bake = [](NavSource source, NavBakeSettings settings = {}) {
        // The span points at the parameter, which lives until the bake returns.
        return BakeNavMesh({&source, 1}, settings);
    };
    EXPECT_THROW(bake({}), Error);
    EXPECT_THROW(bake(Floor({0, 0}, {5, 5}, 0, 0, 20)), Error) << "too steep";
    EXPECT_THROW(bake(Floor({0, 0}, {5, 5}, 16)), Error);
    EXPECT_THROW(bake(Floor({0, 0}, {1e6, 1e6})), Error);
    EXPECT_THROW(bake(Floor({0, 0}, {5, 5}), {.cellSize = 0}), Error);

    BakedNavMesh mesh = bake(Floor({0, 0}, {5, 5}));
    const Bytes file = mesh.Write();
    // Each shorter length is tried, so a file cut off at any byte must be refused.
    for (size_t size = 0; size < file.size(); ++size) EXPECT_THROW(BakedNavMesh::Read({file.data(), size}), Error);
    // The small floor has far fewer polygons than 99, so this neighbour does not exist; the reader
    // has to check such links and not just the length.
    mesh.polygons[0].neighbours[0] = 99;
    EXPECT_THROW(BakedNavMesh::Read(mesh.Write()), Error);
}

}  // namespace
}  // namespace noxa
