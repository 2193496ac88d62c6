/*
 * Draws grass on a tiny ramp and reads the screen back to check two terrain components, ET_Terrain
 * and TE_TerrainGrass, along with the mesh builder, height sampling and helpers they use. The
 * fixture keeps its object inactive while a test adds a component and fills in its fields, and
 * Rebuilt then enables it so that the data is taken up. Tests that draw compare the red channel of
 * whole frames or probe single points of the ramp. The others work out meshes, heights or property
 * blocks directly and compare them with numbers that can be checked by hand.
 */
#include "world/terrain/terrain.h"

#include "engine/core/time.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/picture.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "support/pixel_test.h"
#include "support/world/world_test.h"
#include "world/streaming/scene_manager.h"
#include "world/terrain/mesh_builder.h"
#include "world/terrain/older_terrain.h"
#include "world/terrain/terrain_util.h"

namespace noxa {
namespace {

using test::IsAt;
using testing::ElementsAre, testing::HasSubstr;

/// A ramp of 8 by 8 units that rises by 4 along x, seen from the side: a unit is 8 pixels, and the origin is the
/// screen's.
class TerrainTest : public test::WorldTest {
protected:
    // An orthographic size of 4 is half the view's height, so 8 units fill the 64 pixels, and the
    // camera at (4, 4) sees 0 to 8 on both axes. The black background makes an empty frame equal
    // to kBlank.
    TerrainTest() {
        test::OpenScreen(64, 64);
        camera = test::Spawn(R"({"tag": "MainCamera", "position": [4, 4, -10], "components": [{"type": "Camera",
            "orthographic": true, "orthographicSize": 4, "clearMode": "SolidColor", "backgroundColor": "#000000"}]})").GetComponent<Camera>();
        SceneLighting::Current().ambientSkyColor = Color::white;
        // Components added later must not be enabled before their fields are set, so the object
        // waits inactive until Rebuilt.
        object->SetActive(false);
    }

    // The stream for side * side patches: a prototype index of 0, one density byte for each cell,
    // and 0xFF to end the patch. Patches(2, 4, 3) gives 4 patches of 1 + 16 + 1 = 18 bytes, 72 in
    // all.
    static Bytes Patches(int side, int cells, uint8_t density) {
        Bytes stream;
        for (int patch = 0; patch < side * side; ++patch) {
            stream.push_back(0);
            stream.insert(stream.end(), cells * cells, density);
            stream.push_back(0xFF);
        }
        return stream;
    }

    // Equal minimum and maximum sizes and two equal colours leave nothing to vary between blades,
    // so each is 1 unit high and the probes can rely on where it ends.
    static ET_DetailPrototype Blade() {
        ET_DetailPrototype blade;
        blade.minWidth = blade.maxWidth = 0.3f;
        blade.minHeight = blade.maxHeight = 1;
        blade.healthyColor = blade.dryColor = Color::white;
        return blade;
    }

    ET_Terrain& AddTerrain() {
        auto& terrain = object->AddComponent<ET_Terrain>();
        terrain.m_HaveDetailInfo = true;
        terrain.m_TerrainSize = {8, 4, 8};
        terrain.m_HeightmapData = {2, {8, 4, 8}, 2, kRamp, {}};
        ET_TerrainDetail& grass = terrain.m_TerrainDetail;
        grass.m_DetailResolution = 8;
        grass.m_DetailResolutionPerPatch = 4;
        grass.m_DetailPatchs = Patches(2, 4, 3);
        grass.m_DetailPrototypes = {Blade()};
        return terrain;
    }

    // Holds the same ramp, patches and blade as AddTerrain, so that StandsOnTheRamp applies to
    // either component.
    TE_TerrainGrass& AddOlderTerrain() {
        auto& grass = object->AddComponent<TE_TerrainGrass>();
        grass.m_TerrainSize = grass.m_HeightmapScale = {8, 4, 8};
        grass.m_Heightmaps = kRamp;
        grass.m_ChunkSizeSetup = {8, 8, 1, 1};
        grass.m_DetailObjectDistance = 100;
        grass.m_detailObjectDensity = 1;
        grass.m_DetailResolution = 8;
        grass.m_DetailResolutionPerPatch = 4;
        grass.m_PatchDatas = Patches(2, 4, 3);
        grass.m_DetailPrototypes = {Blade()};
        return grass;
    }

    /// The red of every pixel of a frame that is drawn after a fresh enable.
    Bytes Rebuilt() {
        // The toggle makes the component start over from its fields, which tests write directly.
        // On the first call the object is inactive already, and only the second line has an
        // effect.
        object->SetActive(false);
        object->SetActive(true);
        return NextFrame();
    }

    Bytes NextFrame() {
        Step();
        Bytes reds;
        // Red alone is enough, because the grass is drawn white, or red once the lightmap is
        // installed.
        for (const Color32 pixel : Screen::Capture().pixels) reds.push_back(pixel.r);
        return reds;
    }

    static bool HasGrassAt(float x, float y) { return test::PixelAt(static_cast<int>(x * 8), static_cast<int>(y * 8)).r > 50; }
    // The ground is at height x / 2 and a blade is 1 high. At x = 2 grass spans 1 to 2, so 1.5
    // hits and 2.5 is above it; at x = 6 it spans 3 to 4, so 3.5 hits and 2.5 is below it.
    static bool StandsOnTheRamp() {
        return HasGrassAt(2, 1.5f) && HasGrassAt(6, 3.5f) && !HasGrassAt(2, 2.5f) && !HasGrassAt(6, 2.5f);
    }

    // A single texel without green or blue turns white grass red, which a test sees as a green
    // value of 0. The list is set before the event fires, so that listeners find the new
    // lightmaps.
    static void InstallRedLightmap() {
        auto& red = Create<Texture2D>(1, 1);
        red.SetPixel(0, 0, {0.5f, 0, 0, 1});
        SceneLighting::Current().lightmaps = {{red, {}, {}}};
        DS_SceneManager::OnLightmapDataChanged().Fire();
    }

    // Four samples of two bytes each, the first pair for x = 0 and the second for x = 1. They read
    // 0 and 65535, which the height scale of 4 turns into 0 and 4.
    const Bytes kRamp{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const Bytes kBlank = Bytes(64 * 64);
    Ref<Camera> camera;
    Ref<SceneObject> object = SceneObject::Create("Terrain");
};

