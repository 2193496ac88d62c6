#pragma once

#include <string>
#include <vector>

#include "engine/anim/cutscene.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// Puts an actor into a cut-scene when it is created: a copy of `common`, or else the player or a second person. A live
/// model is moved here; without one, the template for that profession and sex is copied.
class CGActorContainer final : public Component {
public:
    static void Describe(TypeBuilder<CGActorContainer>& type);

    /// The scripts set these, and the live models "Player" and "SecondPlayer".
    static inline int LOCAL_PRO_INDEX = 0;
    static inline int LOCAL_PRO = 0;
    static inline int LOCAL_SEX = 1;
    static inline int SECOND_PRO = 0;
    static inline int SECOND_SEX = 0;

    bool SecondPerson = false;
    Ref<SceneObject> common;
    /// The five professions for sex 1, and then for the other.
    std::vector<Ref<SceneObject>> pros;

    /// What it has placed.
    std::vector<Ref<SceneObject>> InstantObj;
    Ref<SceneObject> loadedObj;
    Ref<SceneObject> loadedPlayer;
    int loadedPlayerIndex = 0;

private:
    void OnCreate() override;
    /// Swaps a stand-in for the player's live model, once there is one.
    void OnEnable() override;
    SceneObject* PersonsModel() const;
    void Place(SceneObject& model) const;
};

/// Gives its object's camera a far plane, once, on creation.
class CGProperties final : public Component {
public:
    static void Describe(TypeBuilder<CGProperties>& type);

    float CameraFarClipPlane() const { return cameraFarClipPlane; }
    /// Only notes a positive value; the camera stays as it is.
    void SetCameraFarClipPlane(float distance);

    Vector3 rotation;  ///< Held for the timeline.
    float cameraFarClipPlane = 100;
    bool cameraDirty = false;

private:
    void OnCreate() override;
};

/// Sets its object's camera up for cut-scenes.
class CGCamera final : public Component {
public:
    static void Describe(TypeBuilder<CGCamera>& type);

    /// What such cameras see. While it is 0 it is worked out from the layers of the scenery and the cut-scenes.
    static LayerMask DefaultLayer();
    static void SetDefaultLayer(LayerMask layers) { s_DefaultLayer = layers; }

    bool _allowMSAA = false;
    bool _allowHDR = false;
    float _farClip = 3000;

private:
    void OnCreate() override;

    static inline LayerMask s_DefaultLayer;
};

/// Glides its object to where a target stood when it was named.
class CgCameraController final : public Component {
public:
    static void Describe(TypeBuilder<CgCameraController>& type);

    void SetTarget(const Transform& target);
    /// An active object by its path; an unknown one is ignored.
    void SetTargetByPath(std::string_view path);
    bool IsNeedMove() const;

    /// Shares of the remaining way a second.
    float _moveSpeed = 3;
    float _rotateSpeed = 3;

private:
    void Update() override;

    Vector3 m_TargetPosition;
    Quaternion m_TargetRotation;
    bool m_Gliding = false;
};

/// What a cut-scene's event runs: "TriggerScript" with an id of 1 or more, or else a chunk of Lua.
struct ScriptCue {
    void Run() const;

    int scriptID = 0;
    std::string script;
};

class TriggerLuaScriptActor final : public CutsceneActorEvent, public ScriptCue {
public:
    static void Describe(TypeBuilder<TriggerLuaScriptActor>& type);
    void Trigger(SceneObject&) override { Run(); }
};

class TriggerLuaScriptGlobal final : public CutsceneGlobalEvent, public ScriptCue {
public:
    static void Describe(TypeBuilder<TriggerLuaScriptGlobal>& type);
    void Trigger() override { Run(); }
};

}  // namespace noxa
