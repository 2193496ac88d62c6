/*
 * Stages cut-scenes: it puts actors in place, sets up and glides cameras, and lets a timeline
 * event run a script. Containers share one `LiveModels`, which scripts fill through static
 * properties, and static profession and sex codes. Both are read when a container is created, so
 * they have to be set before that; a live player that turns up later is taken in when the
 * container is next enabled. `CGProperties` and `CGCamera` write to a camera once, on creation,
 * whereas a glide runs from frame to frame.
 */
#include "world/login/cutscene_helpers.h"

#include "engine/core/time.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/scene/template.h"
#include "framework/game_layers.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

constexpr int kProfessionCount = 5;
constexpr float kArrivalDistance = 0.05f;

struct LiveModels {
    Ref<SceneObject> player;
    Ref<SceneObject> second;
};

/// The codes are 11, 21 and so on; any other takes the first template.
size_t TemplateIndex(int profession, int sex) {
    // For example, 21 gives number 2: index 1 for sex 1, and 1 + 5 = 6 for any other sex. A code
    // such as 12 or 0 fails the test and gives 0, whatever the sex.
    const int number = profession / 10;
    if (profession % 10 != 1 || number < 1 || number > kProfessionCount) return 0;
    return number - 1 + (sex == 1 ? 0 : kProfessionCount);
}

SceneObject& ActiveCopyOf(const SceneObject& original) {
    SceneObject& copy = Instantiate(original);
    copy.SetActive(true);
    return copy;
}

}  // namespace

void CGActorContainer::Describe(TypeBuilder<CGActorContainer>& type) {
    using Self = CGActorContainer;
    type
        .Field("SecondPerson", &Self::SecondPerson, Stored | Scripted)
        .Field("common", &Self::common, Stored | Scripted)
        .Field("pros", &Self::pros, Stored | Scripted)
        .Field("InstantObj", &Self::InstantObj, Scripted)
        .Field("loadedObj", &Self::loadedObj, Scripted)
        .Field("loadedPlayer", &Self::loadedPlayer, Scripted)
        .Field("loadedPlayerIndex", &Self::loadedPlayerIndex, Scripted)
        .StaticField("LOCAL_PRO_INDEX", &LOCAL_PRO_INDEX, Scripted)
        .StaticField("LOCAL_PRO", &LOCAL_PRO, Scripted)
        .StaticField("LOCAL_SEX", &LOCAL_SEX, Scripted)
        .StaticField("SECOND_PRO", &SECOND_PRO, Scripted)
        .StaticField("SECOND_SEX", &SECOND_SEX, Scripted)
        .StaticProperty("Player", [] { return Service<LiveModels>().player; }, [](Ref<SceneObject> model) { Service<LiveModels>().player = model; }, Scripted)
        .StaticProperty("SecondPlayer", [] { return Service<LiveModels>().second; }, [](Ref<SceneObject> model) { Service<LiveModels>().second = model; }, Scripted);
}

void CGActorContainer::OnCreate() {
    // Such a copy would place a copy in its turn, perhaps without end.
    if (common && common->GetComponent<CGActorContainer>()) return;
    SceneObject* model = common ? &ActiveCopyOf(*common) : PersonsModel();
    if (!model) return;

    Place(*model);
    loadedObj = model;
    // Taken before the model is appended, so it is the slot the model is about to get; `OnEnable`
    // replaces that entry.
    if (!common) loadedPlayerIndex = static_cast<int>(InstantObj.size());
    // Left unset for a `common` actor or a second person, which keeps `OnEnable` from swapping
    // those.
    if (!common && !SecondPerson) loadedPlayer = model;
    InstantObj.emplace_back(model);
}

void CGActorContainer::OnEnable() {
    SceneObject* player = Service<LiveModels>().player.Get();
    if (!player || !loadedPlayer || loadedPlayer == player) return;
    std::exchange(loadedPlayer, player)->Destroy();
    player->SetActive(true);
    Place(*player);
    if (loadedPlayerIndex >= 0 && loadedPlayerIndex < std::ssize(InstantObj)) InstantObj[loadedPlayerIndex] = player;
}

// A live model wins over a template and is handed out itself, not as a copy. An empty `pros`
// yields null even when there is a live model; so does an empty slot or an index past the end, if
// there is none. `OnCreate` then places nothing.
SceneObject* CGActorContainer::PersonsModel() const {
    if (pros.empty()) return nullptr;
    const LiveModels& live = Service<LiveModels>();
    if (SceneObject* model = (SecondPerson ? live.second : live.player).Get()) return model;
    const size_t index = SecondPerson ? TemplateIndex(SECOND_PRO, SECOND_SEX) : TemplateIndex(LOCAL_PRO, LOCAL_SEX);
    return index < pros.size() && pros[index] ? &ActiveCopyOf(*pros[index]) : nullptr;
}

