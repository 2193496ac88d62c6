/*
 * Checks lighting by exact colours of single pixels on a small stage that holds a lit wall, with
 * ambient light that gives it a base value of 51. The tests add lamps, casters, probes or
 * lightmaps, draw a frame with Draw, which yields the colour at one point, and then ask Seen for
 * further points. Where objects are expected to share a draw, or to be left out of one, the number
 * of draw calls is compared as well. The expected values follow from the geometry, so moving an
 * object or changing the ambient colour means working them out again.
 */
#include "engine/gfx/lighting/light.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/pipeline/quality.h"
#include "engine/gfx/renderers/mesh_queue.h"
#include "stage.h"

namespace noxa::test {
namespace {

class Lighting : public StageTest {
protected:
    // 0.2 of 255 is 51, the value that recurs below wherever no other light arrives. The members
    // below are initialised before this body runs, so scene is already bound.
    Lighting() { scene.ambientSkyColor = {0.2f, 0.2f, 0.2f}; }

    static Light& AddLight(LightType type, Color color) {
        Light& light = SceneObject::Create().AddComponent<Light>();
        light.lightType = type;
        light.color = color;
        return light;
    }
    /// A white sun from the left and in front, seen by a narrow perspective camera, with shadows of the given kind.
    Light& AddShadowingSun(LightShadows shadows) {
        camera.orthographic = false;
        camera.fieldOfView = 12;
        Light& sun = AddLight(LightType::Directional, Color::white);
        // The light travels equally along x and z. It meets the wall at 45 degrees, which adds
        // 0.707 * 255 = 180 to the ambient 51 and gives the 231 of a point in full sun.
        sun.GetTransform().SetEulerAngles({0, 45, 0});
        sun.shadows = shadows;
        return sun;
    }
    static Cubemap& GreenAheadRedBehind() {
        // One pixel for each face, blue unless set below, so a lookup that picks a wrong face
        // shows up as blue.
        Picture strip(6, 1, {0, 0, 255});
        strip.At(4, 0) = {0, 255, 0};
        strip.At(5, 0) = {255, 0, 0};
        Cubemap& cube = Create<Cubemap>(strip);
        // Keeps neighbouring faces from blending, so that the tests can expect pure colours.
        cube.filterMode = FilterMode::Point;
        return cube;
    }