TEST_F(TerrainTest, GrassStandsOnTheSlopeWavesAndTakesTheStreamersLightmaps) {
    ET_TerrainDetail& grass = AddTerrain().m_TerrainDetail;
    grass.m_LightingDatas.emplace_back().index = 0;
    const Bytes first = Rebuilt();
    EXPECT_TRUE(StandsOnTheRamp());
    // A second rebuild must give the same picture to the pixel, so the placing of the blades has
    // to be repeatable.
    EXPECT_EQ(Rebuilt(), first);

    grass.SetWavingGrassAmount(1);
    grass.SetWavingGrassStrength(1);
    const Bytes waving = NextFrame();
    Step(5);
    EXPECT_NE(NextFrame(), waving);

    // Waving stops first, since swaying blades could miss the points that are probed below.
    grass.SetWavingGrassAmount(0);
    InstallRedLightmap();
    object->GetTransform().SetPosition({0, 2, 0});
    Step();
    // The move by 2 is not visible in the first frame after it: the grass still stands at its old
    // height, already lit by the red lightmap. The next frame shows it at 1.5 + 2 = 3.5.
    EXPECT_TRUE(StandsOnTheRamp());
    EXPECT_EQ(test::PixelAt(16, 12).g, 0);
    Step();
    EXPECT_TRUE(HasGrassAt(2, 3.5f));

    // The camera is 10 units in front of the nearest edge of the terrain, so a distance of 0.5
    // leaves out all the grass.
    grass.SetDetailObjectDistance(0.5f);
    EXPECT_EQ(NextFrame(), kBlank);
    grass.SetDetailObjectDistance(1000);
    EXPECT_NE(NextFrame(), kBlank);

    // This grass draws for the camera tagged MainCamera, and the frame is blank once the tag is
    // gone. The older grass differs, as its own test shows.
    camera->Owner().SetTag("Untagged");
    EXPECT_EQ(NextFrame(), kBlank);
}

