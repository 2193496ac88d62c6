/*
 * Checks the meshes that images build, how little a canvas rebuilds and how few batches it needs,
 * the clip rectangles that masks report, and which graphics a raycast finds. Meshes and counters
 * are brought up to date by Step, so the image and canvas tests make a change, step, and then
 * measure. Filled and sliced meshes are judged by their area, as a bounding box alone would miss a
 * hole.
 */
#include "engine/gui/canvas/canvas_group.h"
#include "engine/gui/graphics/rect_mask.h"
#include "engine/gui/text/text.h"
#include "gui_test.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Images = GuiTest;
using Canvases = GuiTest;

// Adds up signed areas, positive for clockwise triangles: (0, 0), (0, 10), (10, 10) gives a cross
// product of -100 and so an area of 50. Overlapping triangles count twice and a reversed one is
// taken off, so the sum is the covered area only if there are none of either.
float AreaOf(const VertexBuilder& mesh) {
    std::vector<UiVertex> stream;
    mesh.GetTriangleStream(stream);
    float area = 0;
    for (size_t i = 0; i < stream.size(); i += 3) {
        area -= glm::cross(stream[i + 1].position - stream[i].position, stream[i + 2].position - stream[i].position).z / 2;
    }
    return area;
}

Rect BoxOf(const Graphic& graphic) {
    const Bounds bounds = graphic.Geometry().GetBounds();
    return Rect::MinMax(Vector2(bounds.Min()), Vector2(bounds.Max()));
}

// Scales x and then shifts it, so two of these give different results in different orders, which
// shows the order they ran in.
struct Nudge : MeshModifier {
    void ModifyMesh(VertexBuilder& mesh) override {
        for (UiVertex& vertex : mesh.Vertices()) vertex.position.x = vertex.position.x * factor + 1;
    }
    float factor = 1;
};

// Keeps a record of what a mask tells it: the rectangle of a valid report, nullopt for one that is
// not valid, and the number of times it was asked to work out its clipping again.
struct Effect : Component, Clippable {
    void SetClipRect(Rect rect, bool valid) override { reports.push_back(valid ? std::optional(rect) : std::nullopt); }
    void RecalculateClipping() override { ++searches; }
    std::vector<std::optional<Rect>> reports;
    int searches = 0;
};

struct LeftHalfOnly : Component, RaycastFilter {
    bool IsRaycastLocationValid(Vector2 point, const Camera*) override { return point.x < 50; }
};

TEST_F(Images, ASimpleOneKeepsItsAspectAndLeavesOutTheTrimmedEdge) {
    Sprite& sprite = SpriteOf({30, 20});
    // The padding counts in the aspect: 10 + 30 by 20 makes 40 by 20, which fits the square at
    // twice the size, from x = -40 to 40. The trimmed 10 become 20 units left out, so the mesh
    // starts at -20.
    sprite.padding = {10, 0, 0, 0};
    auto& image = Add<Image>({0, 0, 80, 80});
    image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    Step();
    const auto vertices = image.Geometry().Vertices();
    EXPECT_THAT(vertices[0].position, IsAt(-20, -20));
    EXPECT_THAT(vertices[1].position, IsAt(-20, 20));
    EXPECT_THAT(vertices[2].position, IsAt(40, 20));

    image.SetOverrideSprite(SpriteOf({7, 9}));
    image.SetNativeSize();
    EXPECT_THAT(image.GetRectTransform().SizeDelta(), IsAt(7, 9));
    image.SetOverrideSprite(nullptr);
    EXPECT_EQ(image.OverrideSprite(), &sprite);
}

TEST_F(Images, ABackgroundKeepsItsAspectAndFillsItsRectangleOnEveryShapeOfScreen) {
    auto& image = Add<Image>({0, 0, 80, 40});
    image.SetSprite(SpriteOf({40, 40}));
    image.SetCropToFill(true);
    // A wide screen cuts the square at the top and bottom, an upright one at the sides; the whole rectangle is drawn.
    for (const auto& [size, uvMin, uvMax] : {std::tuple(Vector2(80, 40), Vector2(0, 0.25f), Vector2(1, 0.75f)),
                                            {Vector2(30, 60), Vector2(0.25f, 0), Vector2(0.75f, 1)},
                                            {Vector2(50, 50), Vector2(0, 0), Vector2(1, 1)}}) {
        image.GetRectTransform().SetSizeDelta(size);
        Step();
        EXPECT_THAT(BoxOf(image), IsRect(-size.x / 2, -size.y / 2, size.x, size.y));
        const auto vertices = image.Geometry().Vertices();
        EXPECT_THAT(vertices[0].uv0, IsAt(uvMin.x, uvMin.y)) << size.x;
        EXPECT_THAT(vertices[2].uv0, IsAt(uvMax.x, uvMax.y)) << size.x;
    }
}

