/*
 * Checks the conversions between world, viewport and pixels, the turned screen with its safe area,
 * and the reports of culling groups, by numbers rather than by pictures. A culling group looks at
 * the fixture's spheres during a Step and calls the listener, which collects the reports; Frame
 * steps once and takes them away, so a test sees just the changes of that frame.
 */
#include "engine/gfx/cameras/culling_group.h"
#include "engine/os/settings.h"
#include "stage.h"
#include "support/pixel_test.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Cameras = EngineTest;

TEST_F(Cameras, PointsConvertBothWays) {
    Screen::SetResolution(200, 100);
    Camera& camera = SceneObject::Create().AddComponent<Camera>();
    camera.GetTransform().SetPosition({1, 2, 3});
    camera.GetTransform().SetEulerAngles({0, 90, 0});
    camera.fieldOfView = 90;
    camera.rect = {0.5f, 0, 0.5f, 1};
    const Vector3 world(11, 7, -7);
    // Turned by 90 degrees the camera looks along +x, so the offset (10, 5, -10) is 10 ahead, 5 up
    // and 10 to the right. Half the view is 10 high and wide at that depth, as the camera's share
    // of the screen is 100 by 100: x = 0.5 + 10 / 20 = 1, y = 0.5 + 5 / 20 = 0.75.
    EXPECT_LT(glm::distance(camera.WorldToViewportPoint(world), Vector3(1, 0.75f, 10)), 1e-4f);
    EXPECT_LT(glm::distance(camera.ScreenToWorldPoint({200, 75, 10}), world), 1e-4f);
    EXPECT_LT(Angle(camera.ScreenPointToRay({200, 75}).direction, Vector3(10, 5, -10)), 0.1f);

    camera.orthographic = true;
    const Ray ray = camera.ViewportPointToRay({0.5f, 1});
    EXPECT_LT(glm::distance(ray.origin, Vector3(1.3f, 7, 3)) + glm::distance(ray.direction, kRight), 1e-4f);
}

TEST_F(Cameras, CopyingSettingsLeavesTheTagAndTheSwitch) {
    Camera& main = AddFlatCamera();
    main.Owner().SetTag("MainCamera");
    Camera& copy = SceneObject::Create().AddComponent<Camera>();
    copy.SetEnabled(false);
    copy.CopyFrom(main);
    EXPECT_EQ(copy.Projection() * copy.WorldToCamera(), main.Projection() * main.WorldToCamera());
    EXPECT_EQ(Camera::Main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(Cameras, DrawsAreCountedWithoutAGraphicsContext) {
    AddFlatCamera();
    CreatePrimitive(Primitive::Cube);
    Step();
    EXPECT_FALSE(Screen::IsOpen());
    EXPECT_EQ(DrawStats::Current().triangles, 12);
}

TEST_F(Cameras, TheScreenTurnsAndHasASafeArea) {
    Settings::Set("SafeAreaInsets", "40,10,20,0");
    // The screen is 1280 by 720: 1280 - 40 - 20 = 1220 wide and 720 - 10 - 0 = 710 high.
    EXPECT_EQ(Screen::SafeArea(), Rect(40, 10, 1220, 710));
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::Size(), Vector2(720, 1280));
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
}

TEST_F(Cameras, TheSafeAreaTurnsWithThePhone) {
    using enum ScreenOrientation;
    Settings::Set("SafeAreaInsets", "40,10,20,0");  // The notch at the left while the phone's top is there.
    // A half turn swaps opposite insets, so x becomes 20; upright, width and height change places
    // as well.
    for (const auto& [way, safe] :
         {std::pair{LandscapeRight, Rect(20, 0, 1220, 710)}, std::pair{Portrait, Rect(10, 20, 710, 1220)},
          std::pair{PortraitUpsideDown, Rect(0, 40, 710, 1220)}, std::pair{LandscapeLeft, Rect(40, 10, 1220, 710)}}) {
        Screen::SetOrientation(way);
        EXPECT_EQ(Screen::SafeArea(), safe) << int(way);
    }
}

TEST_F(Cameras, AGameHeldInLandscapeOpensTurnedOnAnUprightScreenAndIgnoresTurnsUpright) {
    Settings::Set("Orientation", "Sideways");
    // An unknown word is refused when the screen opens, not when it is set.
    EXPECT_THROW(OpenScreen(90, 160), Error);
    Settings::Set("Orientation", "Landscape");
    OpenScreen(90, 160);
    EXPECT_EQ(Screen::Size(), Vector2(160, 90));
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::Size(), Vector2(160, 90));
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft);
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeRight);
}

