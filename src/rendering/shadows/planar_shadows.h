#pragma once

#include "engine/gfx/shading/material.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// A matrix, "_shadowMatrix", that flattens points onto the plane at `yPos`, slanted along the light. After the
/// division by w, a point has moved by `xDir / ratio` and `zDir / ratio` for each unit of its height.
class PlanarShadow : public Component {
public:
    static void Describe(TypeBuilder<PlanarShadow>& type);

    Color shadowColor{0.15f, 0.15f, 0.15f};
    float ratio = 0.6f;
    float xDir;
    float zDir = 0.8f;
    float yPos;
    /// The entries that the numbers above do not decide keep what they hold.
    Matrix4 _shadowMatrix{0};
    Matrix4 _translateMatrixInvers{0};  ///< From the plane to height 0,
    Matrix4 _translateMatrix{0};        ///< and back.

protected:
    PlanarShadow(float slantX, float height) : xDir(slantX), yPos(height) {}

    void ResetTranslations();
    /// Writes the slant for a plane at height 0, and the plane's height into the two translations.
    void WriteSlant();
};

/// Sets the planar shadow of the whole scene, as global values, in every frame.
class SetShadowInfo final : public PlanarShadow {
public:
    static void Describe(TypeBuilder<SetShadowInfo>& type);

    SetShadowInfo() : PlanarShadow(0, 1) {}

    void Start() override { ResetTranslations(); }
    void PassDataToShader();

private:
    void Update() override { PassDataToShader(); }
};

/// Gives an actor's materials a shadow plane of their own, at the height of its root. The colour stays the scene's.
class UpdatePlaneShadowPosY final : public PlanarShadow {
public:
    static void Describe(TypeBuilder<UpdatePlaneShadowPosY>& type);

    UpdatePlaneShadowPosY() : PlanarShadow(0.2f, -999) {}

    void Start() override;
    void PassDataToShader(Ref<Material> mat);
    void ClearMatList() { _matList.clear(); }
    void SetMaterialPassEnable(std::string_view shaderPassName, bool enable);

    Ref<Transform> _rootTrans;
    std::vector<Ref<Material>> _matList;
    Matrix4 _debug{0};  ///< Only kept, for scripts.

private:
    /// What the last frame wrote into a material, while nothing else has written into it since.
    struct Written {
        const Material* material;
        uint64_t revision;
    };

    void Update() override;

    std::vector<Written> m_Written;  // By the place in `_matList`.
    Matrix4 m_WrittenMatrix{0};
};

/// Marks an object as an actor's shadow.
class ActorShadow final : public Component {};

}  // namespace noxa
