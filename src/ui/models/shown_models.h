#pragma once

#include <functional>
#include <span>
#include <string>

#include "engine/gfx/shading/property_block.h"
#include "engine/scene/scene_object.h"

// What the components that show models in the interface have in common.
namespace noxa {

class Canvas;
class Renderer;

/// Moves a model to a layer, and keeps it posed although the world's cameras do not see it.
void PrepareForInterface(SceneObject& model, std::string_view layer);

void PlaceLocally(Transform& transform, Vector3 position, Vector3 angles, Vector3 scale);

std::vector<Ref<Renderer>> AllRenderersOf(const SceneObject& model);

/// Changes some values of the property block of each renderer that has a material, and keeps the others.
void EditBlocks(std::span<const Ref<Renderer>> renderers, const std::function<void(PropertyBlock&)>& edit);

/// Switches a model's shaders between the lighting of the interface and that of the world.
void SetInterfaceMode(std::span<const Ref<Renderer>> renderers, bool toInterface, bool clips);

/// Gives an object a probe with the cube map that models reflect.
void AddModelProbe(SceneObject& object);

/// A mask's rectangle as shaders take it: least x and y, then greatest, in world units.
Vector4 ClipAreaOf(Rect maskRect, const Canvas& rootCanvas);

/// The object whose children are the interface's layers, or null.
Transform* InterfaceRoot();

/// A component's latest request for an instance of a template. One that an older request brings is destroyed.
class InstanceRequest {
public:
    struct Handlers {
        /// Gets the instance, activated, if the request is still the latest and its owner alive.
        std::function<void(SceneObject&)> show;
        /// Runs last for every request, with the instance unless that is missing or was outdated.
        std::function<void(SceneObject* instance, bool latest)> finish;
        /// Whether an instance whose owner is gone is left to `finish`, rather than destroyed.
        bool outlivesOwner = false;
    };

    /// `owner` is the component that this is a member of. Answers false if there is no asset front.
    bool Send(const Component& owner, const std::string& bundle, const std::string& asset, Handlers handlers);
    void Cancel() { ++m_Latest; }

private:
    int m_Latest = 0;
};

}  // namespace noxa
