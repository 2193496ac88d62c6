/*
 * Drives the login screen, the profession cutscenes and the cutscene camera through small scenes
 * written as JSON, and checks which Lua functions get called on the way. The string helpers build
 * the scene text, Open spawns it and hands the manager to Lua as the global login, and the tests
 * then act by finger, by Lua or by direct call. TakeCalls empties the record, so an expectation
 * covers only what happened since the last one. SceneObject::Find passes over inactive objects,
 * which is how the tests tell whether a panel or a cutscene is showing.
 */
#include "engine/gfx/cameras/camera.h"
#include "engine/gui/controls/input_field.h"
#include "engine/gui/controls/toggle.h"
#include "engine/os/files.h"
#include "support/finger.h"
#include "support/world/world_test.h"
#include "world/login/cutscene_helpers.h"
#include "world/login/login_manager.h"

namespace noxa {
namespace {

using testing::ElementsAre, testing::IsEmpty;

/// An object at a place of its own on the canvas.
std::string Control(const std::string& name, int x, const std::string& components, const std::string& children = "") {
    // Format needs doubled braces for literal ones. The components and children go in as finished
    // text that is not scanned again, so text written without Format has single braces.
    return Format(R"({{"name": "{0}", "components": [{{"type": "RectTransform", "anchoredPosition": [{1}, 0]}},
        {{"type": "Image"}}, {2}], "children": [{3}]}})", name, x, components, children);
}

std::string Field(const std::string& name, int x) {
    // The field refers to its text by name: Name looks for NameText. The text takes no raycasts,
    // so that a click on it reaches the field.
    return Control(name, x, Format(R"({{"type": "InputField", "textComponent": "#{0}Text"}})", name),
                   Format(R"({{"name": "{0}Text", "components": [{{"type": "RectTransform", "sizeDelta": [600, 40]}},
                       {{"type": "Text", "raycastTarget": false}}]}})", name));
}

// The root starts inactive, so its cutscene waits until the root is switched on. Code 21 gives
// root21/cg21, which calls TriggerScript with 21 after 0.1 seconds.
std::string Profession(int code) {
    return Format(R"({{"name": "root{0}", "active": false, "children": [{{"name": "cg{0}", "components": [{{"type": "Cutscene"}},
        {{"type": "TriggerLuaScriptGlobal", "fireTime": 0.1, "scriptID": {0}}}]}}]}})", code);
}

class LoginTest : public test::WorldTest {
protected:
    LoginTest() {
        Boot({});
        Record("LoginManager", "ReqVerifyLogin ShowNoNameError ReqCreateRole ReqEnterGame");
        Record("_G", "TriggerScript");
        // A fixed name in place of a random one, so that the request can be expected word for
        // word.
        RunLua("function LoginManager.RandomName() LoginManager_Lunvar.GetCurrInstance():SetCreateName('Wren') end");
    }

    // Spawns another scene on each call and points the global login at its manager. A test that
    // opens twice has to destroy the first scene, or a lookup by name could find the old controls.
    LoginManager_Lunvar& Open() {
        const auto toggle = [](const char* name, int x) { return Control(name, x, R"({"type": "Toggle", "group": "#Create"})"); };
        SceneObject& scene = test::Spawn(Format(R"({{"name": "Login", "components": [
            {{"type": "RectTransform"}}, {{"type": "Canvas"}}, {{"type": "GraphicRaycaster"}},
            {{"type": "LoginManager_Lunvar", "accountPanel": "#Account", "createPanel": "#Create", "createPanelInputObj": "#Name",
              "selRolePanel": "#Roles", "startCG": "#Opening", "createCG": "#Intro",
              "CreateCGRoots": ["#root11", "#root21", "#root31"], "CreateCGs": ["#cg11", "#cg21", "#cg31"]}}],
            "children": [{{"name": "Account", "children": [{0}, {1}]}},
                {{"name": "Create", "components": [{{"type": "ToggleGroup"}}], "children": [{2}, {3}, {4}, {5}]}},
                {{"name": "Roles", "active": false, "children": [{6}]}}, {{"name": "Opening"}},
                {{"name": "Intro", "components": [{{"type": "Cutscene"}}, {{"type": "TriggerLuaScriptActor", "actor": "#Intro", "script": "intro = true"}}]}},
                {7}, {8}, {9}]}})",
            Field("InputField", -400), Control("Enter", 400, R"({"type": "Button"})"), Field("Name", -400), toggle("11", 0),
            toggle("21", 150), toggle("31", 300), Control("1", 0, R"({"type": "Toggle"})"), Profession(11), Profession(21), Profession(31)));
        SetGlobal("login", scene.GetComponent<LoginManager_Lunvar>());
        return *scene.GetComponent<LoginManager_Lunvar>();
    }

    test::Finger finger{*this};
};

