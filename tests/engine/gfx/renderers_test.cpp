/*
 * Draws small scenes and checks the pixels that come out, mostly together with the number of draw
 * calls, so that a wrong order, a missed join and a needless draw can all be told apart. A test
 * places objects through the fixture's helpers, draws with Step or Draw, and then reads further
 * points of that same frame with Seen. The camera looks along +z, so a smaller z is nearer, and
 * the view spans -1 to 1 both ways unless a test changes it. Plain, strong colours make one pixel
 * enough to tell which object is on top. Many tests change the same scene step by step, so the
 * order of their statements matters.
 */
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/renderers/canvas_queue.h"
#include "engine/gfx/renderers/lens_flare.h"
#include "engine/gfx/renderers/line_renderer.h"
#include "engine/gfx/renderers/lod_group.h"
#include "engine/gfx/renderers/mesh_queue.h"
#include "engine/gfx/renderers/projector.h"
#include "engine/gfx/renderers/sorting_layers.h"
#include "stage.h"

namespace noxa::test {
namespace {

using Renderers = StageTest;

// For meshes queued without a scene object: a default rotation and one scale for all three axes.
Matrix4 Placed(Vector3 position, float size) {
    return Trs(position, {}, Vector3(size));
}

// Each change turns the result of the one before it, so every sorting key is shown to outweigh all
// those below it: distance decides first, then queue, then order, then layer.
TEST_F(Renderers, TransparentsGoByLayerThenOrderThenQueueThenDistance) {
    SortingLayers::Define({"Back", "Default"});
    MeshRenderer& near = AddQuad(MaterialOf("Particle", kRed), {0, 0, -1});
    MeshRenderer& far = AddQuad(MaterialOf("Particle", kGreen));
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    // Puts the far quad in a later queue than the near one, so it is drawn last although it is
    // farther away.
    far.SharedMaterial()->SetRenderQueue(3001);
    EXPECT_THAT(Draw(), IsColor(0, 255, 0));
    near.sortingOrder = 1;
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    // "Back" is defined before "Default", so the near quad now goes first, even with its higher
    // order of 1.
    near.SetSortingLayerName("Back");
    EXPECT_THAT(Draw(), IsColor(0, 255, 0));
}

// Two quads at the same distance, in the same queue and order, overlap: which of them is on top does not change as
// other renderers come and go.
TEST_F(Renderers, ATieInTheOrderStaysAsOtherRenderersComeAndGo) {
    // Added before the two that overlap, so its going and coming may shift their places in a list.
    // It spans 0.7 to 0.9 both ways and never touches the middle, where the colour is read.
    MeshRenderer& other = AddQuad(MaterialOf("Particle", kBlue), {0.8f, 0.8f, 1}, 0.2f);
    // Red spans x from -0.35 to 0.15 and green from -0.15 to 0.35, so both cover the middle.
    AddQuad(MaterialOf("Particle", kRed), {-0.1f, 0, 1}, 0.5f);
    AddQuad(MaterialOf("Particle", kGreen), {0.1f, 0, 1}, 0.5f);
    const Color32 onTop = Draw();
    // Either colour may win the tie; only a change of winner later on is an error.
    ASSERT_TRUE(onTop.r == 255 || onTop.g == 255);
    other.SetEnabled(false);
    EXPECT_THAT(Draw(), IsColor(onTop.r, onTop.g, onTop.b));
    other.SetEnabled(true);
    EXPECT_THAT(Draw(), IsColor(onTop.r, onTop.g, onTop.b));
}

// Red, green and red again, from far to near: the second red may share the first one's draw only where the green
// between them does not lie under it.
TEST_F(Renderers, SmallMeshesOfOneMaterialShareADrawUnlessWhatIsDrawnBetweenThemCoversThem) {
    struct Case {
        Vector3 lastRed;
        int draws;
    };
    // Green reaches 0.25 to the right and upwards. A last red at y 0 begins at x 0.15 and overlaps
    // it, so it has to wait for green: three draws. At y 0.6 it begins at y 0.35, clear of green,
    // and can join the first red: two.
    for (const auto& [lastRed, draws] : {Case{{0.4f, 0, 1}, 3}, Case{{0.4f, 0.6f, 1}, 2}}) {
        SCOPED_TRACE(lastRed.y);
        Material& red = MaterialOf("Particle", kRed);
        const std::array quads{&AddQuad(red, {-0.4f, 0, 3}, 0.5f),
                               &AddQuad(MaterialOf("Particle", kGreen), {0, 0, 2}, 0.5f), &AddQuad(red, lastRed, 0.5f)};
        Step();
        EXPECT_EQ(DrawCalls(), draws);
        EXPECT_THAT(Seen({-0.5f, 0}), IsColor(255, 0, 0));
        // In the strip from -0.25 to -0.15, where green lies over the first red.
        EXPECT_THAT(Seen({-0.2f, 0}), IsColor(0, 255, 0));
        EXPECT_THAT(Seen({0.5f, lastRed.y}), IsColor(255, 0, 0));
        if (lastRed.y == 0) {
            // In the strip from 0.15 to 0.25, where the last red lies over green; joined to the
            // first red, it would have vanished below green.
            EXPECT_THAT(Seen({0.2f, 0}), IsColor(255, 0, 0));
        }
        // The next case counts draws too, so nothing of this one may stay in the scene.
        for (MeshRenderer* quad : quads) quad->Owner().DestroyImmediate();
    }
}

// A quad and a cube that share a draw go on sharing it as either of them moves, and each is drawn where it is now.
TEST_F(Renderers, JoinedMeshesFollowTheirMembersAsTheyMove) {
    Material& red = MaterialOf("Particle", kRed);
    // Two different shapes, so the members of the joined mesh differ in their number of vertices.
    const std::array quads{&AddQuad(red, {-0.5f, 0, 2}, 0.3f), &AddShape(Primitive::Cube, red, {0.5f, 0, 1}, 0.3f)};
    Step();
    ASSERT_EQ(DrawCalls(), 1);
    for (const float x : {-0.5f, 0.5f}) {
        // The comparison gives index 0, the quad, for x -0.5 and index 1, the cube, for 0.5.
        MeshRenderer& moved = *quads[x > 0];
        // Ends on 0, which brings the member back to its first place before the other one moves;
        // the check at -x counts on that.
        for (const float y : {0.5f, -0.5f, 0.f}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            // Keeps the depth, so the order of the two stays the same here and only the place
            // changes.
            moved.GetTransform().SetPosition({x, y, moved.GetTransform().Position().z});
            Step();
            EXPECT_EQ(DrawCalls(), 1);
            EXPECT_THAT(Seen({x, y}), IsColor(255, 0, 0));
            // At a height of 0.5 or -0.5 the member, 0.3 in size, no longer reaches y 0, so its
            // old place must be black. At 0 it is there again.
            if (y != 0) {
                EXPECT_THAT(Seen({x, 0}), IsColor(0, 0, 0));
            }
            EXPECT_THAT(Seen({-x, 0}), IsColor(255, 0, 0));
        }
    }
    // From far to near, they now come the other way round.
    quads[0]->GetTransform().SetPosition({-0.5f, 0.5f, 1});
    quads[1]->GetTransform().SetPosition({0.5f, -0.5f, 2});
    Step();
    EXPECT_EQ(DrawCalls(), 1);
    EXPECT_THAT(Seen({-0.5f, 0.5f}), IsColor(255, 0, 0));
    EXPECT_THAT(Seen({0.5f, -0.5f}), IsColor(255, 0, 0));
    EXPECT_THAT(Seen({-0.5f, 0}), IsColor(0, 0, 0));
    EXPECT_THAT(Seen({0.5f, 0}), IsColor(0, 0, 0));
}

// Members of a joined mesh that overlap are drawn in their order from far to near, however it changes, and members
// that move, change places, leave or come back send the device only what changed.
TEST_F(Renderers, AJoinedMeshDrawsItsMembersInTheirOrderAndSendsOnlyWhatChanged) {
    // One untinted material for all; the colours go into the vertices, since a material for each
    // colour would keep the quads from sharing a draw.
    Material& tinted = MaterialOf("Particle");
    const auto addQuad = [&](Color color, Vector3 position) -> MeshRenderer& {
        MeshRenderer& quad = AddQuad(tinted, position, 0.5f);
        MeshData& data = quad.Owner().GetComponent<MeshFilter>()->OwnMesh().Edit();
        data.colors.assign(data.positions.size(), Color32::From(color));
        return quad;
    };
    MeshRenderer& red = addQuad(kRed, {-0.1f, 0, 2});
    addQuad(kGreen, {0.1f, 0, 1});
    // Spans 0.35 to 0.85 both ways, clear of red and green, so it can leave and return without
    // changing the overlap.
    MeshRenderer& blue = addQuad(kBlue, {0.6f, 0.6f, 3});
    // A second renderer of the red quad's mesh, which stays where it is.
    AddQuad(tinted, {-0.6f, -0.6f, 2.5f}, 0.5f).Owner().GetComponent<MeshFilter>()->sharedMesh =
        red.Owner().GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_THAT(Draw(), IsColor(0, 255, 0));
    ASSERT_EQ(DrawCalls(), 1);
    struct Case {
        float redDepth;
        bool blueShown;
        Color32 overlap;
    };
    // Green stays at depth 1, so red lies over it at 0.5 and under it at 2. The steps change the
    // order alone, the order together with blue leaving, and blue's return alone, each from the
    // state the last one left.
    for (const auto& [redDepth, blueShown, overlap] :
         {Case{0.5f, true, {255, 0, 0}}, Case{2, false, {0, 255, 0}}, Case{0.5f, false, {255, 0, 0}},
          Case{0.5f, true, {255, 0, 0}}, Case{2, true, {0, 255, 0}}}) {
        SCOPED_TRACE(testing::Message() << redDepth << (blueShown ? ", with blue" : ""));
        red.GetTransform().SetPosition({-0.1f, 0, redDepth});
        blue.Owner().SetActive(blueShown);
        EXPECT_THAT(Draw(), IsColor(overlap.r, overlap.g, overlap.b));
        EXPECT_THAT(Seen({-0.3f, 0}), IsColor(255, 0, 0));
        EXPECT_THAT(Seen({0.3f, 0}), IsColor(0, 255, 0));
        EXPECT_THAT(Seen({0.7f, 0.7f}), blueShown ? IsColor(0, 0, 255) : IsColor(0, 0, 0));
        EXPECT_THAT(Seen({-0.6f, -0.6f}), IsColor(255, 0, 0));
        EXPECT_EQ(DrawCalls(), 1);
        // Counts meshes sent as a whole. Parts sent have a counter of their own, so a member may
        // still be updated in place.
        EXPECT_EQ(DrawStats::Current().meshUploads, 0);
    }
}

// Members of one material in two draws of one pass, split by another material that covers some of them: as they
// change places, regroup, move, grow, leave and come back, each is drawn where it is now, as it is now, and in its
// order from far to near.
TEST_F(Renderers, JoinedMembersStayInOrderAndUpToDateAsTheyRegroup) {
    Material& tinted = MaterialOf("Particle");
    const auto add = [&](Color color, Vector3 position, float size) -> MeshRenderer& {
        MeshRenderer& quad = AddQuad(tinted, position, size);
        MeshData& data = quad.Owner().GetComponent<MeshFilter>()->OwnMesh().Edit();
        data.colors.assign(data.positions.size(), Color32::From(color));
        return quad;
    };
    // Colours distinct from the others and from each other, so that each point names one quad.
    const Color yellow{1, 1, 0}, magenta{1, 0, 1};
    MeshRenderer& red = add(kRed, {-0.5f, 0.5f, 3}, 0.6f);
    MeshRenderer& blue = add(kBlue, {-0.3f, 0.5f, 2}, 0.6f);
    AddQuad(MaterialOf("Particle", kGreen), {0.5f, -0.3f, 2.5f}, 0.6f);
    MeshRenderer& near = add(yellow, {0.5f, -0.3f, 1}, 0.3f);
    MeshRenderer& nearest = add(magenta, {0.6f, -0.4f, 0.5f}, 0.2f);
    // A second square below the blue one, with vertices of its own.
    const auto grow = [&] {
        MeshData& data = blue.Owner().GetComponent<MeshFilter>()->OwnMesh().Edit();
        // Taken before the positions grow: it bounds the loop below and is also the offset from a
        // vertex to its copy.
        const auto count = static_cast<uint32_t>(data.positions.size());
        const auto twice = [&](auto& stream) {
            if (!stream.empty()) stream.insert(stream.end(), stream.begin(), stream.end());
        };
        twice(data.normals);
        twice(data.tangents);
        twice(data.colors);
        for (auto& uvs : data.uvs) twice(uvs);
        for (uint32_t vertex = 0; vertex < count; ++vertex)
            data.positions.push_back(data.positions[vertex] - kUp * 1.5f);
        // Read once up front, since the loop lengthens the list it reads from.
        const size_t indices = data.indices.size();
        // With 4 vertices, indices 0 to 3 become 4 to 7, so the new triangles use only the new
        // vertices.
        for (size_t index = 0; index < indices; ++index) data.indices.push_back(data.indices[index] + count);
        // The ranges held here would describe the index list as it was before it grew.
        data.subMeshes.clear();
    };
    // One step of a sequence: the change to make, the draws then expected, and points with the
    // colour on top there. Nothing is undone between steps, so reordering them changes what they
    // expect.
    struct Case {
        const char* what;
        std::function<void()> change;
        int draws;
        std::vector<std::pair<Vector2, Color>> seen;
    };
    // The stack at the right, one point for each way it overlaps: green alone, yellow over green,
    // magenta over green, and magenta over yellow.
    const std::vector<std::pair<Vector2, Color>> right{
        {{0.7f, -0.55f}, kGreen}, {{0.4f, -0.2f}, yellow}, {{0.65f, -0.45f}, magenta}, {{0.55f, -0.35f}, magenta}};
    // Takes the list by value, so the shared one stays as it is for the other steps.
    const auto with = [](std::vector<std::pair<Vector2, Color>> seen,
                         std::initializer_list<std::pair<Vector2, Color>> more) {
        seen.insert(seen.end(), more);
        return seen;
    };
    const std::vector<Case> cases{
        {"the green one splits them", [] {}, 3,
         with(right, {{{-0.7f, 0.5f}, kRed}, {{-0.1f, 0.5f}, kBlue}, {{-0.4f, 0.5f}, kBlue}})},
        {"red comes nearer than green, and all share a draw",
         [&] {
             // At 1.5 red is nearer than green at 2.5 and also than blue at 2. Green is then the
             // farthest, the rest can follow it in one draw, and red now covers blue at x -0.4.
             red.GetTransform().SetPosition({-0.5f, 0.5f, 1.5f});
         },
         2, with(right, {{{-0.7f, 0.5f}, kRed}, {{-0.1f, 0.5f}, kBlue}, {{-0.4f, 0.5f}, kRed}})},
        {"magenta leaves",
         [&] { nearest.Owner().SetActive(false); },
         2,
         {{{0.65f, -0.45f}, kGreen}, {{0.55f, -0.35f}, yellow}, {{-0.4f, 0.5f}, kRed}}},
        {"magenta comes back", [&] { nearest.Owner().SetActive(true); }, 2, with(right, {{{-0.4f, 0.5f}, kRed}})},
        {"red goes back behind green",
         [&] {
             // Back at depth 3 red is behind both, so blue is on top at x -0.4 again and the draws
             // are three once more.
             red.GetTransform().SetPosition({-0.5f, 0.5f, 3});
         },
         3, with(right, {{{-0.7f, 0.5f}, kRed}, {{-0.4f, 0.5f}, kBlue}})},
        {"yellow moves",
         [&] {
             // Yellow leaves the stack, so green must show again at (0.4, -0.2). Magenta still
             // covers green and keeps the draws apart.
             near.GetTransform().SetPosition({-0.5f, -0.5f, 1});
         },
         3,
         {{{-0.5f, -0.5f}, yellow}, {{0.4f, -0.2f}, kGreen}, {{0.65f, -0.45f}, magenta}, {{-0.4f, 0.5f}, kBlue}}},
        {"blue grows",
         grow,
         3,
         {{{-0.55f, -0.5f}, yellow}, {{-0.1f, -0.4f}, kBlue}, {{-0.1f, 0.5f}, kBlue}, {{-0.4f, 0.5f}, kBlue}}},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        step.change();
        Step();
        EXPECT_EQ(DrawCalls(), step.draws);
        for (const auto& [point, color] : step.seen) {
            const Color32 expected = Color32::From(color);
            EXPECT_THAT(Seen(point), IsColor(expected.r, expected.g, expected.b)) << point.x << ", " << point.y;
        }
    }
}

// A member whose mesh gains triangles, while its vertices stay as many, is drawn whole in the same draw.
TEST_F(Renderers, AJoinedMemberWhoseMeshGainsTrianglesIsDrawnWhole) {
    Material& red = MaterialOf("Particle", kRed);
    MeshRenderer& grown = AddQuad(red, {-0.5f, 0, 2}, 0.8f);
    AddQuad(red, {0.5f, 0, 1}, 0.8f);
    Mesh& mesh = grown.Owner().GetComponent<MeshFilter>()->OwnMesh();
    // A copy, because the mesh's own list is cut short below and then restored from it.
    const std::vector<uint32_t> both = mesh.Data().indices;
    // Just inside the middle of each of its edges: a triangle that cuts the square along a diagonal covers two.
    const auto litEdges = [&] {
        int lit = 0;
        for (const Vector2& point :
             {Vector2(-0.5f, -0.35f), Vector2(-0.5f, 0.35f), Vector2(-0.85f, 0), Vector2(-0.15f, 0)})
            lit += Seen(point) == Color32{255, 0, 0, 255};
        return lit;
    };
    // The first three indices make one triangle and light two of the four points; the full list
    // lights all four. The short list has to come first, so that the mesh gains triangles while
    // already joined.
    for (const size_t kept : {size_t{3}, both.size()}) {
        SCOPED_TRACE(kept);
        MeshData& data = mesh.Edit();
        data.indices.assign(both.begin(), both.begin() + static_cast<ptrdiff_t>(kept));
        data.subMeshes.clear();
        Step();
        EXPECT_EQ(DrawCalls(), 1);
        EXPECT_EQ(litEdges(), kept == 3 ? 2 : 4);
        EXPECT_THAT(Seen({0.5f, 0}), IsColor(255, 0, 0));
    }
}

// An empty mesh between two that share a draw, and over both, draws nothing and takes no draw of its own.
TEST_F(Renderers, AnEmptyMeshAmongSmallOnesTakesNoDraw) {
    Material& red = MaterialOf("Particle", kRed);
    AddQuad(red, {-0.2f, 0, 3}, 0.5f);
    // Overlaps both reds and lies between them in depth. With its triangles it would split them
    // into separate draws; emptied, it must not count as something in between.
    MeshRenderer& empty = AddQuad(MaterialOf("Particle", kGreen), {0, 0, 2}, 0.5f);
    empty.Owner().GetComponent<MeshFilter>()->OwnMesh().Edit().Clear();
    AddQuad(red, {0.2f, 0, 1}, 0.5f);
    Step();
    EXPECT_EQ(DrawCalls(), 1);
    EXPECT_THAT(Seen({-0.4f, 0}), IsColor(255, 0, 0));
    EXPECT_THAT(Seen({0.4f, 0}), IsColor(255, 0, 0));
}

// The red material draws the quad, the null slot is passed over, and the last one adds green on
// top: red plus green gives yellow in two draws.
TEST_F(Renderers, ASurplusMaterialDrawsTheMeshAgainAndAnEmptySlotNothing) {
    Material& added = MaterialWith("#blend One One", "vec4(0, 1, 0, 1)");
    AddQuad(added).SetSharedMaterials({MaterialOf("Unlit", kRed), nullptr, added});
    EXPECT_THAT(Draw(), IsColor(255, 255, 0));
    EXPECT_EQ(DrawCalls(), 2);
}

TEST_F(Renderers, WhatIsOutOfViewMaskedOrTooFarForItsLayerIsNotDrawn) {
    MeshRenderer& quad = AddQuad(MaterialOf("Unlit"));
    // Runs two frames, then asks for both signs at once: the one draw call and the renderer's own
    // word that it is visible.
    const auto drawn = [&] { return Step(2), DrawCalls() == 1 && quad.IsVisible(); };
    EXPECT_TRUE(drawn());
    quad.GetTransform().SetPosition({5, 0, 0});
    EXPECT_FALSE(drawn());
    quad.GetTransform().SetPosition({});
    camera.layerCullSpherical = true;
    // The quad is 10 away from the camera, just past this limit for layer 0.
    camera.layerCullDistances[0] = 9;
    EXPECT_FALSE(drawn());
    // The limit was set for layer 0 only, so on layer 4 the same distance is no hindrance.
    quad.Owner().SetLayer(4);
    EXPECT_TRUE(drawn());
    // A mask with only bit 0 set, which is layer 0; the quad is on layer 4.
    camera.cullingMask = 1;
    EXPECT_FALSE(drawn());
}

// Each renderer is judged by its own object's layer, also after others before it in the list go and come back.
TEST_F(Renderers, ACameraDrawsWhatIsOnItsLayersAsRenderersComeAndGo) {
    camera.cullingMask = LayerMask::OfLayer(0);
    MeshRenderer& left = AddQuad(MaterialOf("Unlit", kRed), {-0.5f, 0, 0}, 0.5f);
    MeshRenderer& right = AddQuad(MaterialOf("Unlit", kGreen), {0.5f, 0, 0}, 0.5f);
    const auto shows = [&](std::string_view when, bool red, bool green) {
        SCOPED_TRACE(when);
        Step();
        EXPECT_THAT(Seen({-0.5f, 0}), IsColor(red ? 255 : 0, 0, 0));
        EXPECT_THAT(Seen({0.5f, 0}), IsColor(0, green ? 255 : 0, 0));
    };
    right.Owner().SetLayer(4);
    shows("one on another layer", true, false);
    // Left was added first, so without it right may move up a place; it must keep its own layer 4
    // and stay hidden.
    left.SetEnabled(false);
    shows("the other one off", false, false);
    right.Owner().SetLayer(0);
    shows("back on the camera's layer", false, true);
    left.SetEnabled(true);
    // Follows the return with no frame in between, so the layer that counts is the one at the time
    // of drawing.
    left.Owner().SetLayer(4);
    shows("on again, on another layer", false, true);
    left.Owner().SetLayer(0);
    shows("both on the camera's layer", true, true);
}

// The view is twice orthographicSize high, so a group 1 high fills 1/2, 1/4 and 1/6 of it for the
// sizes 1, 2 and 3. That is above 0.4, above 0.2, and below both, where nothing is drawn. The null
// renderer in the first level is passed over.
TEST_F(Renderers, ALevelOfDetailIsChosenByTheSizeOnScreen) {
    LodGroup& group = SceneObject::Create().AddComponent<LodGroup>();
    group.SetLevels(
        {{0.4f, 0, {AddQuad(MaterialOf("Unlit", kRed)), nullptr}}, {0.2f, 0, {AddQuad(MaterialOf("Unlit", kGreen))}}});
    for (const auto& [viewSize, red, green] : {std::tuple{1.f, 255, 0}, {2.f, 0, 255}, {3.f, 0, 0}}) {
        camera.orthographicSize = viewSize;
        EXPECT_THAT(Draw(), IsColor(red, green, 0)) << viewSize;
    }
    // Without its group each renderer is drawn for itself, even at the size where the group had
    // hidden both.
    group.SetEnabled(false);
    Step();
    EXPECT_EQ(DrawCalls(), 2);
}

TEST_F(Renderers, LevelsOfDetailCrossfadeOverTheirFadeWidth) {
    Material& unfading = MaterialWith("", "vec4(0.0, 0.0, 1.0, 1.0)");
    // Both quads fill the view and keep their scale while only the group's size changes, so a
    // colour's share of the pixels is the share its level has in the fade.
    MeshRenderer &near = AddQuad(MaterialOf("Unlit", kRed), {}, 2), &far = AddQuad(MaterialOf("Lit", kGreen), {}, 2);
    LodGroup& group = SceneObject::Create().AddComponent<LodGroup>();
    // Level 0 is drawn from half the view's height up, and fades over the lower half of its band, to three quarters.
    group.SetLevels({{0.5f, 0.5f, {near}}, {0.1f, 0, {far}}});
    const auto shares = [&] {
        Step();
        const Picture frame = Screen::Capture();
        const auto share = [&](auto isOf) {
            return std::ranges::count_if(frame.pixels, isOf) / float(frame.pixels.size());
        };
        // A pixel counts only if it is purely one level's colour, so shares that add up to 1 show
        // that the levels divide the pixels between them and do not blend. Green is lit, hence its
        // lower threshold.
        return std::tuple(share([](Color32 pixel) { return pixel.r > 200 && pixel.g == 0 && pixel.b == 0; }),
                          share([](Color32 pixel) { return pixel.r == 0 && pixel.g > 50 && pixel.b == 0; }),
                          DrawCalls());
    };
    // A size of 1.25 is 0.625 of the view's height; the fade runs from 0.5 to 0.75, so red has
    // (0.625 - 0.5) / 0.25 = 0.5. For 1.0625 it is 0.03125 / 0.25 = 0.125. At 0.9 the height is
    // 0.45, below level 0, and only green is drawn.
    for (const auto& [size, red, green, draws] :
         {std::tuple{2.f, 1.f, 0.f, 1}, {1.25f, 0.5f, 0.5f, 2}, {1.0625f, 0.125f, 0.875f, 2}, {0.9f, 0.f, 1.f, 1}}) {
        group.size = size;
        EXPECT_THAT(shares(), testing::FieldsAre(red, green, draws)) << size;
        KeepScreenshot(Format("lod_fade_{0}", size));
    }
    // With a shader that cannot fade, the levels switch at once.
    far.SetSharedMaterial(unfading);
    // The middle of the fade, where both levels were drawn before. It is still above 0.5, so level
    // 0 now takes the whole view in one draw.
    group.size = 1.25f;
    EXPECT_THAT(shares(), testing::FieldsAre(1.f, 0.f, 1));
}

TEST_F(Renderers, WhatALargeSolidObjectHidesIsLeftOut) {
    // Spans -0.6 to 0.6, while the box behind it spans -0.25 to 0.25, so at rest the wall covers
    // the box with room to spare.
    MeshRenderer& wall = AddQuad(MaterialOf("Unlit", kRed), {}, 1.2f);
    MeshRenderer& box = AddShape(Primitive::Cube, MaterialOf("Unlit", kGreen), {0, 0, 5}, 0.5f);
    Mesh& shape = wall.Owner().GetComponent<MeshFilter>()->OwnMesh();
    const std::vector<Vector3> rest = shape.Data().positions;
    // Puts back everything that the changes below touch, so each is tried alone against the same
    // hidden box. A new change needs its undoing here.
    const auto reset = [&] {
        camera.GetTransform().SetPosition({0, 0, -10});
        camera.GetTransform().SetEulerAngles({});
        shape.Edit().positions = rest;
        camera.useOcclusionCulling = true;
        box.allowOcclusionWhenDynamic = true;
        box.GetTransform().SetPosition({0, 0, 5});
        wall.GetTransform().SetEulerAngles({});
        wall.GetTransform().SetLocalScale(Vector3(1.2f));
        wall.SharedMaterial()->SetRenderQueue(-1);
        wall.SharedMaterial()->DisableKeyword("_ALPHATEST_ON");
    };
    // Each change lets the box be drawn; where it shows, the point shows it.
    const std::tuple<std::function<void()>, std::optional<Vector2>> changes[] = {
        {[&] { camera.useOcclusionCulling = false; }, {}},
        {[&] { box.allowOcclusionWhenDynamic = false; }, {}},
        {[&] {
             box.GetTransform().SetPosition({0, 0, -5});
         },
         Vector2()},
        {[&] {
             // The box now spans 0.45 to 0.95 and passes the wall's edge at 0.6.
             box.GetTransform().SetPosition({0.7f, 0, 5});
         },
         Vector2(0.8f, 0)},
        // From behind, the wall is not drawn, and so hides nothing.
        {[&] {
             wall.GetTransform().SetEulerAngles({0, 180, 0});
         },
         Vector2()},
        {[&] { wall.SharedMaterial()->SetRenderQueue(render_queue::kTransparent); }, {}},
        {[&] { wall.SharedMaterial()->EnableKeyword("_ALPHATEST_ON"); }, {}},
        {[&] { wall.GetTransform().SetLocalScale(Vector3(0.1f)); }, Vector2(0.2f, 0)},
        // What hides what is worked out again when the view or an occluder's mesh changes.
        {[&] {
             // Shifts the wall by 0.6 * 1.2 = 0.72, so it begins at 0.12 and uncovers the left
             // part of the box.
             for (Vector3& position : shape.Edit().positions) position.x += 0.6f;
         },
         Vector2(-0.2f, 0)},
        {[&] { camera.GetTransform().RotateAround({}, kUp, 8); }, {}},
    };
    for (size_t index = 0; const auto& [change, showsAt] : changes) {
        // The state at rest, checked before each change: if the box were drawn already, two draws
        // afterwards would prove nothing.
        EXPECT_THAT(Draw(), IsColor(255, 0, 0));
        EXPECT_EQ(DrawCalls(), 1);
        change();
        EXPECT_THAT(Draw(showsAt.value_or(Vector2())), showsAt ? IsColor(0, 255, 0) : IsColor(255, 0, 0)) << index;
        EXPECT_EQ(DrawCalls(), 2) << index++;
        reset();
    }
}

// One block serves both draws and is changed between them, so each queued draw must keep the
// values from the time of its call.
TEST_F(Renderers, QueuedMeshesKeepTheirBlocksAndLastOneFrame) {
    Material& material = MaterialOf("Unlit");
    Camera& other = AddFlatCamera();
    // Off, so the mesh queued for this camera alone must appear nowhere: two draws, not three.
    other.SetEnabled(false);
    PropertyBlock block;
    for (const auto& [x, color] : {std::pair{-0.5f, kRed}, {0.5f, kGreen}}) {
        block.SetColor("_Color", color);
        MeshQueue::Draw(PrimitiveMesh(Primitive::Quad), Placed({x, 0, 0}, 0.5f), material, {.properties = &block});
    }
    MeshQueue::Draw(PrimitiveMesh(Primitive::Quad), {}, material, {.camera = &other});
    EXPECT_THAT(Draw({-0.5f, 0}), IsColor(255, 0, 0));
    EXPECT_THAT(Seen({0.5f, 0}), IsColor(0, 255, 0));
    EXPECT_EQ(DrawCalls(), 2);
    // Nothing was queued since the last frame, so nothing is left to draw.
    Step();
    EXPECT_EQ(DrawCalls(), 0);
}

TEST_F(Renderers, InstancesHaveTheirOwnPlaceInTheLightmapWithOrWithoutInstancing) {
    Picture lightmap(2, 1, {128, 0, 0});
    lightmap.At(1, 0) = {0, 128, 0};
    PropertyBlock block;
    block.SetTexture(shader_ids::kLightmap, Create<Texture2D>(lightmap));
    // A scale of 0 sends all of a quad to one point of the lightmap: x 0.25 is the middle of the
    // left, red pixel and 0.75 that of the right, green one.
    block.SetVectorArray(shader_ids::kLightmapScaleOffset,
                         std::array{Vector4(0, 0, 0.25f, 0.5f), Vector4(0, 0, 0.75f, 0.5f)});
    Material& material = MaterialOf("Lit");
    material.EnableKeyword(shader_ids::kLightmapKeyword);
    std::vector places{Placed({-0.5f, 0, 0}, 0.5f), Placed({0.5f, 0, 0}, 0.5f)};

    // The same picture is due both ways: in one draw for both places, or in one draw each with its
    // own entry of the array.
    for (const bool instancing : {true, false}) {
        material.enableInstancing = instancing;
        MeshQueue::DrawInstanced(PrimitiveMesh(Primitive::Quad), places, material, {.properties = &block});
        EXPECT_THAT(Draw({-0.5f, 0}), IsColor(255, 0, 0));
        EXPECT_THAT(Seen({0.5f, 0}), IsColor(0, 255, 0));
        EXPECT_EQ(DrawCalls(), instancing ? 1 : 2);
    }
    places.resize(1024);
    // More places than one call takes are refused, also here, where the loop has left instancing
    // off.
    EXPECT_THROW(MeshQueue::DrawInstanced(PrimitiveMesh(Primitive::Quad), places, material), Error);
}

// Quads of two materials, two each: those of the one that allows instancing share a draw, whichever comes first.
TEST_F(Renderers, NeighboursShareAnInstancedDrawOnlyIfTheirOwnMaterialAllowsIt) {
    for (const bool firstInstanced : {true, false}) {
        SCOPED_TRACE(firstInstanced);
        Material& first = MaterialOf("Lit");
        Material& second = MaterialOf("Lit");
        first.enableInstancing = firstInstanced;
        second.enableInstancing = !firstInstanced;
        std::vector<MeshRenderer*> quads;
        for (const float x : {-0.75f, -0.25f}) quads.push_back(&AddQuad(first, {x, 0, 0}, 0.4f));
        for (const float x : {0.25f, 0.75f}) quads.push_back(&AddQuad(second, {x, 0, 0}, 0.4f));
        Step();
        // One for the pair that may be instanced and two for the other pair. Going by the first
        // material alone would give two or four.
        EXPECT_EQ(DrawCalls(), 3);
        // The quads are lit, so their exact shade is left open; anything but black shows that each
        // is drawn.
        for (const float x : {-0.75f, -0.25f, 0.25f, 0.75f}) EXPECT_NE(Seen({x, 0}), Color32(0, 0, 0)) << x;
        for (MeshRenderer* quad : quads) quad->Owner().DestroyImmediate();
    }
}

TEST_F(Renderers, ALineRunsFromItsStartColourToItsEndColour) {
    LineRenderer& line = SceneObject::Create().AddComponent<LineRenderer>();
    line.SetSharedMaterial(Material::DefaultParticle());
    // The line has two positions, so the third one here is left out, and setting index 2 below is
    // an error.
    line.SetPositions(std::array{Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(9, 9, 9)});
    line.widthMultiplier = 0.5f;
    line.startColor = kRed;
    line.endColor = kBlue;
    EXPECT_THAT(Draw({-0.99f, 0.2f}), IsColor(255, 0, 0));
    EXPECT_THAT(Seen({0.99f, -0.2f}), IsColor(0, 0, 255));
    // A width of 0.5 reaches 0.25 to each side: 0.2 is inside the line, 0.3 outside.
    EXPECT_THAT(Seen({0, 0.3f}), IsColor(0, 0, 0));
    EXPECT_THROW(line.SetPosition(2, {}), Error);
}

TEST_F(Renderers, AProjectorPaintsWhatIsInItsBox) {
    AddQuad(MaterialOf("Unlit"), {}, 2);
    Projector& projector = SceneObject::Create().AddComponent<Projector>();
    projector.GetTransform().SetPosition({0.5f, 0, -2});
    projector.orthographic = true;
    // Half the height of the box, which so covers x from 0.25 to 0.75 and leaves the middle of the
    // white quad unpainted.
    projector.orthographicSize = 0.25f;
    projector.material = MaterialOf("Projector", kRed);
    EXPECT_THAT(Draw({0.5f, 0}), IsColor(255, 0, 0));
    EXPECT_THAT(Seen({0, 0}), IsColor(255, 255, 255));
    // Again a mask, not a layer number: bit 0 is the quad's layer.
    projector.ignoreLayers = 1;
    EXPECT_THAT(Draw({0.5f, 0}), IsColor(255, 255, 255));
}

TEST_F(Renderers, AFlareShowsAcrossTheViewUntilItsSourceIsHidden) {
    LensFlare& source = SceneObject::Create().AddComponent<LensFlare>();
    source.GetTransform().SetPosition({0.5f, 0.5f, 5});
    source.flare = Create<Flare>();
    // Positions run from the source through the middle of the view: 0 at the source, 1 in the
    // middle, 2 as far beyond it. From (0.5, 0.5) that leads to (-0.5, -0.5).
    source.flare->elements = {{.position = 2}};
    source.color = kGreen;
    EXPECT_THAT(Draw({-0.5f, -0.5f}), IsColor(0, 255, 0));
    // Covers the source, not the point that is read: the whole flare goes when its source is
    // hidden.
    AddQuad(MaterialOf("Unlit"), {0.5f, 0.5f, 0}, 0.3f);
    EXPECT_THAT(Draw({-0.5f, -0.5f}), IsColor(0, 0, 0));
}

TEST_F(Renderers, CanvasesSortAmongRenderersAndOverlaysComeLast) {
    // The batches are handed to the queue by address, so they have to live as long as frames are
    // drawn.
    const CanvasBatch batch{PrimitiveMesh(Primitive::Quad), 0, MaterialOf("UI", kGreen)};
    const CanvasBatch overlay{PrimitiveMesh(Primitive::Quad), 0, MaterialOf("UI", kBlue)};
    CanvasQueue::Collecting().Connect([&](CanvasQueue& queue) {
        // With a camera the canvas sorts among that camera's renderers, here with order 5. Without
        // one it is an overlay, placed in pixels, and its order of -5 does not bring it below the
        // scene.
        queue.Add(queue.GetCamera() ? CanvasDraw{{&batch, 1}, {}, 0, 0, 5}
                                    : CanvasDraw{{&overlay, 1}, Placed({40, 40, 0}, 4), 0, 0, -5});
    });
    // Nearer than the canvas but of order 0, so it is covered until its order goes above 5.
    MeshRenderer& effect = AddQuad(MaterialOf("Particle", kRed), {0, 0, -1});
    EXPECT_THAT(Draw(), IsColor(0, 255, 0));
    effect.sortingOrder = 6;
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    EXPECT_THAT(PixelAt(40, 40), IsColor(0, 0, 255));
}

TEST_F(Renderers, CanvasBatchesAreMaskedAndClipped) {
    Mesh& quad = PrimitiveMesh(Primitive::Quad);
    Texture2D& shape = Create<Texture2D>(2, 1, TextureFormat::Alpha8);
    // Without smoothing, the edge between the clear left half and the opaque right half stays
    // sharp.
    shape.filterMode = FilterMode::Point;
    shape.SetPixel(1, 0, Color::white);
    // The first batch draws no colour; it sets the stencil to 1 where the shape is opaque, the
    // right half. The second draws only where the stencil is 1 and y is at least 0, which leaves
    // the upper right quarter. The mask has to come first.
    const CanvasBatch batches[] = {
        {.mesh = quad,
         .texture = shape,
         .alphaClip = true,
         .stencil = {1, Comparison::Always, StencilOp::Replace},
         .writesColor = false},
        {.mesh = quad, .clipRect = Rect{-1, 0, 2, 1}, .stencil = {1, Comparison::Equal}},
    };
    CanvasQueue::Collecting().Connect([&](CanvasQueue& queue) {
        // For cameras only; the queue is also collected without one, for overlays.
        if (queue.GetCamera()) queue.Add({batches});
    });
    EXPECT_THAT(Draw({0.25f, 0.25f}), IsColor(255, 255, 255));
    EXPECT_THAT(Seen({-0.25f, 0.25f}), IsColor(0, 0, 0));
    EXPECT_THAT(Seen({0.25f, -0.25f}), IsColor(0, 0, 0));
}

}  // namespace
}  // namespace noxa::test