TEST_F(TerrainTest, BlocksThatDoNotLineUpWithPatchesMissNoBlade) {
    ET_Terrain& terrain = AddTerrain();
    ET_TerrainDetail& grass = terrain.m_TerrainDetail;
    terrain.m_BlockInChunk = 8;
    // 96 cells in patches of 8 make 12 patches to a side, which 8 blocks do not divide evenly, so
    // some blocks have to take parts of patches.
    grass.m_DetailResolution = 96;
    grass.m_DetailResolutionPerPatch = 8;
    grass.m_DetailPatchs = Patches(12, 8, 3);
    // Counts blades from the meshes, at 4 vertices to a blade. The rebuild comes first because the
    // meshes, and the first entry of m_LightingDatas, which the test does not add itself, are
    // filled when the component is enabled.
    const auto blades = [&] {
        Rebuilt();
        int vertices = 0;
        for (const Ref<Mesh>& mesh : grass.m_LightingDatas[0].m_DetailMeshs) vertices += mesh->VertexCount();
        return vertices / 4;
    };
    EXPECT_EQ(blades(), 96 * 96 * 3);
    terrain.m_BlockInChunk = 1;  // More vertices than 16 bits can count.
    EXPECT_EQ(blades(), 96 * 96 * 3);
    EXPECT_TRUE(StandsOnTheRamp());
    grass.SetDetailObjectDensity(0.5f);
    // Half the density should leave about 13824 of the 27648 blades. The margin allows for
    // thinning that does not hit the half exactly.
    EXPECT_NEAR(blades(), 96 * 96 * 1.5, 500);
}

TEST_F(TerrainTest, UnsoundDataIsLoggedOnceAndGivesNoGrass) {
    // Each entry adds a component with one fault. Some cut data short: without its last byte the
    // stream lacks the 0xFF of the fourth patch, and 20 bytes end just inside the second patch of
    // 18. The others set a size or resolution to 0.
    const std::function<void()> faults[] = {
        [&] { AddTerrain().m_TerrainDetail.m_DetailPatchs.pop_back(); },
        [&] { AddTerrain().m_TerrainDetail.m_DetailResolutionPerPatch = 0; },
        [&] { AddTerrain().m_HeightmapData.m_Heightmap.pop_back(); },
        [&] { AddTerrain().m_ChunkLength = 0; },
        [&] { AddOlderTerrain().m_PatchDatas.resize(20); },
        [&] { AddOlderTerrain().m_HeightmapResolution = 0; },
        [&] { AddOlderTerrain().m_ChunkSizeSetup.x = 0; }};
    for (const auto& addFaulty : faults) {
        addFaulty();
        Rebuilt();
        EXPECT_EQ(Rebuilt(), kBlank);
        // Exactly one error is expected although the component was enabled twice.
        EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("draws no grass")));
        // The object has to be inactive again before the next entry adds its component, or that
        // one would be enabled half filled in. The faulty component is the last one added, so it
        // is the one at the back.
        object->SetActive(false);
        object->Components().back()->DestroyImmediate();
    }
    AddTerrain().m_TerrainDetail.m_DetailPrototypes[0].renderMode = 1;
    EXPECT_EQ(Rebuilt(), kBlank);
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("GrassBillboard")));
}

TEST_F(TerrainTest, TheOlderGrassDrawsForEveryCameraWithinItsStoredDistance) {
    TE_TerrainGrass& grass = AddOlderTerrain();
    // The area covers x from 4 to 8 and z from 0 to 8, the right half of the ramp, and uses
    // lightmap 0.
    grass.m_LightingAreas = {{{4, 0, 4, 8}, 0, {}}};
    InstallRedLightmap();
    camera->Owner().SetTag("Untagged");
    Rebuilt();
    Step();
    // The left half has no area, and draws with what the right half left in the block.
    EXPECT_TRUE(StandsOnTheRamp());
    EXPECT_EQ(test::PixelAt(16, 12).g, 0);

    grass.SetDetailPatchBatch(100);
    // The batch size is limited: 100 becomes 2, which here is also the number of patches to a
    // side, 8 / 4.
    EXPECT_EQ(grass.m_DetailPatchBatch, 2);
    // The field is written without a setter or a rebuild, and the next frame must already respect
    // it. The camera is 10 units away, beyond the new distance of 5.
    grass.m_DetailObjectDistance = 5;
    EXPECT_EQ(NextFrame(), kBlank);
}

