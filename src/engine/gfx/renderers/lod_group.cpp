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
    Claim(false);
    m_Levels = std::move(levels);
    Claim(IsActiveAndEnabled());
}

void LodGroup::Claim(bool claimed) {
    for (size_t level = 0; level < m_Levels.size(); ++level) {
        for (const Ref<Renderer>& renderer : m_Levels[level].renderers) {
            if (!renderer) continue;
            if (claimed) {
                if (renderer->m_LodGroup != this) renderer->m_LodLevels = 0;
                renderer->m_LodGroup = this;
                renderer->m_LodLevels |= 1u << level;
            } else if (renderer->m_LodGroup == this) {
                renderer->m_LodGroup = nullptr;
            }
        }
    }
}

int LodGroup::LevelFor(const Camera& camera) const {
    const Vector3 scale = glm::abs(GetTransform().LossyScale());
    const float distance =
        glm::distance(GetTransform().TransformPoint(localReferencePoint), camera.GetTransform().Position());
    const float viewHeight =
        2 * (camera.orthographic ? camera.orthographicSize : distance * std::tan(camera.fieldOfView * kDegToRad / 2));
    const float height = size * std::max({scale.x, scale.y, scale.z}) * Quality::LodBias();
    const auto fits = [&](const LodLevel& level) { return height >= level.transitionHeight * viewHeight; };
    return static_cast<int>(std::ranges::find_if(m_Levels, fits) - m_Levels.begin());
}

}  // namespace noxa
