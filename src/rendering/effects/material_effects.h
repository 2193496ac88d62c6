#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/shading/material.h"
#include "engine/math/curve.h"
#include "engine/scene/component.h"

// Components that change the materials of their object's renderer. Without one they do nothing.
namespace noxa {

/// Sets one colour of the renderer's own material as it starts.
class NoxaMaterialColorModify final : public Component {
public:
    static void Describe(TypeBuilder<NoxaMaterialColorModify>& type);

    Color _color = Color::white;
    std::string _colorName = "_Color";

private:
    void Start() override;
};

/// Moves the main texture of the renderer's own material along curves, which repeat every second.
class NoxaUVCurve final : public Component {
public:
    static void Describe(TypeBuilder<NoxaUVCurve>& type);

    bool _useUCurve = true;
    AnimationCurve _uCurve;
    bool _useVCurve = true;
    AnimationCurve _vCurve;

private:
    void Start() override;
    void Update() override;

    Ref<Material> m_Mat;
    float m_Time = 0;
};

/// Scrolls the main texture of the renderer's own material.
class NoxaUVScroll final : public Component {
public:
    static void Describe(TypeBuilder<NoxaUVScroll>& type);

    Vector2 _uvSpeed{1};

private:
    void Start() override;
    void Update() override;

    Ref<Material> m_Mat;
};

/// Shows the offset that an animation writes here on the shared material, and so on every renderer that uses it.
class ParticleUVScroll final : public Component {
public:
    static void Describe(TypeBuilder<ParticleUVScroll>& type);

    Vector2 _uvOffset;

private:
    void OnCreate() override;
    void LateUpdate() override;

    Ref<Material> m_Mat;
};

/// Lets scripts lengthen the renderer's list of materials, and put effect materials into it.
class MeshEffect final : public Component {
public:
    static void Describe(TypeBuilder<MeshEffect>& type);

    /// Only ever grows. The last slot is left empty, even if that drops a material.
    void Resize(int maxCount);
    /// Does nothing for a slot that `Resize` has not made.
    void InitByMat(Ref<Material> mat, int slot);

    // The first two are only kept, for scripts.
    Ref<Material> _mat;
    int _slot = 0;
    int _maxMatCount = 0;

private:
    std::vector<Ref<Material>> m_CurMatArr;
};

/// A list of effect materials by name, which survives scene loads.
class MaterialEffectRes final : public Component {
public:
    using Index = OrderedMap<std::string, Ref<Material>>;

    static void Describe(TypeBuilder<MaterialEffectRes>& type);

    /// Made on first use; of two materials with one name it has the first.
    Index& MaterialsDic();
    /// Null if there is none.
    Material* GetMateral(std::string_view name);
    Material* GetSpriteByIndex(int index) const;

    std::vector<Ref<Material>> materials;

private:
    void OnCreate() override;

    std::optional<Index> m_MaterialsDic;
};

}  // namespace noxa