TEST_F(LoginTest, TheTypedNameReachesTheScriptsUnchangedAndIsRemembered) {
    // The raw string ends at the last parenthesis, so the name is a"); x=1 --' and would break any
    // Lua source it was pasted into.
    const std::string name = R"(a"); x=1 --')";
    LoginManager_Lunvar& login = Open();
    RunLua(R"(login:StartLogin()
        local Find = Engine.SceneObject.Find
        Find("Enter"):GetComponent("Button").onClick:AddListener(function() login:OnClickLoginButton(Find("InputFieldText")) end))");
    // With the field still empty, the click sends no request and leaves no file.
    finger.Click(*SceneObject::Find("Enter"));
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_FALSE(FileExists(home / "data/lastusername.t"));

    finger.Click(*SceneObject::Find("InputField"));
    finger.Type(name);
    finger.Click(*SceneObject::Find("Enter"));
    EXPECT_THAT(TakeCalls(), ElementsAre("ReqVerifyLogin " + name));
    EXPECT_EQ(ReadTextFile(home / "data/lastusername.t"), name);

    // The reference login is dead from here on. The new scene can only know the name from the
    // file.
    login.Owner().DestroyImmediate();
    Open().StartLogin();
    EXPECT_EQ(Find<InputField>("InputField").GetText(), name);
}

TEST_F(LoginTest, AProfessionPlaysItsCutsceneAndIsBackOnStageAfterRoleSelection) {
    LoginManager_Lunvar& login = Open();
    SceneObject& mage = *SceneObject::Find("21");
    // Steps past the trigger's 0.1 seconds, so that a cutscene that was started has made its
    // script call.
    const auto choose = [&] {
        login.OnClickCreatePanel_Pro(mage);
        Step(10);
        return TakeCalls();
    };
    login.StartCreateRole();
    Step(2);
    EXPECT_TRUE(Eval<bool>("intro"));
    EXPECT_FALSE(SceneObject::Find("Opening") || SceneObject::Find("Account") || SceneObject::Find("Name"));
    // The name input is still inactive, and until it shows, choosing a profession has no effect.
    EXPECT_THAT(choose(), IsEmpty());

    login.createPanelInputObj->SetActive(true);
    EXPECT_THAT(choose(), ElementsAre("TriggerScript 21"));
    // Choosing the current profession again does not replay its cutscene.
    EXPECT_THAT(choose(), IsEmpty());
    RunLua("login:OnClickCreatePanel_Create(nil) login:SetCreateName('') login:OnClickCreatePanel_Create(nil)");
    EXPECT_THAT(TakeCalls(), ElementsAre("ReqCreateRole 21 Wren", "ShowNoNameError"));

    // The first click comes before OnSelRolePrepared and sends nothing; the second enters with
    // role 1.
    RunLua("login:StartSelRole() login:OnClickSelRolePanel_LoginGame(nil) login:OnSelRolePrepared() login:OnClickSelRolePanel_LoginGame(nil)");
    EXPECT_THAT(TakeCalls(), ElementsAre("ReqEnterGame 1"));
    EXPECT_TRUE(Find<Toggle>("Roles/1").IsOn());
    EXPECT_FALSE(SceneObject::Find("root21"));

    // Going back to creation has to forget the earlier choice, or the same profession would count
    // as a repeat and stay silent.
    login.OnClickSelRolePanel_CreateRole(nullptr);
    login.createPanelInputObj->SetActive(true);
    EXPECT_THAT(choose(), ElementsAre("TriggerScript 21"));
    EXPECT_TRUE(SceneObject::Find("root21"));

    // Repeated calls must not pile up: with selPro at 31, root31/cg31 is active and toggle 31
    // alone is on. The toggles are checked even if their panel is inactive.
    for (int i = 0; i < 10; ++i) login.OnCreateRolePrepared();
    EXPECT_TRUE(SceneObject::Find(Format("root{0}/cg{0}", login.selPro)));
    for (const Toggle* toggle : login.createPanel->GetComponentsInChildren<Toggle>(Inactive::Include)) {
        EXPECT_EQ(toggle->IsOn(), toggle->Name() == ToText(login.selPro));
    }
}