TEST_F(TerrainTest, HeightsFollowTheTrianglesOfTheMeshes) {
    // With a height scale of 65535 a height equals its raw 16-bit sample, high byte first. The
    // samples are h(0,0) = 0, h(0,1) = 0x1234 = 4660, h(1,0) = 8 and h(1,1) = 0, and (-3, 2) is
    // clamped to (0, 1).
    const ET_TerrainHeightmap words{2, {1, 65535, 1}, 2, {0, 0, 0x12, 0x34, 0, 8, 0, 0}, {}};
    EXPECT_EQ(words.GetHeight(-3, 2), 4660);
    // The point lies on the diagonal from (0,0) to (1,1), both 0, so the result is 0 where a blend
    // of four corners would give 1167. At (0.75, 0.25) the triangle through h(1,0) gives 8 * 0.75
    // - 8 * 0.25 = 4.
    EXPECT_EQ(words.GetInterpolatedHeight(0.5f, 0.5f), 0);
    EXPECT_EQ(words.GetInterpolatedHeight(0.75f, 0.25f), 4);

    const ET_TerrainHeightmap spike{3, {1, 255, 1}, 3, {0, 0, 0, 0, 9, 0, 0, 0, 0}, {}};
    EXPECT_EQ(spike.FixSampleHeight(0.5f, 0.5f, {1, 1}), 9);
    // With {2, 2} the spike in the middle no longer counts, and the height comes from the corners,
    // which are all 0.
    EXPECT_EQ(spike.FixSampleHeight(0.5f, 0.5f, {2, 2}), 0);
    // At the right edge the spike is the left neighbour and weighs double, 2 * 9 = 18. The ground
    // falls away along x, so the normal leans towards positive x.
    EXPECT_THAT(Vector3(spike.GetInterpolatedNormalAndHeight(1, 0.5f)), IsAt(Normalized(Vector3(18, 8, 0))));
}

TEST_F(TerrainTest, AFinishedMeshKeepsItsGrownBoundsAndChunksGetTheirVectors) {
    ET_MeshBuilder builder;
    builder.AppendVertices({1, 0, 0}, 3);
    builder.AppendUVs(1, Vector2(), 2);
    builder.ExpandBounds({0, 1, 0}, {1, 1, 1});
    builder.ExpandBounds({0, 2, 0}, {3, 1, 3});
    // The offsets add up on the centre, (1, 0, 0) + (0, 1, 0) + (0, 2, 0) = (1, 3, 0), and the
    // growth adds up on the extents, (1, 1, 1) + (3, 1, 3) = (4, 2, 4).
    EXPECT_EQ(builder.EndEditMesh(true, true).GetBounds(), (Bounds{{1, 3, 0}, {4, 2, 4}}));

    PropertyBlock block;
    // Two components write to the property block of the same renderer, and the values of both must
    // be there at the end.
    test::Spawn(R"({"name": "Chunk", "components": [{"type": "MeshRenderer", "sharedMaterials": ["builtin:DefaultMaterial"]},
        {"type": "TE_TerrainMeshes", "m_MeshRenderers": ["#Chunk"], "m_ScaleOffsets": [[5, 6, 7, 8]], "m_ControlKeys": ["_Control_ST"]},
        {"type": "ET_TerrainMesh", "m_SplatTilingOffsets": [[1, 2, 3, 4]]}]})").GetComponent<MeshRenderer>()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetVector("_Control_ST"), Vector4(5, 6, 7, 8));
    EXPECT_EQ(block.GetVectorArray("_SplatTilingOffsets").size(), 1u);
}

