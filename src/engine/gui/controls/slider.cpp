/*
 * Turns a press or drag along a track into a value between two limits, and shows it by the anchors
 * of a handle and a fill. OnPointerDown notes where the handle was gripped, OnDrag maps the
 * pointer to a share of the track, and Set stores the resulting value before Show lays out the
 * rects and the event fires. On a template the value is only stored.
 */
#include "engine/gui/controls/slider.h"

#include "engine/gui/graphics/image.h"
#include "engine/gui/rect_mapping.h"

namespace noxa {

// AxisIndex takes BottomToTop and whatever follows it as vertical, so the order of the constants
// in the enum matters.
void Describe(TypeBuilder<Slider::Direction>& type) {
    using enum Slider::Direction;
    type.Name("SliderDirection")
        .Constant("LeftToRight", LeftToRight)
        .Constant("RightToLeft", RightToLeft)
        .Constant("BottomToTop", BottomToTop)
        .Constant("TopToBottom", TopToBottom);
}

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Property("minValue", &Slider::MinValue, &Slider::SetMinValue, Stored | Scripted)
        .Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue, Stored | Scripted)
        .Property("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers, Stored | Scripted)
        .Property("value", &Slider::GetValue, &Slider::SetValue, Stored | Scripted)
        .Property("normalizedValue", &Slider::NormalizedValue, &Slider::SetNormalizedValue, Scripted)
        .Property("direction", &Slider::GetDirection, &Slider::SetDirection, Stored | Scripted)
        .Property("fillRect", &Slider::FillRect, &Slider::SetFillRect, Stored | Scripted)
        .Property("handleRect", &Slider::HandleRect, &Slider::SetHandleRect, Stored | Scripted)
        .Field("onValueChanged", &Slider::onValueChanged, Stored | Scripted)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify, Scripted);
}

void Slider::OnPointerDown(PointerEventData& event) {
    if (!Accepts(event)) return;
    Selectable::OnPointerDown(event);
    m_GripOffset = {};
    // A press on the handle keeps its offset, so the handle does not jump; one beside it brings
    // the handle to the pointer at once through OnDrag.
    if (m_Handle && RectMapping::ContainsScreenPoint(*m_Handle, event.position, event.PressEventCamera())) {
        m_GripOffset =
            RectMapping::ScreenPointToLocal(*m_Handle, event.position, event.PressEventCamera()).value_or(Vector2());
    } else {
        OnDrag(event);
    }
}

void Slider::OnDrag(PointerEventData& event) {
    const RectTransform* moved = m_Handle ? m_Handle.Get() : m_Fill.Get();
    const RectTransform* track = moved ? RectTransform::Of(moved->Parent()) : nullptr;
    if (!track || !Accepts(event)) return;
    const auto point = RectMapping::ScreenPointToLocal(*track, event.position, event.PressEventCamera());
    if (!point) return;
    const int axis = AxisIndex();
    // On a track from -100 to 100, a pointer at 50 with a grip of 10 gives (40 + 100) / 200 = 0.7;
    // a reversed slider takes 0.3.
    const float share =
        InverseLerp(track->GetRect().Min()[axis], track->GetRect().Max()[axis], (*point - m_GripOffset)[axis]);
    SetNormalizedValue(IsReversed() ? 1 - share : share);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The value may have been stored unclamped. Set shows nothing if clamping leaves it as it was,
    // hence the separate Show.
    SetValueWithoutNotify(m_Value);
    Show();
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return;
    // Content may give the value before the limits.
    if (Owner().IsTemplate()) {
        m_Value = value;
        return;
    }
    value = Clamp(value, m_Min, m_Max);
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    if (!Assign(m_Value, m_WholeNumbers ? std::nearbyint(value) : value)) return;
    Show();
    if (notify) onValueChanged.Fire(m_Value);
}

void Slider::Show() {
    if (Owner().IsTemplate()) return;
    const auto span = [axis = AxisIndex()](RectTransform& rect, float from, float to) {
        Vector2 min(0), max(1);
        min[axis] = from;
        max[axis] = to;
        rect.SetAnchors(min, max);
    };
    const float place = IsReversed() ? 1 - NormalizedValue() : NormalizedValue();
    if (m_Handle) span(*m_Handle, place, place);
    if (!m_Fill) return;
    if (auto* image = m_Fill->Owner().GetComponent<Image>(); image && image->GetImageType() == ImageType::Filled) {
        image->SetFillAmount(NormalizedValue());
    } else {
        // For a share of 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
        span(*m_Fill, IsReversed() ? place : 0, IsReversed() ? 1 : place);
    }
}

}  // namespace noxa