TEST_F(LoginTest, AContainerShowsAStandInUntilThereIsALiveModel) {
    RunLua("CGActorContainer.LOCAL_PRO = 21");
    SceneObject& stage = test::Spawn(R"({"name": "Stage", "position": [5, 0, 0], "children": [{"name": "Mage", "active": false}],
        "components": [{"type": "CGActorContainer", "pros": [null, "#Mage"]}]})");
    // A Ref turns false once its object is destroyed, which is what the check after the swap
    // relies on.
    const Ref<SceneObject> standIn = SceneObject::Find("Stage/Mage(Clone)");
    EXPECT_TRUE(standIn);

    SceneObject& hero = SceneObject::Create("Hero");
    SetGlobal("hero", &hero);
    RunLua("CGActorContainer.Player = hero");
    // Switching the stage off and on makes the container choose again, now that there is a player.
    stage.SetActive(false);
    stage.SetActive(true);
    Step();
    EXPECT_FALSE(standIn);
    EXPECT_EQ(hero.GetTransform().Position(), Vector3(5, 0, 0));
    EXPECT_TRUE(stage.GetComponent<CGActorContainer>()->InstantObj.at(0) == &hero);

    // A container that names itself as its model must not clone itself, since the copy would bring
    // the container along.
    EXPECT_EQ(test::Spawn(R"({"name": "Self", "components": [{"type": "CGActorContainer", "common": "#Self"}]})").GetTransform().ChildCount(), 0);
}

TEST_F(LoginTest, TheCutsceneCameraIsSetUpAndGlidesWhenTheOpeningEnds) {
    SceneObject& eye = test::Spawn(R"({"tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CGCamera"},
        {"type": "CGProperties", "cameraFarClipPlane": 70}, {"type": "CgCameraController"}]})");
    test::Spawn(R"({"name": "cg_root", "children": [{"name": "cam_test1", "position": [10, 0, 0]}]})");
    // The 5 does not last: after the step the camera has the 70 from the scene data.
    eye.GetComponent<CGProperties>()->SetCameraFarClipPlane(5);
    Open().StartSelRole();
    Step();
    const Camera& camera = *eye.GetComponent<Camera>();
    EXPECT_EQ(camera.farClipPlane, 70);
    EXPECT_TRUE(camera.cullingMask.Contains(Layers::NameToLayer("CG")) && !camera.cullingMask.Contains(Layers::kUI));
    EXPECT_NEAR(eye.GetTransform().Position().x, 1, 1e-4f);
    Step(100);
    // The first step covered a tenth of the way. At that rate 51 steps reach 10 * (1 - 0.9^51) =
    // 9.9536, while all 101 would reach 9.9998, so the glide stops once it is within about 0.05 of
    // its target.
    EXPECT_NEAR(eye.GetTransform().Position().x, 9.953f, 0.004f);
}

}  // namespace
}  // namespace noxa