TEST_F(TerrainTest, TheOlderGrassRefillsItsBatchesAndReleasesThoseItNoLongerNeeds) {
    const auto liveMeshes = [] { return std::ranges::count_if(ObjectTable::All(), [](const Ref<Object>& each) { return dynamic_cast<Mesh*>(each.Get()); }); };
    const auto before = liveMeshes();
    TE_TerrainGrass& grass = AddOlderTerrain();
    Rebuilt();
    EXPECT_EQ(liveMeshes() - before, 4);  // A patch to a batch.

    // The first two patches lose their grass: their batches come out empty, and the last two records are let go.
    const Bytes full = Patches(2, 4, 3);
    grass.m_PatchDatas = {0xFF, 0xFF};
    // Skips two patches of 18 bytes. A lone 0xFF stands for each of them, a patch that ends before
    // it names a prototype. The first two patches are the half with x below 4, as the probes below
    // show.
    grass.m_PatchDatas.insert(grass.m_PatchDatas.end(), full.begin() + 2 * (1 + 4 * 4 + 1), full.end());
    // The setter brings about the refill without a new enable, so the changed stream has to be in
    // place before it is called.
    grass.SetFixSampleHeight(false);
    Step();
    EXPECT_EQ(liveMeshes() - before, 2);
    EXPECT_TRUE(HasGrassAt(6, 3.5f));
    EXPECT_FALSE(HasGrassAt(2, 1.5f));

    // Stored groups give way to those of the areas.
    const auto* stored = test::Spawn(R"({"components": [{"type": "TE_TerrainGrass", "m_LightingAreas": [{"index": 3}],
        "m_LightingGroups": [{"m_LightingArea": null}, {"m_LightingArea": {"index": 1}}, {"m_LightingArea": null}]}]})").GetComponent<TE_TerrainGrass>();
    // Three stored groups become two: one without an area, and one for the single area, whose
    // index 3 replaces the stored 1.
    ASSERT_EQ(stored->m_LightingGroups.size(), 2u);
    EXPECT_FALSE(stored->m_LightingGroups[0].m_LightingArea);
    EXPECT_EQ(stored->m_LightingGroups[1].m_LightingArea->index, 3);
}

TEST_F(TerrainTest, TheBuilderRefillsOrReplacesTheMeshItIsGivenAndTakesPartsOfLists) {
    ET_MeshBuilder builder;
    Ref<Mesh> kept = Create<Mesh>(), replaced = Create<Mesh>(), none;
    const Ref<Mesh> old = replaced;
    builder.BeginEditMesh(kept, false);
    builder.AppendVertices({}, 12);
    builder.AppendTriangles(ET_Util::BillboardTriangles, 4, 6);
    builder.AppendTriangles(ET_Util::BillboardTriangles, 0, -1);
    builder.AppendTriangles(ET_Util::BillboardTriangles, 8, 3);
    builder.AppendColors(ET_Util::BillboardColors, Color::white, 2);
    builder.AppendUVs(1, Vector2(1), 12);
    Mesh& filled = builder.EndEditMesh(false, false);
    EXPECT_EQ(&filled, kept.Get());
    const MeshData& data = filled.Data();
    // The second argument is added to each index and the third limits how many are taken, with -1
    // for the whole list. The list 0 1 2 2 3 0 thus gives 4 5 6 6 7 4, then itself, then 8 9 10.
    EXPECT_THAT(data.indices, ElementsAre(4, 5, 6, 6, 7, 4, 0, 1, 2, 2, 3, 0, 8, 9, 10));
    EXPECT_EQ(data.colors.size(), 2u);
    EXPECT_TRUE(data.uvs[1].empty());

    builder.BeginEditMesh(replaced, true);
    EXPECT_EQ(builder.EndEditMesh(true, true).VertexCount(), 0);
    // The replaced mesh is destroyed at the end of a frame, so the old reference turns empty only
    // after this step, while the one given to the builder holds the new mesh.
    Step();
    EXPECT_FALSE(old);
    EXPECT_TRUE(replaced);
    EXPECT_THROW(builder.BeginEditMesh(none, false), Error);
}