TEST_F(Images, SlicesKeepTheirBordersUntilThereIsNoRoom) {
    Sprite& sprite = SpriteOf({32, 32});
    sprite.border = {8, 8, 8, 8};
    auto& image = Add<Image>({0, 0, 100, 60});
    image.SetSprite(sprite);
    image.SetImageType(ImageType::Sliced);
    // Leaves a hole of 100 - 16 = 84 by 60 - 16 = 44 between the borders, which the expected area
    // takes off.
    image.SetFillCenter(false);
    Step();
    EXPECT_THAT(image.Geometry().Vertices()[2].position, IsAt(-42, -22));
    EXPECT_THAT(image.Geometry().Vertices()[2].uv0, IsAt(0.25f, 0.25f));
    EXPECT_FLOAT_EQ(AreaOf(image.Geometry()), 100 * 60 - 84 * 44);

    // Two borders of 8 do not fit in a width of 10, so they have to shrink until they meet, with
    // neither a hole nor an overlap.
    image.GetRectTransform().SetSizeDelta({10, 60});
    Step();
    EXPECT_FLOAT_EQ(AreaOf(image.Geometry()), 10 * 60);
}

TEST_F(Images, FillsCoverTheirShareFromTheirOrigin) {
    const struct {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Rect box;
    } cases[] = {
        {FillMethod::Horizontal, 1, true, 0.25f, {25, -50, 25, 100}},
        {FillMethod::Vertical, 0, true, 0.5f, {-50, -50, 100, 50}},
        {FillMethod::Radial360, 2, true, 0.25f, {0, 0, 50, 50}},
        {FillMethod::Radial360, 0, false, 0.5f, {0, -50, 50, 100}},
        {FillMethod::Radial180, 0, true, 0.5f, {-50, -50, 50, 100}},
        {FillMethod::Radial180, 1, false, 0.5f, {-50, -50, 100, 50}},
        {FillMethod::Radial90, 2, true, 0.5f, {-50, -50, 100, 100}},
        {FillMethod::Radial360, 0, true, 7, {-50, -50, 100, 100}},
        {FillMethod::Radial360, 0, true, -1, {}},
    };
    auto& image = Add<Image>({0, 0, 100, 100});
    image.SetImageType(ImageType::Filled);
    for (const auto& [method, origin, clockwise, amount, box] : cases) {
        image.SetFillMethod(method);
        image.SetFillOrigin(origin);
        image.SetFillClockwise(clockwise);
        image.SetFillAmount(amount);
        Step();
        EXPECT_THAT(BoxOf(image), IsRect(box.x, box.y, box.width, box.height)) << int(method);
        // The box cannot tell everything: half of a Radial90 fill still reaches all four sides,
        // and only its area of 5000 shows that it is half. Amounts of 7 and -1 count as 1 and 0.
        EXPECT_NEAR(AreaOf(image.Geometry()), 10000 * Clamp01(amount), 1) << int(method);
    }
}

TEST_F(Images, ModifiersRunInComponentOrderWhileEnabled) {
    Image& image = Block({0, 0, 20, 20}, kRed);
    auto& first = image.Owner().AddComponent<Nudge>();
    // The left edge starts at -10: the first modifier makes it -9, and this one -9 * 2 + 1 = -17.
    // The other way round it would be -18, and with the first disabled it is -10 * 2 + 1 = -19.
    image.Owner().AddComponent<Nudge>().factor = 2;
    Step();
    EXPECT_EQ(BoxOf(image).x, -17);
    first.SetEnabled(false);
    Step();
    EXPECT_EQ(BoxOf(image).x, -19);
}

TEST_F(Images, AFadeRunsOverTimeWithoutARebuildAndEndsWhenHidden) {
    Image& image = Block({0, 0, 20, 20}, kRed);
    Step();
    const auto meshes = counters.meshes;
    image.CrossFadeAlpha(0, 1);
    Step(5, 0.1);
    // Half of the one second has passed; the tolerance leaves room for one frame of 0.1 more or
    // less.
    EXPECT_NEAR(image.Tint().a, 0.5f, 0.11f);
    EXPECT_EQ(counters.meshes, meshes);
    // No Step follows, so hiding has to put the fade at its end at once.
    image.Owner().SetActive(false);
    EXPECT_EQ(image.Tint().a, 0);
}

TEST_F(Canvases, OnlyWhatChangedIsRebuilt) {
    Image& image = Block({0, 0, 20, 20}, kRed);
    Add<Text>({0, 0, 100, 30}).SetText("Gold");
    Step(2);
    const auto before = counters;

    image.SetColor(kRed);
    image.GetRectTransform().SetSizeDelta({20, 20});
    Step();
    EXPECT_EQ(counters.batchings, before.batchings);

    // Moving needs a new batching but no new mesh, as the vertices are relative to the rectangle.
    image.GetRectTransform().SetAnchoredPosition({50, 50});
    Step();
    EXPECT_EQ(counters.batchings, before.batchings + 1);
    EXPECT_EQ(counters.meshes, before.meshes);

    image.SetColor(kBlue);
    image.SetColor(kGreen);
    Step();
    EXPECT_EQ(counters.meshes, before.meshes + 1);
}