    SceneLighting& scene = SceneLighting::Current();
    // Spans -1 to 1 in x and y at z = 0. Tests that need a bare stage deactivate it.
    MeshRenderer& wall = AddQuad(MaterialOf("Lit"), {}, 2);
};

// Two suns shine, yet one counts. The red one arrives at 60 degrees: 0.8 * cos 60 * 255 = 102,
// plus 51 is 153. The green one is weaker but faces the wall, and 0.4 * 255 is 102 as well.
TEST_F(Lighting, TheBrightestSunOfALayerAddsToTheAmbientLight) {
    Light& sun = AddLight(LightType::Directional, {0.8f, 0, 0});
    sun.GetTransform().SetEulerAngles({60, 0, 0});
    AddLight(LightType::Directional, kGreen).intensity = 0.4f;
    EXPECT_THAT(Draw(), IsColor(153, 51, 51));
    // Mask 2 leaves out layer 0, where the wall is, so the green sun becomes the brightest one for
    // it.
    sun.cullingMask = 2;
    EXPECT_THAT(Draw(), IsColor(51, 153, 51));
}

TEST_F(Lighting, PointLightsBeyondThePixelCountOnlyReachVertices) {
    Light& lamp = AddLight(LightType::Point, kRed);
    lamp.GetTransform().SetPosition({0, 0, -0.5f});
    lamp.range = 1;
    EXPECT_THAT(Draw(), IsColor(51 + 143, 51, 51));
    // The lamp is now evaluated at the corners, which lie sqrt(1 + 1 + 0.25) = 1.5 away and so
    // beyond its range of 1; the centre gets nothing although it is only 0.5 away.
    Quality::SetPixelLightCount(0);
    EXPECT_THAT(Draw(), IsColor(51, 51, 51));
    // Now the corners are reached with hardly any falloff. The cosine there is 0.5 / 1.5, a third,
    // and 255 / 3 = 85 is what the centre interpolates from four equal corners.
    lamp.range = 1000;
    EXPECT_THAT(Draw(), IsColor(51 + 85, 51, 51));
}

// A red lamp on the left and a green one on the right, each too short to reach the other side, light the wall; the two
// blue quads before it have a shader that takes no point lights, and share a draw all the same.
TEST_F(Lighting, PointLightsKeepNoObjectsApartWhoseShaderTakesNone) {
    Material& blue = MaterialOf("Particle", kBlue);
    for (const auto& [x, color] : {std::pair(-0.6f, kRed), std::pair(0.6f, kGreen)}) {
        Light& lamp = AddLight(LightType::Point, color);
        lamp.GetTransform().SetPosition({x, 0, -0.5f});
        lamp.range = 1;
        AddQuad(blue, {x, 0, -0.2f}, 0.3f);
    }
    EXPECT_THAT(Draw({-0.6f, 0}), IsColor(0, 0, 255));
    EXPECT_THAT(Seen({0.6f, 0}), IsColor(0, 0, 255));
    // One draw for the wall and one for both blue quads.
    EXPECT_EQ(DrawCalls(), 2);
    // The blue quads end at y = 0.15, so these points show the wall. Each is 0.58 from its own
    // lamp and 1.33 from the other, whose range is 1.
    const Color32 left = Seen({-0.6f, 0.3f}), right = Seen({0.6f, 0.3f});
    EXPECT_GT(left.r, left.g + 50);
    EXPECT_GT(right.g, right.r + 50);
}

// Two transparent quads apart, lit by the same four lamps: a red one before the left quad, and three dark ones far
// above that take slots and add nothing. A fifth lamp in the gap between them reaches neither, but it would reach a
// box around both. Whether or not the quads share a draw, the left one is lit red.
TEST_F(Lighting, AJoinedDrawIsLitByTheLightsOfItsMembers) {
    // Four slots for five lamps: if a joined draw picked its lamps by a box around both quads, the
    // gap lamp would compete for a slot.
    Quality::SetPixelLightCount(4);
    Light& red = AddLight(LightType::Point, kRed);
    red.GetTransform().SetPosition({-0.6f, 0, -0.7f});
    red.range = 2;
    for (const float x : {-1.f, 0.f, 1.f}) {
        Light& dark = AddLight(LightType::Point, Color::black);
        dark.GetTransform().SetPosition({x, 5, -0.2f});
        dark.range = 100;
    }
    // The inner edges of the quads are at x = -0.45 and 0.45, just beyond the range of 0.4.
    Light& gap = AddLight(LightType::Point, kBlue);
    gap.GetTransform().SetPosition({0, 0, -0.2f});
    gap.range = 0.4f;

    Material& lit = MaterialOf("Lit");
    lit.SetRenderQueue(3000);
    AddQuad(lit, {-0.6f, 0, -0.2f}, 0.3f);
    // The copy is a different material, which keeps the two quads in separate draws for the first
    // measurement.
    MeshRenderer& right = AddQuad(lit.Copy(), {0.6f, 0, -0.2f}, 0.3f);
    const Color32 apart = Draw({-0.6f, 0});
    const int apartDraws = DrawCalls();
    EXPECT_GT(apart.r, apart.g + 50);

    right.SetSharedMaterial(lit);
    const Color32 joined = Draw({-0.6f, 0});
    EXPECT_EQ(DrawCalls(), apartDraws - 1);
    EXPECT_THAT(joined, IsColor(apart.r, apart.g, apart.b));
}

TEST_F(Lighting, ShadowsFallWithEveryNumberOfCascades) {
    AddShadowingSun(LightShadows::Soft);
    // Follows the light five units in z and therefore five in x, so the shadow is centred at x =
    // 0.5 and spans 0 to 1. The point at 0.45 lies in it, the one at -0.5 does not.
    MeshRenderer& caster = AddShape(Primitive::Cube, MaterialOf("Unlit"), {-4.5f, 0, -5}, 0.5f);
    for (const ShadowCascades cascades : {ShadowCascades::None, ShadowCascades::Two, ShadowCascades::Four}) {
        Quality::Pipeline().shadowCascades = cascades;
        EXPECT_THAT(Draw({0.45f, 0}), IsColor(51, 51, 51));
        EXPECT_THAT(Seen({-0.5f, 0}), IsColor(231, 231, 231));
    }
    wall.receiveShadows = false;
    EXPECT_THAT(Draw({0.45f, 0}), IsColor(231, 231, 231));
    // Set back so that the next check depends on the caster's own setting alone.
    wall.receiveShadows = true;
    caster.shadowCastingMode = ShadowCastingMode::Off;
    EXPECT_THAT(Draw({0.45f, 0}), IsColor(231, 231, 231));
}

TEST_F(Lighting, ACasterWhoseShadowCannotFallIntoTheViewIsNotDrawn) {
    AddShadowingSun(LightShadows::Hard);
    MeshRenderer& caster = AddShape(Primitive::Cube, MaterialOf("Unlit"), {-4.5f, 0, -5}, 0.5f);
    EXPECT_THAT(Draw({0.45f, 0}), IsColor(51, 51, 51));
    const int casting = DrawCalls();

    // As far to the other side, well inside the shadow map, but its shadow goes away from the view.
    caster.GetTransform().SetPosition({4.5f, 0, -5});
    // From x = 4.5 the same light carries the shadow to 9.5, far off the wall.
    EXPECT_THAT(Draw({0.45f, 0}), IsColor(231, 231, 231));
    // The colour alone would also be right if the caster were drawn in vain; the lower count shows
    // that it was skipped.
    EXPECT_LT(DrawCalls(), casting);
}

TEST_F(Lighting, SmallCastersOfOneMaterialCastInOneDrawAndTheirShadowsFollowThem) {
    AddShadowingSun(LightShadows::Soft);
    Material& plain = MaterialOf("Unlit");
    AddShape(Primitive::Cube, plain, {-4.5f, 0.5f, -5}, 0.5f);
    EXPECT_THAT(Draw({0.45f, 0.5f}), IsColor(51, 51, 51));
    const int draws = DrawCalls();

    // The light has no vertical part, so a shadow keeps the height of its cube: 0.25 to 0.75 for
    // the first, -0.75 to -0.25 for this one.
    MeshRenderer& second = AddShape(Primitive::Cube, plain, {-4.5f, -0.5f, -5}, 0.5f);
    EXPECT_THAT(Draw({0.45f, -0.5f}), IsColor(51, 51, 51));
    EXPECT_THAT(Seen({0.45f, 0.5f}), IsColor(51, 51, 51));
    // The second caster adds no draw call, as it is drawn together with the first.
    EXPECT_EQ(DrawCalls(), draws);

    // The shadow now spans -0.35 to 0.15, which frees -0.5 and covers -0.1. A joined draw that
    // kept the old position would fail both checks.
    second.GetTransform().SetPosition({-4.5f, -0.1f, -5});
    EXPECT_THAT(Draw({0.45f, -0.5f}), IsColor(231, 231, 231));
    EXPECT_THAT(Seen({0.45f, -0.1f}), IsColor(51, 51, 51));
}

TEST_F(Lighting, FogThickensByItsMode) {
    // The unlit wall is black, so the red that is seen is exactly the share of fog.
    scene.ambientSkyColor = Color::black;
    scene.fog = true;
    scene.fogColor = kRed;
    scene.fogDensity = 0.05f;
    scene.fogEndDistance = 20;
    // The three values agree with a wall 10 units away: 10 / 20 gives 128, 1 - exp(-0.5) gives 100
    // and 1 - exp(-0.25) gives 56.
    for (const auto& [mode, red] :
         {std::pair{FogMode::Linear, 128}, {FogMode::Exponential, 100}, {FogMode::ExponentialSquared, 56}}) {
        scene.fogMode = mode;
        EXPECT_THAT(Draw(), IsColor(red, 0, 0));
    }
}

TEST_F(Lighting, ALightmapLightsItsRenderersUntilItIsDestroyed) {
    scene.lightmaps = {{Create<Texture2D>(Picture(1, 1, {0, 100, 0}))}};
    wall.lightmapIndex = 0;
    // The stored 100 is doubled, and the ambient light is not added, or red and blue would be 51.
    EXPECT_THAT(Draw(), IsColor(0, 200, 0));
    // The renderer's index still points at this entry; with its texture gone the wall falls back
    // to the ambient light.
    scene.lightmaps[0].color->DestroyImmediate();
    EXPECT_THAT(Draw(), IsColor(51, 51, 51));
}

TEST_F(Lighting, WithoutTheLightProbeTheSkyColourLightsFromEverySide) {
    scene.ambientSkyColor = {0, 0, 0.6f};
    scene.ambientGroundColor = Color(0.6f, 0, 0);
    // The wall faces sideways, so the gradient gives it half of each.
    EXPECT_THAT(Draw(), IsColor(77, 0, 77));
    wall.lightProbeUsage = ProbeUsage::Off;
    EXPECT_THAT(Draw(), IsColor(0, 0, 153));

    wall.SetEnabled(false);
    for (const bool useProbes : {true, false}) {
        // Draws the same quad at the same size without a renderer, to show that a queued mesh
        // follows the same rule. It is queued anew for each frame.
        MeshQueue::Draw(PrimitiveMesh(Primitive::Quad), Trs({}, {}, Vector3(2)), *wall.SharedMaterial(),
                        {.useProbes = useProbes});
        EXPECT_THAT(Draw(), useProbes ? IsColor(77, 0, 77) : IsColor(0, 0, 153));
    }
    scene.lightmaps = {{Create<Texture2D>(Picture(1, 1, {0, 100, 0}))}};
    wall.SetEnabled(true);
    // The probe usage is still Off here, and the lightmap replaces the ambient light all the same.
    wall.lightmapIndex = 0;
    EXPECT_THAT(Draw(), IsColor(0, 200, 0));
}

TEST_F(Lighting, AnObjectOfTheSameMaterialAfterOneWithoutTheLightProbeHasItAgain) {
    scene.ambientSkyColor = {0, 0, 0.6f};
    scene.ambientGroundColor = Color(0.6f, 0, 0);
    wall.Owner().SetActive(false);
    Material& material = MaterialOf("Lit");
    // Both orders are tried, since a setting left over from the first object would spoil the
    // second in one of them only.
    for (const bool firstWithout : {true, false}) {
        MeshRenderer& first = AddQuad(material, {-0.5f, 0, 0}, 0.5f);
        MeshRenderer& second = AddQuad(material, {0.5f, 0, 0}, 0.5f);
        (firstWithout ? first : second).lightProbeUsage = ProbeUsage::Off;
        EXPECT_THAT(Draw({-0.5f, 0}), firstWithout ? IsColor(0, 0, 153) : IsColor(77, 0, 77));
        EXPECT_THAT(Seen({0.5f, 0}), firstWithout ? IsColor(77, 0, 77) : IsColor(0, 0, 153));
        first.Owner().DestroyImmediate();
        second.Owner().DestroyImmediate();
    }
}

// The wall faces the camera, so a view along z is reflected straight back and meets the red face
// behind.
TEST_F(Lighting, AProbeIsReflectedInsideItsBox) {
    wall.SharedMaterial()->SetFloat("_Reflectivity", 1);
    ReflectionProbe& probe = SceneObject::Create().AddComponent<ReflectionProbe>();
    probe.bakedTexture = GreenAheadRedBehind();
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    // Moves the box away from the wall, while the probe's object stays where it is; without a
    // probe the ambient 51 is back.
    probe.center = {50, 0, 0};
    EXPECT_THAT(Draw(), IsColor(51, 51, 51));
}

TEST_F(Lighting, ObjectsOfOneMaterialReflectEachTheirOwnProbe) {
    wall.Owner().SetActive(false);
    Material& material = MaterialOf("Lit");
    material.SetFloat("_Reflectivity", 1);
    for (const auto& [x, color] : {std::pair(-0.5f, Color32(0, 255, 0)), std::pair(0.5f, Color32(255, 0, 0))}) {
        AddQuad(material, {x, 0, 0}, 0.5f);
        ReflectionProbe& probe = SceneObject::Create().AddComponent<ReflectionProbe>();
        probe.GetTransform().SetPosition({x, 0, 0});
        // The boxes reach from 0.1 to 0.9 on either side, so each holds one quad whole and they do
        // not overlap.
        probe.size = Vector3(0.8f);
        probe.bakedTexture = Create<Cubemap>(Picture(6, 1, color));
    }
    // The second frame shows that what the first one left behind does not mix up the probes.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_THAT(Draw({-0.5f, 0}), IsColor(0, 255, 0));
        EXPECT_THAT(Seen({0.5f, 0}), IsColor(255, 0, 0));
    }
}

TEST_F(Lighting, TheSkyFillsWhatNothingCovers) {
    camera.orthographic = false;
    camera.clearMode = ClearMode::Skybox;
    scene.skybox = MaterialOf("Sky");
    scene.skybox->EnableKeyword("_CUBEMAP");
    scene.skybox->SetTexture("_Cube", GreenAheadRedBehind());
    EXPECT_THAT(Draw(), IsColor(51, 51, 51));
    // x = 3 is well beyond the wall, which ends at 1, and the camera looks at the green face
    // there.
    EXPECT_THAT(Seen({3, 0}), IsColor(0, 255, 0));
}

}  // namespace
}  // namespace noxa::test