TEST_F(TerrainTest, HeightsKeptAsNumbersAreSampledAsTheExportedOnes) {
    // A height scale of 255 makes each height equal its byte. The same samples divided by 255 must
    // then give the same results, and indices outside the grid are clamped: (-1, 5) reads sample
    // (0, 2), which is 255.
    const ET_TerrainHeightmap bytes{1, {2, 255, 3}, 3, {0, 51, 255, 102, 0, 153, 204, 0, 0}, {}};
    std::vector<float> fractions;
    for (const uint8_t sample : bytes.m_Heightmap) fractions.push_back(sample / 255.f);
    const FloatHeightmap numbers{fractions, 3, {2, 255, 3}};
    EXPECT_FLOAT_EQ(TE_Utility::GetHeight(numbers, -1, 5), 255);
    EXPECT_FLOAT_EQ(TE_Utility::GetHeight(numbers, 5, -1), 204);
    for (const Vector2& point : {Vector2(0, 0), {0.3f, 0.8f}, {1, 0.5f}, {0.75f, 0.25f}}) {
        const Vector4 expected = bytes.GetInterpolatedNormalAndHeight(point.x, point.y);
        const Vector4 sampled = TE_Utility::GetInterpolatedNormalAndHeight(numbers, point.x, point.y);
        EXPECT_THAT(Vector3(sampled), IsAt(Vector3(expected)));
        EXPECT_NEAR(sampled.w, expected.w, 1e-3f);
    }
    // The last three neighbours weigh 1, 2 and 1, so the slope is 4 + 2 * 8 + 4 = 24, and the x
    // scale of 2 makes it 12. The normal leans against the rise, hence -12.
    EXPECT_THAT(TE_Utility::CalculateNormalSobel({0, 0, 0, 0, 0, 4, 8, 4}, {2, 1, 1}), IsAt(Normalized(Vector3(-12, 8, 0))));
}

TEST_F(TerrainTest, HelpersDestroyLaterReportChangesAndFindTheChunksOfATerrain) {
    Ref<Material> material = ET_Util::CreateMaterial(nullptr, &BuiltInShaders::Get(TE_Utility::DefaultBillBoardGrassShaderPath), Texture2D::White());
    material->SetMainColor(Color(1, 0, 0));
    EXPECT_EQ(material->MainTexture(), &Texture2D::White());
    // Without a shader of its own the copy takes the shader and colour of the source material, but
    // the texture is the one passed in.
    Material& copy = ET_Util::CreateMaterial(material.Get(), nullptr, Texture2D::Black());
    EXPECT_EQ(copy.GetShader(), material->GetShader());
    EXPECT_EQ(copy.MainColor(), Color(1, 0, 0));
    EXPECT_EQ(copy.MainTexture(), &Texture2D::Black());
    EXPECT_FALSE(ET_Util::DestoryObject(material));
    EXPECT_TRUE(material);
    Step();
    EXPECT_FALSE(material);

    std::vector<std::pair<int, int>> changes;
    int field = 1;
    // Starting from 1, only a real change is reported, with the old value and then the new: 1 and
    // the second 2 are passed over.
    for (const int value : {1, 2, 2, 5}) {
        ET_Util::SetPropertyValue<int>(field, value, [&](int from, int to) { changes.emplace_back(from, to); });
    }
    EXPECT_THAT(changes, ElementsAre(std::pair(1, 2), std::pair(2, 5)));
    // The rectangle lies in the ground plane: x starts at 1 - 1 = 0 and z at 3 - 2 = 1, the sizes
    // are twice the extents, and height is dropped.
    EXPECT_EQ(ET_Util::BoundsToRect({{1, 2, 3}, {1, 1, 2}}), (Rect{0, 1, 2, 4}));

    ET_Terrain& terrain = AddTerrain();
    const auto chunk = [](std::string_view terrainName, Transform* parent) {
        auto& mesh = SceneObject::Create("Chunk", parent).AddComponent<ET_TerrainMesh>();
        mesh.m_TerrainName = terrainName;
        return &mesh;
    };
    // While the terrain has no parent, a chunk anywhere in the scene belongs to it if the name
    // matches.
    ET_TerrainMesh* anywhere = chunk("Terrain", nullptr);
    chunk("Other", nullptr);
    std::vector<ET_TerrainMesh*> found;
    ET_Util::CollectTerrainMeshes(terrain, found);
    EXPECT_THAT(found, ElementsAre(anywhere));

    Transform& land = SceneObject::Create("Land").GetTransform();
    // Under a parent the search is confined to what lies below that parent, so the first chunk is
    // no longer found in spite of its name.
    object->GetTransform().SetParent(&land);
    ET_TerrainMesh* below = chunk("Terrain", &land);
    found.clear();
    ET_Util::CollectTerrainMeshes(terrain, found);
    EXPECT_THAT(found, ElementsAre(below));
}

}  // namespace
}  // namespace noxa
