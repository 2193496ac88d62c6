/*
 * Drives clickable cells, a function entry, a filtered input field and a styled toggle with a
 * simulated finger, and checks what reaches Lua or shows on screen. The Lua managers are plain
 * tables whose functions leave notes, and Notes() hands over those gathered since it was last
 * read, so each expected string also fixes the order of the reports.
 */
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/primitives.h"
#include "engine/gui/controls/input_field.h"
#include "engine/gui/controls/toggle.h"
#include "engine/gui/text/text.h"
#include "support/ui/scripted_controls_test.h"
#include "ui/input/ui_click_com.h"
#include "ui/input/ui_function_open_limit.h"
#include "ui/input/ui_input_field_extend.h"
#include "ui/input/ui_toggle_extend.h"

namespace noxa::test {
namespace {

using BoundControlsTest = ScriptedControlsTest;

TEST_F(BoundControlsTest, ACellReportsToTheSystemManagerOnceThatExists) {
    auto& silent = Touchable<UIClickCom>({100, 0, 50, 50});
    auto& cell = Touchable<UIClickCom>({0, 0, 50, 50}, nullptr, "cell");
    cell.clickID = 4;
    SetGlobal("cell", cell);
    Step();
    RunLua(R"(
        SystemOpenManager = {OnCellInit = Noting("init"), OnCellClick = Noting("click"), CellOnDestroy = Noting("gone"),
                             OnVisibleChanged = Noting("visible")}
        cell.Param = "p"
        cell.onClickCallBack = error)");
    // The cell was stepped before SystemOpenManager existed, yet its init note still comes, ahead
    // of the click and already with the Param set by the script. The other cell was given no
    // clickID and leaves no note, neither here nor when it is destroyed.
    finger.Click(silent);
    finger.Click(cell);
    EXPECT_EQ(Notes(), "init cell 4 p, click cell 4 p");

    // The camera stands ten units in front of (25, 25), the middle of the cell, so rendering the
    // cube there makes the cell visible; with the camera off, the next frames make it invisible
    // again.
    auto& camera = SceneObject::Create().AddComponent<Camera>();
    camera.GetTransform().SetPosition({25, 25, -10});
    cell.Owner().AddComponent<MeshFilter>().sharedMesh = PrimitiveMesh(Primitive::Cube);
    cell.Owner().AddComponent<MeshRenderer>().SetSharedMaterial(Material::Default());
    camera.Render();
    camera.SetEnabled(false);
    Step(4);
    silent.DestroyImmediate();
    cell.DestroyImmediate();
    EXPECT_EQ(Notes(), "visible cell 4 true p, visible cell 4 false p, gone 4");
}

TEST_F(BoundControlsTest, AFeatureEntryIsVisibleBeforeItsInitEvenWithoutAnId) {
    RunLua(
        "UIFunctionOpenManager = {OnInitFunction = Noting('init'), OnClickFunction = Noting('click'), OnVisibleChanged "
        "= Noting('visible')}");
    auto& entry = Touchable<UIFunctionOpenLimit>({0, 0, 50, 50});
    finger.Click(entry);
    entry.SetEnabled(false);
    EXPECT_EQ(Notes(), "visible Box 0 true nil, init Box 0 nil, click Box 0 nil, visible Box 0 false nil");
}

TEST_F(BoundControlsTest, AnInputFilterRemovesClassesOfCharacters) {
    InputField& field = PlainControls::MakeInputField(Box({0, 0, 300, 40}), "");
    auto& filter = field.Owner().AddComponent<UIInputFieldExtend>();
    finger.Click(field);
    const auto typed = [&] {
        field.SetText("");
        finger.Type("aX剑1é");
        finger.Type("xB");
        return field.GetText();
    };
    EXPECT_EQ(typed(), "aX剑1éxB");
    // The custom x takes out both X and x, and Chinese takes out 剑, so aX剑1éxB shrinks to a1éB.
    filter.customString = "x";
    filter.Chinese = false;
    EXPECT_EQ(typed(), "a1éB");
    // é belongs to none of the classes turned off, so it alone stays.
    filter.Number = filter.english = filter.ENGLISH = false;
    EXPECT_EQ(typed(), "é");
}

TEST_F(BoundControlsTest, AToggleWearsItsLookFromTheStart) {
    auto& toggle = Touchable<Toggle>({0, 0, 50, 50});
    toggle.SetIsOn(true);
    // The toggle is already on when the look is added, so the look has to read the present state
    // instead of waiting for a change.
    auto& look = toggle.Owner().AddComponent<UIToggleExtend>();
    look.back = SceneObject::Create();
    look.label1 = PlainControls::MakeLabel(Box({}), "Bag");
    Step();
    EXPECT_FALSE(look.back->ActiveSelf());
    EXPECT_EQ(Color32::From(look.label1->GetColor()), (Color32{106, 32, 9}));
    finger.Click(toggle);
    EXPECT_TRUE(look.back->ActiveSelf());
    EXPECT_EQ(Color32::From(look.label1->GetColor()), (Color32{90, 65, 41}));
}

}  // namespace
}  // namespace noxa::test
