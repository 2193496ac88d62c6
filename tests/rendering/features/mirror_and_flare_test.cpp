/*
 * Tests a planar mirror and lens flares in a perspective view, using the same mirror floor for
 * both. The mirror tests compare colours at world points with their images below the floor, and
 * count cameras and draw calls to show what the reflection costs. The flare tests build on that
 * scene, so a flare that leaked into the mirror's picture would be seen. Brightness is carried
 * from frame to frame, which makes the order of the steps in a flare test significant.
 */
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/pipeline/quality.h"
#include "rendering/features/lens_flare_feature.h"
#include "rendering/features/mirror_feature.h"
#include "rendering/quality/render_quality.h"
#include "support/rendering/render_test.h"

namespace noxa::test {
namespace {

/// A blue floor that is a perfect mirror, seen from 3 above.
class MirrorTest : public RenderTest {
protected:
    MirrorTest() {
        camera.orthographic = false;
        camera.GetTransform().SetPosition({0, 3, -8});
        camera.GetTransform().LookAt({});
        floor.SharedMaterial()->SetFloat("_Reflectivity", 1);
        // The null entry is deliberate input: the mirror has to pass over it in every test that
        // uses this fixture.
        mirror.m_Renderers = {floor, nullptr};
    }

    MeshRenderer& floor = AddShape(Primitive::Plane, SampleMaterial(kGround, kBlue), {}, 2);
    MirrorReflection& mirror = floor.Owner().AddComponent<MirrorReflection>();
};

TEST_F(MirrorTest, ItShowsWhatIsAboveItAndIsPlainWhileReflectionsAreOff) {
    // A quad has only a front, which must stay the front.
    AddQuad(MaterialOf("Unlit", kRed), {1.5f, 2, 0});
    AddShape(Primitive::Cube, MaterialOf("Unlit", kGreen), {-1.5f, -1, 0});
    Step();
    // The floor lies at y = 0, so the quad at y = 2 appears at y = -2. The sight line from the
    // camera to that point meets the floor at about z = -3.2.
    EXPECT_THAT(Seen3D({1.5f, -2, 0}), IsColor(255, 0, 0));
    EXPECT_THAT(Seen3D({-1.5f, 1, 0}), IsColor(0, 0, 0)) << "where the sunken cube's reflection would be";
    EXPECT_EQ(RenderTexture::TemporariesOnLoan(), 0);

    RunLua("RenderQuality.RenderReflection = false");
    Step();
    // With reflections off, the floor shows its own blue, which a reflectivity of 1 had hidden.
    EXPECT_THAT(Seen3D({1.5f, -2, 0}), IsColor(0, 0, 255));
    EXPECT_EQ(DrawStats::Current().cameras, 1);
}

TEST_F(MirrorTest, ItPutsBackWhatItSwitchedAndIsSkippedOutOfView) {
    // These three are global settings that the mirror's own camera may switch while it draws. Each
    // gets a value that can be recognised afterwards, and the camera count of 2 proves that the
    // mirror did draw in between.
    SceneLighting::Current().fog = true;
    Quality::SetPixelLightCount(3);
    RenderQuality::SetRenderLensFlare(false);
    Step();
    EXPECT_EQ(DrawStats::Current().cameras, 2);
    EXPECT_TRUE(SceneLighting::Current().fog);
    EXPECT_EQ(Quality::PixelLightCount(), 3);
    EXPECT_FALSE(RenderQuality::RenderLensFlare());

    // The box lies far behind the camera at z = -8. It decides whether the mirror is in view,
    // although the floor itself can still be seen.
    mirror.m_BoxCollider = AddNew<BoxCollider>({0, 0, -50});
    Step();
    EXPECT_EQ(DrawStats::Current().cameras, 1);
}

TEST_F(MirrorTest, ItDrawsOnlyWhatItsSurfaceCanShow) {
    floor.GetTransform().SetLocalScale(Vector3(0.3f));  // From -1.5 to 1.5.
    AddQuad(MaterialOf("Unlit", kRed), {0, 0.5f, 0.5f});
    Step();
    const int draws = DrawCalls();
    EXPECT_THAT(Seen3D({0, -0.5f, 0.5f}), IsColor(255, 0, 0));

    // In view, and in the mirror's view too, but its reflection would lie beside the floor.
    AddQuad(MaterialOf("Unlit", kGreen), {3, 0.5f, 0.5f});
    Step();
    // One more draw is the main camera's. A second would mean that the mirror drew the quad too,
    // though its image at x = 3 lies beyond the floor's edge at 1.5.
    EXPECT_EQ(DrawCalls(), draws + 1);
    EXPECT_THAT(Seen3D({3, 0.5f, 0.5f}), IsColor(0, 255, 0));
    EXPECT_THAT(Seen3D({0, -0.5f, 0.5f}), IsColor(255, 0, 0));
}

class FlareTest : public MirrorTest {
protected:
    FlareTest() {
        flare.m_FlareTexture = Texture2D::White();
        flare.m_TextureLayout = FlareForPipeline::FlareType::_1Texture;
        flare.m_Elements = {{.m_Size = 5}};
        lamp.m_Flare = flare;
        lamp.m_Color = kGreen;
        lamp.m_FadeSpeed = 10;
    }
    // Advances the fade as well as reading it, so each call starts from the brightness that the
    // previous one left.
    int Glare(int frames) {
        Step(frames);
        return Seen3D(kPlace).g;
    }

