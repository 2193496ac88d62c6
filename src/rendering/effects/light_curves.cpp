/*
 * Samples three curves by the time since enabling and writes the scaled results to x, y and z of
 * the parameters of up to two point lightings, keeping w. OnCreate finds the lightings, OnEnable
 * restarts the clock, and Update evaluates, holds or loops by calling OnEnable again.
 */
#include "rendering/effects/light_curves.h"

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "rendering/lights/point_lights.h"

namespace noxa {

void NoxaLightCurves::Describe(TypeBuilder<NoxaLightCurves>& type) {
    using C = NoxaLightCurves;
    type.Field("IntensityCurve", &C::IntensityCurve, Stored)
.Field("IntensityScale", &C::IntensityScale, Stored)
.Field("RangeCurve", &C::RangeCurve, Stored)
.Field("RangeScale", &C::RangeScale, Stored)
.Field("SceneBlackCurve", &C::SceneBlackCurve, Stored)
.Field("SceneBlackScale", &C::SceneBlackScale, Stored)
.Field("TimeScale", &C::TimeScale, Stored)
.Field("TimeDuration", &C::TimeDuration, Stored)
.Field("TimeRate", &C::TimeRate, Stored)
.Field("IsLoop", &C::IsLoop, Stored);
}

void NoxaLightCurves::OnCreate() {
    m_LightSource = Owner().GetComponent<NoxaPointLighting>();
    m_LightSourceScene = Owner().GetComponent<NoxaScenePointLighting>();
    // The first values are the curves at 0 without their scales; these come in with the first
    // Update.
    Apply(0, Vector3(1));
}

void NoxaLightCurves::OnEnable() {
    m_StartTime = Time::Now();
    m_CanUpdate = true;
}

void NoxaLightCurves::Update() {
    const float elapsed = Time::Now() - m_StartTime;
    if (m_CanUpdate) Apply(elapsed / TimeScale, {RangeScale, IntensityScale, SceneBlackScale});
    // The longer limit is tested first, as passing it also passes the shorter one. With
    // TimeDuration 2, TimeRate 1 and TimeScale 0.5, the values freeze at 1 second and a loop
    // restarts at 1.5.
    if (elapsed >= (TimeDuration + TimeRate) * TimeScale) {
        if (IsLoop) OnEnable();
    } else if (elapsed >= TimeDuration * TimeScale) {
        m_CanUpdate = false;
    }
}

void NoxaLightCurves::Apply(float time, Vector3 scales) const {
    const Vector3 values(RangeCurve.Evaluate(time), IntensityCurve.Evaluate(time), SceneBlackCurve.Evaluate(time));
    for (NoxaPointLighting* light : {m_LightSource.Get(), m_LightSourceScene.Get()}) {
        if (light) light->_lightParams = {values * scales, light->_lightParams.w};
    }
}

}  // namespace noxa