// The parent comes first, because the local position and rotation are relative to it.
void CGActorContainer::Place(SceneObject& model) const {
    model.GetTransform().SetParent(&GetTransform());
    model.GetTransform().SetLocalPosition({});
    model.GetTransform().SetLocalRotation({});
}

void CGProperties::Describe(TypeBuilder<CGProperties>& type) {
    using Self = CGProperties;
    type
        .Field("rotation", &Self::rotation, Stored)
        .Field("cameraFarClipPlane", &Self::cameraFarClipPlane, Stored)
        .Property("CameraFarClipPlane", &Self::CameraFarClipPlane, &Self::SetCameraFarClipPlane, ByName);
}

void CGProperties::SetCameraFarClipPlane(float distance) {
    // `exchange` stores the new distance and returns the old one, so only a real change raises the
    // flag: going from 100 to 250 does, setting 250 again does not.
    if (distance > 0 && std::exchange(cameraFarClipPlane, distance) != distance) cameraDirty = true;
}

void CGProperties::OnCreate() {
    if (auto* camera = Owner().GetComponent<Camera>()) camera->farClipPlane = cameraFarClipPlane;
}

void CGCamera::Describe(TypeBuilder<CGCamera>& type) {
    using Self = CGCamera;
    type
        .Field("_allowMSAA", &Self::_allowMSAA, Stored)
        .Field("_allowHDR", &Self::_allowHDR, Stored)
        .Field("_farClip", &Self::_farClip, Stored)
        .StaticProperty("DefaultLayer", &DefaultLayer, &SetDefaultLayer, Scripted);
}

LayerMask CGCamera::DefaultLayer() {
    // Zero doubles as the mark for "not yet worked out", so setting the mask to 0 brings the
    // default back on the next read.
    if (s_DefaultLayer == 0) {
        s_DefaultLayer = LayerMask::Of({"Default", "Water", GameLayers::kCutscene, GameLayers::kScene, GameLayers::kShadowReceive});
    }
    return s_DefaultLayer;
}

void CGCamera::OnCreate() {
    auto* camera = Owner().GetComponent<Camera>();
    if (!camera) return;
    camera->cullingMask = DefaultLayer();
    camera->depthTextureMode = DepthTextureMode::None;
    camera->allowHdr = _allowHDR;
    camera->allowMsaa = _allowMSAA;
    camera->allowDynamicResolution = true;
    camera->farClipPlane = _farClip;
}

void CgCameraController::Describe(TypeBuilder<CgCameraController>& type) {
    using Self = CgCameraController;
    type
        .Field("_moveSpeed", &Self::_moveSpeed, Stored)
        .Field("_rotateSpeed", &Self::_rotateSpeed, Stored)
        .Method("SetTarget", &Self::SetTarget, ByName)
        .Method("SetTarget", &Self::SetTargetByPath, ByName);
}

// Position and rotation are copied, so the glide does not follow a target that moves afterwards. A
// call during a glide redirects it.
void CgCameraController::SetTarget(const Transform& target) {
    m_TargetPosition = target.Position();
    m_TargetRotation = target.Rotation();
    m_Gliding = true;
}

void CgCameraController::SetTargetByPath(std::string_view path) {
    if (const SceneObject* target = SceneObject::Find(path)) SetTarget(target->GetTransform());
}

bool CgCameraController::IsNeedMove() const {
    return glm::distance(GetTransform().Position(), m_TargetPosition) > kArrivalDistance;
}

void CgCameraController::Update() {
    if (!m_Gliding) return;
    Transform& camera = GetTransform();
    // With a speed of 3 and a frame of 0.02 s the step is 0.06 of the way left: 10 units shrink to
    // 9.4, then to about 8.84.
    camera.SetPosition(Lerp(camera.Position(), m_TargetPosition, _moveSpeed * Time::Delta()));
    camera.SetRotation(Lerp(camera.Rotation(), m_TargetRotation, _rotateSpeed * Time::Delta()));
    // Distance alone decides, so the turn ends together with the move.
    m_Gliding = IsNeedMove();
}

// A cue that fires before Lua is up is dropped, not kept for later. An id of 1 or more wins even
// if `script` is filled in too.
void ScriptCue::Run() const {
    if (!LuaScriptMgr::Instance().Inited()) return;
    if (scriptID >= 1) {
        Util::CallMethodFullName("TriggerScript", scriptID);
    } else if (!script.empty()) {
        RunLogged([this] { LuaScriptMgr::Instance().DoString(script); }, "A cut-scene's script");
    }
}

void TriggerLuaScriptActor::Describe(TypeBuilder<TriggerLuaScriptActor>& type) {
    type.Field("scriptID", &ScriptCue::scriptID, Stored).Field("script", &ScriptCue::script, Stored);
}

void TriggerLuaScriptGlobal::Describe(TypeBuilder<TriggerLuaScriptGlobal>& type) {
    type.Field("scriptID", &ScriptCue::scriptID, Stored).Field("script", &ScriptCue::script, Stored);
}

}  // namespace noxa
