/*
 * Runs the login, role creation and role selection screens by showing and hiding panels and
 * cut-scene objects, and passes the user's actions on to the script module `LoginManager`.
 * `StartCreateRole` or `StartSelRole` clears the stage and plays an opening cut-scene; the
 * matching `Prepared` method, called after it, makes a first choice. Clicks change that choice,
 * which is kept in `selPro` or `selRoleIndex` until a button sends it. Verifying a login, creating
 * a role and entering the game are requests to the script, and no result is looked at here.
 */
#include "world/login/login_manager.h"

#include "engine/core/text.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gui/controls/input_field.h"
#include "engine/gui/controls/toggle.h"
#include "engine/gui/text/text_graphic.h"
#include "engine/math/random.h"
#include "framework/util/util.h"
#include "world/login/cutscene_helpers.h"

namespace noxa {
namespace {

constexpr const char* kScripts = "LoginManager";
constexpr const char* kLastUserNameFile = "/lastusername.t";
constexpr int kStartingProfessions[] = {11, 21, 31};

struct Current {
    Ref<LoginManager_Lunvar> manager;
};

void Show(const Ref<SceneObject>& object, bool shown = true) {
    if (object) object->SetActive(shown);
}

// The list is taken by value, so the loop runs over its own copy even if an object's reaction to
// being hidden changes the member list it came from. `SelectProfession` copies `CreateCGRoots` to
// the same effect.
void Hide(const std::vector<Ref<SceneObject>> objects) {
    for (const Ref<SceneObject>& object : objects) Show(object, false);
}

template <class T>
T* OnChild(const Ref<SceneObject>& parent, std::string_view name) {
    const Transform* child = parent ? parent->GetTransform().Find(name) : nullptr;
    return child ? child->Owner().GetComponent<T>() : nullptr;
}

InputFieldBase* ActiveFieldIn(const Ref<SceneObject>& area) {
    return area && area->ActiveInHierarchy() ? area->GetComponentInChildren<InputFieldBase>() : nullptr;
}

void Replay(Cutscene* cutscene) {
    if (!cutscene) return;
    cutscene->SetRunningTime(0);
    cutscene->Play();
}

void ShowAndReplay(const Ref<SceneObject>& holder) {
    // Showing comes before the search, which, unlike the one in `CheckOnly`, does not ask for
    // inactive objects.
    Show(holder);
    if (holder) Replay(holder->GetComponentInChildren<Cutscene>());
}

/// A toggle's group hears only of active toggles, and these may still be hidden.
void CheckOnly(const Ref<SceneObject>& panel, int number) {
    auto* chosen = OnChild<Toggle>(panel, ToText(number));
    if (!chosen) return;
    for (Toggle* other : panel->GetComponentsInChildren<Toggle>(Inactive::Include)) {
        // Active toggles are left to their group, which hears of the chosen one below. The others
        // are cleared first and silently, so their handlers do not run and they are already off
        // when the chosen one reports.
        if (other != chosen && other->Group() && other->Group() == chosen->Group() && !other->IsActiveAndEnabled()) {
            other->SetIsOnWithoutNotify(false);
        }
    }
    chosen->SetIsOn(true);
}

}  // namespace

void LoginManager_Lunvar::Describe(TypeBuilder<LoginManager_Lunvar>& type) {
    using Self = LoginManager_Lunvar;
    type
        .Field("startCG", &Self::startCG, Stored | Scripted)
        .Field("accountPanel", &Self::accountPanel, Stored | Scripted)
        .Field("createPanel", &Self::createPanel, Stored | Scripted)
        .Field("createPanelInputObj", &Self::createPanelInputObj, Stored | Scripted)
        .Field("selRolePanel", &Self::selRolePanel, Stored | Scripted)
        .Field("createCG", &Self::createCG, Stored | Scripted)
        .Field("selRoleCG", &Self::selRoleCG, Stored | Scripted)
        .Field("CreateCGRoots", &Self::CreateCGRoots, Stored | Scripted)
        .Field("CreateCGs", &Self::CreateCGs, Stored | Scripted)
        .Field("SelRoleCGRoots", &Self::SelRoleCGRoots, Stored | Scripted)
        .Field("SelRoleCGs", &Self::SelRoleCGs, Stored | Scripted)
        .Field("currPlayingRoleCG", &Self::currPlayingRoleCG, Stored | Scripted)
        .Field("selPro", &Self::selPro, Stored | Scripted)
        .Field("selRoleIndex", &Self::selRoleIndex, Stored | Scripted)
        .Field("selRolePro", &Self::selRolePro, Stored | Scripted)
        .Static("GetCurrInstance", &GetCurrInstance, Scripted)
        .Method("GetSelRoleRoot", &Self::GetSelRoleRoot, Scripted)
        .Method("StartLogin", &Self::StartLogin, Scripted)
        .Method("StartCreateRole", &Self::StartCreateRole, Scripted)
        .Method("StartSelRole", &Self::StartSelRole, Scripted)
        .Method("OnCreateRolePrepared", &Self::OnCreateRolePrepared, Scripted)
        .Method("OnSelRolePrepared", &Self::OnSelRolePrepared, Scripted)
        .Method("SetCreateName", &Self::SetCreateName, Scripted)
        .Method("OnClickLoginButton", &Self::OnClickLoginButton, Scripted)
        .Method("OnClickCreatePanel_Pro", &Self::OnClickCreatePanel_Pro, Scripted)
        .Method("OnClickCreatePanel_RandomName", &Self::OnClickCreatePanel_RandomName, Scripted)
        .Method("OnClickCreatePanel_Create", &Self::OnClickCreatePanel_Create, Scripted)
        .Method("OnClickSelRolePanel_Role", &Self::OnClickSelRolePanel_Role, Scripted)
        .Method("OnClickSelRolePanel_CreateRole", &Self::OnClickSelRolePanel_CreateRole, Scripted)
        .Method("OnClickSelRolePanel_LoginGame", &Self::OnClickSelRolePanel_LoginGame, Scripted);
}

Ref<LoginManager_Lunvar> LoginManager_Lunvar::GetCurrInstance() {
    return Service<Current>().manager;
}

void LoginManager_Lunvar::OnCreate() {
    Service<Current>().manager = this;
}

void LoginManager_Lunvar::OnDestroy() {
    for (const Ref<SceneObject>& panel : {accountPanel, createPanel, selRolePanel}) {
        if (panel) panel->Destroy();
    }
}

void LoginManager_Lunvar::StartLogin() {
    Show(createPanel, false);
    Show(accountPanel);
    const std::optional<std::string> name = Util::ReadUserDataFile(kLastUserNameFile);
    if (auto* field = OnChild<InputFieldBase>(accountPanel, "InputField"); field && name) field->SetText(*name);
}

void LoginManager_Lunvar::StartCreateRole() {
    StopOpening();
    Hide({accountPanel, selRolePanel});
    Show(createPanel);
    // The children are gathered before any is hidden, so the walk over them is finished by the
    // time `SetActive` takes effect. The panel itself comes up with its direct children hidden.
    std::vector<Ref<SceneObject>> parts;
    if (createPanel) {
        for (const Transform* child : createPanel->GetTransform().Children()) parts.emplace_back(child->Owner());
    }
    Hide(std::move(parts));
    Hide(SelRoleCGRoots);
    Show(selRoleCG, false);
    ShowAndReplay(createCG);

    // The script answers with SetCreateName, which finds only a field that is showing.
    Show(createPanelInputObj);
    Util::CallMethod(kScripts, "RandomName");
    // The answer has to come while `CallMethod` runs: once the field is hidden again,
    // `SetCreateName` drops the name.
    Show(createPanelInputObj, false);
}

void LoginManager_Lunvar::StartSelRole() {
    StopOpening();
    Hide({accountPanel, createPanel, createCG});
    selRolePro = 0;
    Hide(CreateCGRoots);
    ShowAndReplay(selRoleCG);
}

void LoginManager_Lunvar::OnCreateRolePrepared() {
    const int code = kStartingProfessions[Random::Shared().Range(0, static_cast<int>(std::size(kStartingProfessions)))];
    CheckOnly(createPanel, code);
    // Called directly because `OnClickCreatePanel_Pro` turns choices down while the name field is
    // hidden, as `StartCreateRole` leaves it. If the toggle has already led to the same choice,
    // this call finds the root on stage and returns early.
    SelectProfession(code);
}

void LoginManager_Lunvar::OnSelRolePrepared() {
    Show(selRolePanel);
    SelectRole(1);
    CheckOnly(selRolePanel, 1);
}

void LoginManager_Lunvar::SetCreateName(std::string name) {
    if (InputFieldBase* field = ActiveFieldIn(createPanelInputObj)) field->SetText(std::move(name));
}

void LoginManager_Lunvar::OnClickLoginButton(SceneObject& sender) {
    // The text is read from the sender itself, so the object passed in has to be the one that
    // carries the `TextGraphic`. Without one, or with no text, the click does nothing.
    const auto* label = sender.GetComponent<TextGraphic>();
    const std::string name = label ? label->GetText() : "";
    if (name.empty()) return;
    Util::CallMethod(kScripts, "ReqVerifyLogin", name);
    Util::WriteUserDataFile(kLastUserNameFile, name);
}

void LoginManager_Lunvar::OnClickCreatePanel_Pro(SceneObject& sender) {
    const std::optional<int> code = text::ParseInt(sender.Name());
    if (code && createPanelInputObj && createPanelInputObj->ActiveInHierarchy()) SelectProfession(*code);
}

void LoginManager_Lunvar::OnClickCreatePanel_RandomName(Ref<SceneObject>) {
    Util::CallMethod(kScripts, "RandomName");
}

void LoginManager_Lunvar::OnClickCreatePanel_Create(Ref<SceneObject>) {
    const InputFieldBase* field = ActiveFieldIn(createPanelInputObj);
    // A hidden field counts as no name. With a name but `selPro` at 0 or below, the click sends
    // nothing.
    if (!field || field->GetText().empty()) {
        Util::CallMethod(kScripts, "ShowNoNameError");
    } else if (selPro > 0) {
        Util::CallMethod(kScripts, "ReqCreateRole", selPro, field->GetText());
    }
}

void LoginManager_Lunvar::OnClickSelRolePanel_Role(SceneObject& sender) {
    if (const std::optional<int> index = text::ParseInt(sender.Name())) SelectRole(*index);
}

void LoginManager_Lunvar::OnClickSelRolePanel_LoginGame(Ref<SceneObject>) {
    if (selRoleIndex > 0) Util::CallMethod(kScripts, "ReqEnterGame", selRoleIndex);
}

void LoginManager_Lunvar::StopOpening() const {
    Show(startCG, false);
    const Camera* camera = Camera::Main();
    // This only sets the target; the controller's own `Update` carries out the glide. With no main
    // camera, or no controller on it, hiding the opening is all that happens.
    if (auto* glider = camera ? camera->Owner().GetComponent<CgCameraController>() : nullptr) {
        glider->SetTargetByPath("cg_root/cam_test1");
    }
}

void LoginManager_Lunvar::SelectProfession(int code) {
    Hide({createCG, selRoleCG});
    // Code 21 gives 21 / 10 - 1 = 1, the second root. Codes from 0 to 9 give -1 and so no root.
    const int index = code / 10 - 1;
    const Ref<SceneObject> root = index >= 0 && index < std::ssize(CreateCGRoots) ? CreateCGRoots[index] : nullptr;
    // The selection screen hides the roots and leaves the choice, so the code alone does not tell what is on stage.
    if (code == selPro && root && root->ActiveSelf()) return;

    if (currPlayingRoleCG) currPlayingRoleCG->Owner().SetActive(false);
    // Kept even without a root, so `OnClickCreatePanel_Create` can still send the code; the roots
    // then stay as they were.
    selPro = code;
    if (!root) return;
    for (const Ref<SceneObject>& other : std::vector(CreateCGRoots)) Show(other, other == root);
    // `CreateCGs` runs parallel to `CreateCGRoots`. If it is shorter, the root is shown without a
    // cut-scene, and `Replay` accepts the null.
    currPlayingRoleCG = index < std::ssize(CreateCGs) ? CreateCGs[index] : nullptr;
    if (currPlayingRoleCG) currPlayingRoleCG->Owner().SetActive(true);
    Replay(currPlayingRoleCG.Get());
}

// Unlike `SelectProfession`, this plays nothing: it takes the opening cut-scenes off the stage and
// keeps the number for `OnClickSelRolePanel_LoginGame`, which treats 0 or less as no choice.
void LoginManager_Lunvar::SelectRole(int index) {
    Hide({createCG, selRoleCG});
    selRoleIndex = index;
}

}  // namespace noxa