    static constexpr Vector3 kPlace{2, 2, 0};
    FlareForPipeline& flare = Create<FlareForPipeline>();
    LensFlareForPipeline& lamp = AddNew<LensFlareForPipeline>(kPlace);
};

TEST_F(FlareTest, ALampFadesInBeforeAWallAndOutBehindItAndIsNeverMirrored) {
    BoxCollider& wall = AddNew<BoxCollider>({0, 0, 2});
    wall.SetSize({20, 20, 0.1f});
    EXPECT_NEAR(Glare(1), 66, 3);
    EXPECT_NEAR(Glare(30), 255, 3);
    // The place where the mirror image of the lamp would be.
    EXPECT_THAT(Seen3D({2, -2, 0}), IsColor(0, 0, 0));

    // Now the wall stands between the camera at z = -8 and the lamp at z = 0; before, it was
    // behind the lamp.
    wall.GetTransform().SetPosition({0, 0, -2});
    EXPECT_NEAR(Glare(1), 236, 3) << "at half the speed";
    EXPECT_LT(Glare(60), 5);
    wall.Owner().SetLayer(4);
    lamp.m_IgnoreLayers = LayerMask::OfLayer(4);
    EXPECT_GT(Glare(30), 250);

    // Elements are built into a mesh, so the new position shows only after m_MeshDirty is set. A
    // position of 1 then moves the image from the lamp to the centre of the screen.
    flare.m_Elements[0].m_Position = 1;
    EXPECT_GT(Glare(1), 250);
    lamp.m_MeshDirty = true;
    EXPECT_EQ(Glare(1), 0);
    EXPECT_GT(CenterPixel().g, 250);
    RenderQuality::SetRenderLensFlare(false);
    EXPECT_EQ(Draw().g, 0);
}

TEST_F(FlareTest, ASunThatFacesTheCameraShowsButALampBehindItDoesNot) {
    const Vector3 eye = camera.GetTransform().Position();
    // This is kPlace mirrored through the eye: (-2, 4, -16), on the same line but behind the
    // camera.
    lamp.GetTransform().SetPosition(eye + eye - kPlace);
    Step(5);
    EXPECT_EQ(lamp.TempBrightness(), 0);

    lamp.m_Directional = true;
    // The target is one more step along that line, so the lamp points from kPlace towards the eye.
    // A directional lamp is placed by its direction alone, hence the flare appears at kPlace
    // although the object is still behind the camera.
    lamp.GetTransform().LookAt(eye + eye - kPlace + eye - kPlace);
    EXPECT_GT(Glare(30), 250);
}

TEST_F(FlareTest, ImagesAreCutFromTheAtlasByItsLayout) {
    using enum FlareForPipeline::FlareType;
    flare.m_FlareTexture = Create<Texture2D>(32, 32);
    // In 64ths, which are half texels.
    const std::tuple<FlareForPipeline::FlareType, int, Vector4> cases[] = {
        {_1Large4Small, 0, {1, 1, 63, 31}},        {_1Large4Small, 4, {33, 49, 63, 63}},
        {_1Large2Medium8Small, 2, {0, 48, 31, 63}}, {_1Large2Medium8Small, 6, {49, 41, 63, 47}},
        {_1Texture, 1, {1, 65, 63, 127}},          {_4x4Grid, 6, {33, 17, 47, 31}}};
    for (const auto& [layout, image, expected] : cases) {
        flare.m_TextureLayout = layout;
        const Rect area = flare.CalculateFlareGetUVCoords(image);
        EXPECT_EQ(Vector4(area.Min(), area.Max()) * 64.f, expected) << static_cast<int>(layout) << " " << image;
    }
}

}  // namespace

}  // namespace noxa::test
