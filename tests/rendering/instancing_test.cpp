/*
 * Covers a screen with small instanced tiles and checks both the picture and the number of draw
 * calls. Entities are created, added to the shared GPUInstance and changed through their setters,
 * and the effect is read after a stepped frame. The same scenes are drawn with instancing switched
 * off to show that the picture does not depend on it.
 */
#include "engine/scene/scene.h"
#include "rendering/instancing/gpu_instance.h"
#include "support/rendering/render_test.h"

namespace noxa::test {
namespace {

/// Tiles of 2 by 2 pixels, in rows of 32.
class InstancingTest : public RenderTest {
protected:
    std::shared_ptr<GPUInstanceEntity> AddTile(int index) {
        const auto entity = GPUInstanceEntity::Create();
        entity->UpdateData(PrimitiveMesh(Primitive::Quad), 0, material, 0, ShadowCastingMode::Off, false, -1, {});
        entity->SetOffset(Trs({0.5f, 0.5f, 0}, {}, Vector3(1)));
        entity->SetScale(Vector3(1 / 16.f));
        // Index 40 is column 8 of row 1, which gives x = 8 / 16 - 1 = -0.5 and y = 1 / 16 - 1 =
        // -0.9375. The row needs the integer division by 32 to come first. The half-unit offset
        // puts the tile's corner, not its centre, at this position.
        entity->SetPosition({index % 32 / 16.f - 1, index / 32 / 16.f - 1, 0});
        GPUInstance::Add(entity);
        return tiles.emplace_back(entity);
    }
    int TilesShown() {
        Step();
        // Each visible tile covers four bright pixels.
        return std::ranges::count_if(Screen::Capture().pixels, [](Color32 pixel) { return pixel.r > 128; }) / 4;
    }

    Material& material = SampleMaterial(kProp, kRed);
    std::vector<std::shared_ptr<GPUInstanceEntity>> tiles;
};

TEST_F(InstancingTest, AFullCellTakesOneDrawAndLooksAsItDoesWithoutInstancing) {
    for (int index = 0; index < 1023; ++index) AddTile(index);
    EXPECT_EQ(TilesShown(), 1023);
    EXPECT_EQ(DrawCalls(), 1);
    // One draw holds 1023 instances, so the 1024th needs a second.
    AddTile(1023);
    EXPECT_EQ(TilesShown(), 1024);
    EXPECT_EQ(DrawCalls(), 2);

    camera.cullingMask = LayerMask::OfLayer(0);
    // Tiles 5 and 6 leave the camera's mask and tile 40 is disabled, so 1024 - 3 = 1021 remain.
    // Tile 5 covered pixels 10 and 11 of the bottom rows, which is why pixel 10 is black.
    tiles[5]->SetLayer(4);
    tiles[6]->SetLayer(4);
    tiles[40]->SetEnabled(false);
    EXPECT_EQ(TilesShown(), 1021);
    EXPECT_THAT(PixelAt(10, 0), IsColor(0, 0, 0));
    EXPECT_EQ(GPUInstance::RenderingList().size(), 2u);

    const Picture instanced = Screen::Capture();
    GPUInstance::SupportsInstancing = false;
    Step();
    EXPECT_EQ(DrawCalls(), 1021);
    EXPECT_TRUE(Screen::Capture().pixels == instanced.pixels);
}

TEST_F(InstancingTest, ARecycledEntityIsDrawnAndAnEmptyBatchGoes) {
    const auto first = AddTile(0);
    Step();
    // Setting an unchanged value must not mark the batch for rebuilding.
    first->SetScale(first->Scale());
    EXPECT_FALSE(first->Batch()->IsDirty());

    first->SetEnabled(false);
    GPUInstance::Del(*first);
    // A second removal has no effect, whereas an explicit Release after it throws.
    GPUInstance::Del(*first);
    EXPECT_EQ(TilesShown(), 0);
    EXPECT_TRUE(GPUInstance::RenderingList().empty());
    EXPECT_THROW(first->Release(), Error);

    // The pool hands back the same object, which was disabled when it was removed and must be
    // visible again.
    EXPECT_EQ(AddTile(1), first);
    EXPECT_EQ(TilesShown(), 1);
    first->SetMesh(nullptr);
    EXPECT_EQ(TilesShown(), 0);
    EXPECT_FALSE(first->Batch());
}

TEST_F(InstancingTest, EachInstanceShowsItsOwnPartOfTheLightmap) {
    Picture halves(2, 1, {0, 128, 0});
    halves.At(1, 0) = {0, 0, 128};
    GPUInstance::Instance();
    SceneLighting::Current().lightmaps = {{.color = Create<Texture2D>(halves)}};
    Scenes::SetActive(Scenes::Open("Lit", LoadSceneMode::Additive));

    material.SetMainColor(Color::white);
    for (const int index : {0, 1}) {
        // A scale of 0 makes the whole tile sample one point: 0.25 for the green half and 0.75 for
        // the blue one. The stored 128 shows as 255.
        AddTile(index)->SetLightmapScaleOffset({0, 0, 0.25f + 0.5f * index, 0.5f});
        tiles.back()->SetLightmapIndex(0);
    }
    for (const bool instancing : {true, false}) {
        GPUInstance::SupportsInstancing = instancing;
        Step(2);
        EXPECT_THAT(PixelAt(0, 0), IsColor(0, 255, 0));
        EXPECT_THAT(PixelAt(2, 0), IsColor(0, 0, 255));
    }
}

}  // namespace

}  // namespace noxa::test
