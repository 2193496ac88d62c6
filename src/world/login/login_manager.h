#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace noxa {

class Cutscene;

/// The flow of the login scene: the account, role creation and role selection screens with their cut-scenes. The
/// scripts' `LoginManager` chooses the screen and hears every decision. The panels go when this component does.
///
/// A click handler gets the clicked object. Profession buttons are named by their codes (11, 21 ...), whose tens count
/// the professions from 1, and role buttons by their numbers from 1; any other name is ignored.
class LoginManager_Lunvar final : public Component {
public:
    static void Describe(TypeBuilder<LoginManager_Lunvar>& type);

    /// The one that was created last.
    static Ref<LoginManager_Lunvar> GetCurrInstance();
    Ref<SceneObject> GetSelRoleRoot() const { return selRolePanel; }

    /// Shows the account screen, with the name that was used last.
    void StartLogin();
    /// These two play their screen's cut-scene. Its controls wait for the matching call below.
    void StartCreateRole();
    void StartSelRole();
    /// Chooses one of the first three professions.
    void OnCreateRolePrepared();
    /// Shows the roles, and chooses the first.
    void OnSelRolePrepared();
    /// Fills the role's name in, if its field is showing.
    void SetCreateName(std::string name);

    /// The sender carries the text that shows the typed name.
    void OnClickLoginButton(SceneObject& sender);
    void OnClickCreatePanel_Pro(SceneObject& sender);
    void OnClickCreatePanel_RandomName(Ref<SceneObject> sender);
    void OnClickCreatePanel_Create(Ref<SceneObject> sender);
    void OnClickSelRolePanel_Role(SceneObject& sender);
    void OnClickSelRolePanel_CreateRole(Ref<SceneObject>) { StartCreateRole(); }
    void OnClickSelRolePanel_LoginGame(Ref<SceneObject> sender);

    Ref<SceneObject> accountPanel, createPanel, createPanelInputObj, selRolePanel;
    /// Each holds a cut-scene.
    Ref<SceneObject> startCG, createCG, selRoleCG;
    /// One of each for every profession.
    std::vector<Ref<SceneObject>> CreateCGRoots, SelRoleCGRoots;
    std::vector<Ref<Cutscene>> CreateCGs, SelRoleCGs;
    Ref<Cutscene> currPlayingRoleCG;

    int selPro = 0;
    int selRoleIndex = 0;
    int selRolePro = 0;

private:
    void OnCreate() override;
    void OnDestroy() override;

    void StopOpening() const;
    void SelectProfession(int code);
    void SelectRole(int index);
};

}  // namespace noxa
