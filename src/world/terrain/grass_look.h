#pragma once

#include <span>

#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/shading/material.h"
#include "engine/scene/scene_object.h"

namespace noxa {

class Camera;

/// Makes "Builtin/Grass" known, also under the older scenes' name.
void RegisterGrassShader();

/// What both generations of grass share: how it waves, and how its meshes are culled and drawn.
class GrassLook {
public:
    /// Once a frame.
    void UpdateTime();

    Ref<Material> m_defaultMaterial;  ///< Empty: the built-in grass shader.
    float m_DetailObjectDistance = 0;
    float m_WavingGrassStrength = 0;  ///< The rate of the waving clock.
    float m_WavingGrassSpeed = 0;
    float m_WavingGrassAmount = 0;
    Color m_WavingGrassTint = Color::clear;
    bool castShadows = false;
    bool receiveShadows = false;
    bool useLightProbes = false;

protected:
    template <class T>
    static void DescribeLook(TypeBuilder<T>& type) {
        using Self = GrassLook;
        type
        .Field("m_defaultMaterial", &Self::m_defaultMaterial, Stored)
        .Field("m_DetailObjectDistance", &Self::m_DetailObjectDistance, Stored)
        .Field("m_WavingGrassStrength", &Self::m_WavingGrassStrength, Stored)
        .Field("m_WavingGrassSpeed", &Self::m_WavingGrassSpeed, Stored)
        .Field("m_WavingGrassAmount", &Self::m_WavingGrassAmount, Stored)
        .Field("m_WavingGrassTint", &Self::m_WavingGrassTint, Stored)
        .Field("castShadows", &Self::castShadows, Stored)
        .Field("receiveShadows", &Self::receiveShadows, Stored)
        .Field("useLightProbes", &Self::useLightProbes, Stored);
    }

    /// Runs a check of the stored data. The first fault is logged; the answer is whether there was none.
    bool PassesCheck(const Component& terrain, const std::function<void()>& check);
    /// Replaces `m_Material` with a new one on "Builtin/Grass".
    void MakeMaterial();
    void PlaceAt(const Transform& terrain);
    /// Adds the camera's values to `block`, and draws the meshes that are near enough and in view with what it holds
    /// then. The shader fades the grass out at the square of the draw distance times `fadeScale`.
    void Draw(std::span<const Ref<Mesh>> meshes, PropertyBlock& block, const Camera& camera, const SceneObject& terrain, float fadeScale) const;
    /// Destroys them, and empties the list.
    static void Release(std::vector<Ref<Mesh>>& meshes);

    Ref<Material> m_Material;

private:
    Matrix4 m_Matrix;
    float m_LastTime = 0;
    bool m_ReportedFault = false;
};

}  // namespace noxa
