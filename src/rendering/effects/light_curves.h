#pragma once

#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace noxa {

class NoxaPointLighting;

/// Drives the range, the intensity and the third parameter of its object's point lightings, from each enabling on.
///
/// After `TimeDuration` the values hold for `TimeRate`, and then a loop starts again. Without a pause and without a
/// loop it goes on evaluating, so the curves' own behaviour past their ends decides.
class NoxaLightCurves final : public Component {
public:
    static void Describe(TypeBuilder<NoxaLightCurves>& type);

    AnimationCurve IntensityCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float IntensityScale = 1;
    AnimationCurve RangeCurve = IntensityCurve;
    float RangeScale = 1;
    AnimationCurve SceneBlackCurve = IntensityCurve;
    float SceneBlackScale = 1;
    float TimeScale = 1;  ///< Game seconds for one unit of the curves' time.
    float TimeDuration = 1;
    float TimeRate = 0;
    bool IsLoop = false;

private:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
    void Apply(float time, Vector3 scales) const;

    bool m_CanUpdate = false;
    float m_StartTime = 0;
    Ref<NoxaPointLighting> m_LightSource;
    Ref<NoxaPointLighting> m_LightSourceScene;
};

}  // namespace noxa
