/*
 * Swaps the materials of listed graphics for one shared effect material and restores them later.
 * Replacing records each graphic's own material together with the effect's type, and reverting
 * uses both to restore the graphics and to hand the effect material back to its shared source.
 */
#include "ui/features/ui_mat_collect.h"

#include "engine/gfx/shading/material.h"
#include "engine/gui/text/sdf_text.h"
#include "rendering/globals/shader_common_res.h"

namespace noxa {

void UIMatCollect::Describe(TypeBuilder<UIMatCollect>& type) {
    using U = UIMatCollect;
    type.Field("graphicList", &U::graphicList, Stored | Scripted)
        .Field("sdfTextList", &U::sdfTextList, Stored | Scripted)
        .Field("GraphicMaterial", &U::GraphicMaterial, Scripted)
        .Field("SdfTextMaterials", &U::SdfTextMaterials, Scripted)
        .Field("Materials", &U::Materials, Scripted | ReadOnly)
        .Method("ReplaceImgMatByType", &U::ReplaceImgMatByType, Scripted)
        .Method("RevertImgMat", &U::RevertImgMat, Scripted)
        .Method(
            "ReplaceSdfTextMat", [](U&) { return false; }, Scripted)
        .Method(
            "RevertSdfTextMat", [](U&) {}, Scripted)
        .Method(
            "DoCollect", [](U&) {}, Scripted);
}

bool UIMatCollect::ReplaceImgMatByType(std::string_view, int matType) {
    // Reverting first keeps the records true: otherwise the previous effect material would be
    // recorded as a graphic's own.
    RevertImgMat();
    ShaderCommonRes* shared = ShaderCommonRes::Instance();
    GraphicMaterial = shared ? shared->GetImageEffectMatByType(matType) : nullptr;
    if (!GraphicMaterial || graphicList.empty()) return false;
    m_CurMaterialType = matType;
    for (const auto& graphic : graphicList) {
        if (!graphic) continue;
        // The first record wins. If a graphic is listed twice, its second turn finds the effect
        // material already set, and that must not replace the original.
        m_GraphicMatRecords.try_emplace(graphic, graphic->GetMaterial());
        graphic->SetMaterial(GraphicMaterial);
    }
    return true;
}

void UIMatCollect::RevertImgMat() {
    if (m_GraphicMatRecords.empty()) return;
    // The records are emptied before the loop, so a further call finds nothing left to revert.
    for (const auto& [graphic, material] : std::exchange(m_GraphicMatRecords, {})) {
        if (graphic) graphic->SetMaterial(material);
    }
    ShaderCommonRes* shared = ShaderCommonRes::Instance();
    // The material goes back only after the graphics have let go of it, with the type it was
    // fetched for.
    if (shared && GraphicMaterial) shared->RecoverEffectMat(GraphicMaterial, m_CurMaterialType);
    GraphicMaterial = nullptr;
    m_CurMaterialType = -1;
}

}  // namespace noxa
