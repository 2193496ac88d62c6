/*
 * Picks a level of detail for a camera and marks the renderers that the levels list. `Claim`
 * writes the group and a bit for each level into the renderers themselves, so a walk over
 * renderers can tell from one of them which levels it belongs to. `ChoiceFor` changes nothing: it
 * compares the group's share of the view's height with the levels in order, and then works out how
 * far the crossfade has come.
 */
#include "engine/gfx/renderers/lod_group.h"

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/pipeline/quality.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void LodLevel::Describe(TypeBuilder<LodLevel>& type) {
    type.Field("transitionHeight", &LodLevel::transitionHeight, Stored | Scripted)
        .Field("fadeWidth", &LodLevel::fadeWidth, Stored | Scripted)
        .Field("renderers", &LodLevel::renderers, Stored | Scripted);
}

void LodGroup::Describe(TypeBuilder<LodGroup>& type) {
    type.Property("levels", &LodGroup::Levels, &LodGroup::SetLevels, Stored | Scripted)
        .Field("localReferencePoint", &LodGroup::localReferencePoint, Stored | Scripted)
        .Field("size", &LodGroup::size, Stored | Scripted);
}

void LodGroup::SetLevels(std::vector<LodLevel> levels) {
    if (levels.size() > 32) throw Error("A group has at most 32 levels of detail");
    // The old list must be released while it is still in `m_Levels`, or renderers missing from the
    // new one would go on pointing to this group.
    Claim(false);
    m_Levels = std::move(levels);
    Claim(IsActiveAndEnabled());
}

void LodGroup::Claim(bool claimed) {
    for (size_t level = 0; level < m_Levels.size(); ++level) {
        for (const Ref<Renderer>& renderer : m_Levels[level].renderers) {
            if (!renderer) continue;
            if (claimed) {
                // Releasing leaves the bits behind, so they are reset when a renderer comes from
                // no group or another one. Within one pass they add up: a renderer in levels 0 and
                // 2 ends with binary 101.
                if (renderer->m_LodGroup != this) renderer->m_LodLevels = 0;
                renderer->m_LodGroup = this;
                renderer->m_LodLevels |= 1u << level;
            } else if (renderer->m_LodGroup == this) {
                renderer->m_LodGroup = nullptr;
            }
        }
    }
}

bool LodGroup::CanCrossfade(int level) const {
    const auto canFade = [](const Ref<Renderer>& renderer) {
        return !renderer || std::ranges::all_of(renderer->SharedMaterials(), [](const Ref<Material>& material) {
            Shader* shader = material ? material->GetShader() : nullptr;
            return !material || (shader && shader->Effective().VariantOf(shader_ids::kLodFadeKeyword) != 0);
        });
    };
    // The last level has no next one, so it is checked alone.
    const auto levels = std::span(m_Levels).subspan(level, std::min<size_t>(2, m_Levels.size() - level));
    return std::ranges::all_of(levels,
                               [&](const LodLevel& each) { return std::ranges::all_of(each.renderers, canFade); });
}

LodGroup::Choice LodGroup::ChoiceFor(const Camera& camera) const {
    const Vector3 scale = glm::abs(GetTransform().LossyScale());
    const float distance =
        glm::distance(GetTransform().TransformPoint(localReferencePoint), camera.GetTransform().Position());
    // An orthographic size is half the view's height, hence the 2 for both kinds of camera.
    const float viewHeight =
        2 * (camera.orthographic ? camera.orthographicSize : distance * std::tan(camera.fieldOfView * kDegToRad / 2));
    const float height = size * std::max({scale.x, scale.y, scale.z}) * Quality::LodBias();
    const float share = height / viewHeight;
    const auto fits = [&](const LodLevel& level) { return share >= level.transitionHeight; };
    const auto level = static_cast<int>(std::ranges::find_if(m_Levels, fits) - m_Levels.begin());
    if (level == std::ssize(m_Levels)) return {level};

    const LodLevel& chosen = m_Levels[level];
    const float top = level == 0 ? 1 : m_Levels[level - 1].transitionHeight;
    // With heights of 0.6 and 0.3 and a fade width of 0.5, level 1 fades over 0.5 * (0.6 - 0.3) =
    // 0.15. A share of 0.36 then shows (0.36 - 0.3) / 0.15 = 0.4 of it.
    const float band = chosen.fadeWidth * (top - chosen.transitionHeight);
    if (!(band > 0) || !CanCrossfade(level)) return {level};
    const float shown = (share - chosen.transitionHeight) / band;
    // Stays just above 0 at the very end of the band, where the level is still the chosen one.
    return {level, shown < 1 ? std::max(shown, 1e-6f) : 1};
}

}  // namespace noxa