class CullingGroups : public EngineTest {
protected:
    using Report = std::tuple<int, int, bool>;

    CullingGroups() {
        group->targetCamera = AddFlatCamera();
        group->distanceReferencePoint = Vector3();
        group->SetSpheres(spheres);
        group->SetBandBounds(std::array{5.f, 20.f});
        group->onStateChanged = [this](CullingChange change) {
            m_Reports.emplace_back(change.index, change.band, change.isVisible);
        };
    }

    std::vector<Report> Frame() {
        Step();
        return std::exchange(m_Reports, {});
    }

    std::array<BoundingSphere, 3> spheres{{{{0, 0, 5.5f}, 1}, {{9, 0, 0}, 1}, {{0, 0, 50}, 1}}};
    std::optional<CullingGroup> group{std::in_place};

private:
    std::vector<Report> m_Reports;
};

TEST_F(CullingGroups, ReportTheFirstStateAndThenOnlyChanges) {
    // Beyond the last bound is a band of its own, in which a sphere in view is still visible.
    EXPECT_THAT(Frame(), ElementsAre(Report(0, 0, true), Report(1, 1, false), Report(2, 2, true)));
    EXPECT_THAT(Frame(), IsEmpty());
    // Written straight into the array the group was given, without another SetSpheres. The nearest
    // point is now 10 - 1 = 9 away, between the bounds 5 and 20.
    spheres[2].position.z = 10;
    EXPECT_THAT(Frame(), ElementsAre(Report(2, 1, true)));

    group->SetSphereCount(2);
    // A sphere that was cut off and comes back counts as new, so its state is reported again
    // though it did not move.
    group->SetSphereCount(3);
    EXPECT_THAT(Frame(), ElementsAre(Report(2, 1, true)));
    // The last sphere takes the erased place and brings its state along, so nothing is reported.
    group->EraseSwapBack(0);
    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_EQ(group->Band(0), 1);

    group->SetBandBounds(std::array{5.f, 20.f});
    group->targetCamera->SetEnabled(false);
    EXPECT_THAT(Frame(), IsEmpty());
    group->targetCamera->SetEnabled(true);
    EXPECT_EQ(Frame().size(), 2u);
}

TEST_F(CullingGroups, ABandCountsTheBoundsNotAboveTheDistanceToTheNearestPointOrTheCentre) {
    // The nearest points are 5, 19.5 and 20 away, the centres 6, 20.5 and 21. A distance equal to
    // a bound already counts it, so 5 gives band 1 and 20 gives band 2.
    spheres = {{{{0, 0, 6}, 1}, {{0, 0, 20.5f}, 1}, {{0, 0, 21}, 1}}};
    for (const auto& [toCentre, bands] : {std::pair(false, std::array{1, 1, 2}), {true, std::array{1, 2, 2}}}) {
        group->distanceToCentre = toCentre;
        group->SetBandBounds(std::array{5.f, 20.f});
        Frame();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(group->Band(i), bands[i]) << toCentre << " " << i;
    }
}

TEST_F(CullingGroups, AListenerMayDestroyTheGroup) {
    int calls = 0;
    group->onStateChanged = [&](CullingChange) { ++calls, group.reset(); };
    Step(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace noxa::test
