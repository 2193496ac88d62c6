/*
 * Builds matrices that flatten geometry onto a horizontal plane, and hands them to shaders in two
 * ways. `SetShadowInfo` multiplies three matrices and sets the result globally;
 * `UpdatePlaneShadowPosY` writes the same product in closed form into its own list of materials,
 * and skips those that still hold it. Both start from `WriteSlant`, which fills only some entries,
 * so `Start` has to prepare the rest.
 */
#include "rendering/shadows/planar_shadows.h"

namespace noxa {
namespace {

const PropertyId kShadowColor("_ShadowColor"), kShadowMatrix("_shadowMatrix");

}  // namespace

void PlanarShadow::Describe(TypeBuilder<PlanarShadow>& type) {
    type.Field("shadowColor", &PlanarShadow::shadowColor, Stored | Scripted)
        .Field("ratio", &PlanarShadow::ratio, Stored | Scripted)
        .Field("xDir", &PlanarShadow::xDir, Stored | Scripted)
        .Field("zDir", &PlanarShadow::zDir, Stored | Scripted)
        .Field("yPos", &PlanarShadow::yPos, Stored | Scripted)
        .Field("_shadowMatrix", &PlanarShadow::_shadowMatrix, Scripted)
        .Field("_translateMatrixInvers", &PlanarShadow::_translateMatrixInvers, Scripted)
        .Field("_translateMatrix", &PlanarShadow::_translateMatrix, Scripted);
}

// Builds the complete translations. `WriteSlant` later replaces only their heights, so without
// this call the product in `SetShadowInfo` would lack their diagonals.
void PlanarShadow::ResetTranslations() {
    _translateMatrix = Trs(kUp * yPos, {}, Vector3(1));
    _translateMatrixInvers = Trs(kUp * -yPos, {}, Vector3(1));
}

// The first index is the column. With `ratio` 0.6 and `zDir` 0.8, a point 3 above the plane moves
// by 0.8 * 3 / 0.6 = 4 along z.
void PlanarShadow::WriteSlant() {
    _shadowMatrix[0].x = _shadowMatrix[2].z = _shadowMatrix[3].w = ratio;
    _shadowMatrix[1].x = xDir;
    _shadowMatrix[1].z = zDir;
    _translateMatrix[3].y = yPos;
    _translateMatrixInvers[3].y = -yPos;
}

void SetShadowInfo::Describe(TypeBuilder<SetShadowInfo>& type) {
    type.Method("Start", &SetShadowInfo::Start, Scripted)
        .Method("PassDataToShader", &SetShadowInfo::PassDataToShader, Scripted);
}

void SetShadowInfo::PassDataToShader() {
    WriteSlant();
    Shader::Globals().SetColor(kShadowColor, shadowColor);
    Shader::Globals().SetMatrix(kShadowMatrix, _translateMatrix * _shadowMatrix * _translateMatrixInvers);
}

void UpdatePlaneShadowPosY::Describe(TypeBuilder<UpdatePlaneShadowPosY>& type) {
    using Self = UpdatePlaneShadowPosY;
    type.Field("_rootTrans", &Self::_rootTrans, Stored | Scripted)
        .Field("_matList", &Self::_matList, Stored | Scripted)
        .Field("_debug", &Self::_debug, Scripted)
        .Method("Start", &Self::Start, Scripted)
        .Method("PassDataToShader", &Self::PassDataToShader, Scripted)
        .Method("ClearMatList", &Self::ClearMatList, Scripted)
        .Method("SetMaterialPassEnable", &Self::SetMaterialPassEnable, Scripted);
}

void UpdatePlaneShadowPosY::Start() {
    _shadowMatrix = Matrix4(0);
    ResetTranslations();
}

void UpdatePlaneShadowPosY::Update() {
    if (!_rootTrans || _matList.empty()) return;
    yPos = _rootTrans->Position().y;
    // A figure that stands still has the matrix of the last frame, and its materials still hold it: looking for the
    // value in each material, only to find it equal, is most of what this would cost in a crowd.
    WriteSlant();
    // The last column of translation * slant * inverse translation, worked out by hand. With
    // `yPos` 2, `ratio` 0.6 and `xDir` 0.2, a point at height 5 lands at 1.2 / 0.6 = 2, moved by
    // 0.2 * (5 - 2) / 0.6 = 1 along x.
    _shadowMatrix[3] = {-xDir * yPos, ratio * yPos, -zDir * yPos, ratio};
    // `exchange` stores the new matrix and returns the previous one for the comparison.
    const bool sameMatrix = std::exchange(m_WrittenMatrix, _shadowMatrix) == _shadowMatrix;
    // New places start with a null material, so their first material is written even if the matrix
    // has not changed.
    m_Written.resize(_matList.size());
    for (size_t i = 0; i < _matList.size(); ++i) {
        Material* material = _matList[i].Get();
        Written& written = m_Written[i];
        if (!material) {
            written = {};
            continue;
        }
        if (sameMatrix && written.material == material && written.revision == material->Values().Revision()) continue;
        material->SetMatrix(kShadowMatrix, _shadowMatrix);
        // The revision is read after the write, so that this write is not taken for someone else's
        // in the next frame.
        written = {material, material->Values().Revision()};
    }
}

// Uses the `yPos` stored last, without asking `_rootTrans`.
void UpdatePlaneShadowPosY::PassDataToShader(Ref<Material> mat) {
    if (!mat) return;
    WriteSlant();
    _shadowMatrix[3] = {-xDir * yPos, ratio * yPos, -zDir * yPos, ratio};
    mat->SetMatrix(kShadowMatrix, _shadowMatrix);
}

void UpdatePlaneShadowPosY::SetMaterialPassEnable(std::string_view shaderPassName, bool enable) {
    for (const Ref<Material>& material : _matList) {
        if (material) material->SetPassEnabled(shaderPassName, enable);
    }
}

}  // namespace noxa
