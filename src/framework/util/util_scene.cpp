#include "engine/anim/animator.h"
#include "engine/core/text.h"
#include "engine/gfx/resources/picture.h"
#include "engine/gui/layout/grid_layout_group.h"
#include "engine/gui/text/font.h"
#include "engine/gui/text/text.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "framework/seams/upper_types.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

/// Scripts pass nil where the hit goes, and get it as the second result.
std::tuple<bool, RaycastHit> Raycast(Vector3 origin, Vector3 direction, const Value& /*hit*/, float maxDistance,
                                     LayerMask layerMask) {
    const auto hit = Physics::Raycast(Ray(origin, direction), maxDistance, layerMask);
    return {hit.has_value(), hit.value_or(RaycastHit())};
}

}  // namespace

void Util::DescribeScene(TypeBuilder<Util>& type) {
    using Path = std::string_view;
    type.Static("Child", &Child, Scripted)
        .Static(
            "Child", [](Transform& from, Path path) { return Child(from.Owner(), path); }, Scripted)
        .Static("Peer", &Peer, Scripted)
        .Static(
            "Peer", [](Transform& from, Path path) { return Peer(from.Owner(), path); }, Scripted)
        .Static("ClearChild", &ClearChild, Scripted)
        .Static("FindChildRecursive", &FindChildRecursive, Scripted)
        .Static("GetTransPath", &GetTransPath, Scripted)
        .Static(
            "SetUIObjectActive",
            [](Ref<SceneObject> object, bool active) {
                if (object) object->SetActive(active);
            },
            Scripted)
        .Static("GetUIObjectActive", &GetUIObjectActive, Scripted)
        .StaticField("_hidePosY", &_hidePosY, Scripted)
        .Static(
            "SetGridLayoutGroup", [](GridLayoutGroup& grid, Vector2 cell) { grid.SetCellSize(cell); }, Scripted)
        .Static("SetAllLayer", &SetAllLayer, Scripted)
        .Static("SetAllLayerByType", &SetAllLayerByType, Scripted)
        .Static(
            "SetSpeed", [](Animator& animator, float speed) { animator.speed = speed; }, Scripted)
        .Static("CalculateTextSize", &CalculateTextSize, Scripted)
        .Static(
            "SimulateGravity", [](SceneObject& object, float lifeTime) { SimulateGravity(object, lifeTime); }, Scripted)
        .Static(
            "SimulateGravity",
            [](SceneObject& object, float lifeTime, float a, float b, float c) {
                SimulateGravity(object, lifeTime, Vector3(a, b, c));
            },
            Scripted)
        .Static("StopSimulateGravity", &StopSimulateGravity, Scripted)
        .Static("IsOnSpecialNavMeshLayer", &IsOnSpecialNavMeshLayer, Scripted)
        .Static("Raycast", &Raycast, Scripted)
        .Static("GetInputKey", &Input::GetKey, Scripted)
        .Static("GetTouchPosition", &GetTouchPosition, Scripted);
}

SceneObject* Util::Child(const SceneObject& object, std::string_view subnode) {
    const Transform* found = object.GetTransform().Find(subnode);
    return found ? &found->Owner() : nullptr;
}

SceneObject* Util::Peer(const SceneObject& object, std::string_view subnode) {
    const Transform* parent = object.GetTransform().Parent();
    return parent ? Child(parent->Owner(), subnode) : nullptr;
}

void Util::ClearChild(const Ref<Transform>& transform) {
    if (!transform) return;
    for (int index = transform->ChildCount() - 1; index >= 0; --index) transform->Child(index).Owner().Destroy();
}

Transform* Util::FindChildRecursive(const Ref<Transform>& root, std::string_view name) {
    if (!root || root->Name() == name) return root.Get();
    for (Transform* child : root->Children()) {
        if (Transform* found = FindChildRecursive(child, name)) return found;
    }
    return nullptr;
}

std::string Util::GetTransPath(const Ref<Transform>& transform) {
    return transform ? transform->Owner().Path() : "trans is null!";
}

bool Util::GetUIObjectActive(const Ref<SceneObject>& object) {
    if (!object) {
        LogError("go is null");
        return false;
    }
    const int hiddenFrom = _hidePosY / 2;
    return object->ActiveSelf() && object->GetTransform().Position().y < static_cast<float>(hiddenFrom);
}

void Util::SetAllLayer(SceneObject& object, int layer) {
    object.SetLayerRecursively(layer);
}

void Util::SetAllLayerByType(const Ref<SceneObject>& object, int layer, std::string_view filterType) {
    if (!object) return;
    for (const Transform* node : object->GetComponentsInChildren<Transform>(Inactive::Include)) {
        if (node->Owner().GetComponent(filterType)) node->Owner().SetLayer(layer);
    }
}

Vector2 Util::CalculateTextSize(Text& text, std::string_view str, int max_x) {
    Font& font = text.GetFont();
    const int size = static_cast<int>(Clamp(text.FontSize(), 0.f, float{Picture::kMaxSize}));
    const auto limit = static_cast<float>(max_x);
    font.RequestCharacters(str, size, text.GetFontStyle());

    float width = 0;
    float height = 0;
    float lineHeight = 0;
    for (const char32_t character : text::Decode(str)) {
        const Glyph glyph = font.GetGlyph(character, size, text.GetFontStyle()).value_or(Glyph());
        if (height == 0) height = glyph.Bearing();
        lineHeight = std::max(lineHeight, text.LineSpacing() + text.FontSize() + glyph.Bearing());
        if (max_x != 0 && width + glyph.advance > limit) {
            height += std::exchange(lineHeight, 0);
            width = 0;
        }
        width += glyph.advance;
    }
    return {max_x != 0 ? limit : width, height + lineHeight};
}

void Util::SimulateGravity(SceneObject& object, float lifeTime, std::optional<Vector3> curve) {
    const Type& type = TypeRegistry::Get().Require(UpperTypes::kGravity);
    Component* motion = object.GetComponent(type);
    if (!motion) motion = &object.AddComponent(type);
    motion->SetEnabled(true);
    if (curve) {
        UpperTypes::MemberOf(type, "SetABC").Call(ToValue(motion), std::array<Value, 3>{curve->x, curve->y, curve->z});
    }
    UpperTypes::MemberOf(type, "DoStart").Call(ToValue(motion), std::array<Value, 1>{lifeTime});
}

void Util::StopSimulateGravity(SceneObject& object) {
    if (Component* motion = object.GetComponent(UpperTypes::kGravity)) motion->SetEnabled(false);
}

bool Util::IsOnSpecialNavMeshLayer(const Ref<NavMeshAgent>& agent, int areaMask, float maxDistance, int layerMask,
                                   bool needReachable) {
    if (!agent) return false;
    const NavMeshAgent::PathSample sample = agent->SamplePathPosition(areaMask, maxDistance);
    return (sample.hit.mask & layerMask) != 0 && sample.pathEnds == needReachable;
}

Vector3 Util::GetTouchPosition() {
    return {Input::Touches().empty() ? Input::MousePosition() : Input::Touches().back().position, 0};
}

}  // namespace noxa