TEST_F(Canvases, GraphicsShareCallsUnlessTheOrderWouldShow) {
    Sprite& icon = SpriteOf({8, 8});
    for (int i = 0; i < 20; ++i) {
        Add<Image>({i * 50.f, 0, 40, 40}).SetSprite(icon);
        Add<Text>({i * 50.f, 0, 40, 40}).SetText("99");
    }
    Step();
    EXPECT_EQ(canvas.BatchCount(), 2);

    // The pairs above do not touch each other, so all icons can go before all texts. This one lies
    // over the first text, so it cannot join the icons below it and needs a third batch.
    Add<Image>({0, 0, 40, 40}).SetSprite(icon);
    Step();
    EXPECT_EQ(canvas.BatchCount(), 3);
}

TEST_F(Canvases, ARectMaskReportsToItsClippables) {
    auto& outer = Add<RectMask>({640, 360, 200, 100});
    auto& inner = Add<RectMask>({150, 0, 200, 200}, &outer.GetTransform());
    auto& effect = Add<Effect>({}, &inner.GetTransform());
    ASSERT_EQ(RectMask::Above(effect.GetTransform()), &inner);
    const auto told = [&] {
        Step(2);
        return std::exchange(effect.reports, {});
    };

    // Registering again must bring a fresh report of the unchanged rectangle, and one rather than
    // two. Inner reaches from x = 150 to 350 and outer only to 200, which leaves 50 by 100.
    for (int registration = 0; registration < 2; ++registration) {
        inner.AddClippable(effect);
        EXPECT_THAT(told(), ElementsAre(Rect{150, 0, 50, 100}));
    }
    // Inner now starts at x = 250, beyond outer's edge at 200, so the two no longer overlap.
    inner.GetTransform().Translate({100, 0, 0});
    EXPECT_THAT(told(), ElementsAre(std::nullopt));
    outer.SetEnabled(false);
    EXPECT_THAT(told(), ElementsAre(Rect{250, 0, 200, 200}));
    // Counted since the effect was made: registering twice, moving inner and disabling outer may
    // cost one search in all.
    EXPECT_EQ(effect.searches, 1);
    inner.RemoveClippable(effect);
    EXPECT_THAT(told(), ElementsAre(std::nullopt));
}

class Hits : public GuiTest {
protected:
    static std::vector<Graphic*> At(const GraphicRaycaster& caster, Vector2 point) {
        std::vector<GraphicHit> hits;
        caster.Raycast(point, hits);
        std::vector<Graphic*> graphics;
        for (const GraphicHit& hit : hits) graphics.push_back(hit.graphic.Get());
        return graphics;
    }

    // The base class is built first, so its canvas exists by the time this initialiser uses it.
    GraphicRaycaster& raycaster = canvas.Owner().AddComponent<GraphicRaycaster>();
};

TEST_F(Hits, ComeTopmostFirstWhateverIsDrawn) {
    Image& back = Block({0, 0, 100, 100}, kRed);
    // Has no text to draw but is still hit, and before its parent, as a child lies above it.
    auto& empty = Add<Text>({0, 0, 50, 50}, &back.GetTransform());
    // This block and the next two are added after the back one and cover it, so each would be hit
    // first if refusing raycasts, being disabled or facing away did not rule it out.
    Block({0, 0, 100, 100}, kRed).SetRaycastTarget(false);
    Block({0, 0, 100, 100}, kRed).SetEnabled(false);
    Block({0, 0, 100, 100}, kRed).GetTransform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_THAT(At(raycaster, {10, 10}), ElementsAre(&empty, &back));
    EXPECT_THAT(At(raycaster, {60, 10}), ElementsAre(&back));
    EXPECT_THAT(At(raycaster, {101, 10}), IsEmpty());
}

TEST_F(Hits, HeedMasksGroupsFiltersAndNestedCanvases) {
    auto& mask = Add<RectMask>({0, 0, 100, 50});
    Image& image = Block({0, 0, 100, 100}, kRed, &mask.GetTransform());
    // Sits on the mask's object, yet holds for the image below it: (60, 10) is inside both the
    // mask and the image, but not in the left half.
    mask.Owner().AddComponent<LeftHalfOnly>();
    EXPECT_THAT(At(raycaster, {10, 10}), ElementsAre(&image));
    EXPECT_THAT(At(raycaster, {10, 60}), IsEmpty());
    EXPECT_THAT(At(raycaster, {60, 10}), IsEmpty());

    mask.Owner().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    EXPECT_THAT(At(raycaster, {10, 10}), IsEmpty());
    image.Owner().AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
    auto& nested = image.Owner().AddComponent<Canvas>();
    auto& own = image.Owner().AddComponent<GraphicRaycaster>();
    EXPECT_THAT(At(raycaster, {10, 10}), ElementsAre(&image));
    EXPECT_THAT(At(own, {10, 10}), IsEmpty());

    // With sorting of its own the nested canvas no longer answers to the outer raycaster. Its own
    // finds the image even at (60, 60), outside the mask and the filter's half, so neither reaches
    // into it any more.
    nested.SetOverrideSorting(true);
    EXPECT_THAT(At(raycaster, {10, 10}), IsEmpty());
    EXPECT_THAT(At(own, {60, 60}), ElementsAre(&image));
}

}  // namespace
}  // namespace noxa::test
