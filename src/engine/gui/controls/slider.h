#pragma once

#include "engine/gui/controls/selectable.h"
#include "engine/reflect/event.h"

namespace noxa {

/// A number between two limits, shown by a fill and a handle and set by pressing or dragging.
class Slider : public Selectable, public PotentialDragHandler, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void Describe(TypeBuilder<Slider>& type);

    float GetValue() const { return m_Value; }
    /// Clamps and, for whole numbers, rounds. The event fires if that changes the value.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const { return InverseLerp(m_Min, m_Max, m_Value); }
    void SetNormalizedValue(float share) { SetValue(Lerp(m_Min, m_Max, share)); }

    float MinValue() const { return m_Min; }
    float MaxValue() const { return m_Max; }
    bool WholeNumbers() const { return m_WholeNumbers; }
    Direction GetDirection() const { return m_Direction; }
    void SetMinValue(float value) { Reconfigure(m_Min, value); }
    void SetMaxValue(float value) { Reconfigure(m_Max, value); }
    void SetWholeNumbers(bool whole) { Reconfigure(m_WholeNumbers, whole); }
    void SetDirection(Direction direction) { Reconfigure(m_Direction, direction); }

    /// Each is anchored within its parent by the value; a fill with a filled image gets a fill amount instead.
    RectTransform* FillRect() const { return m_Fill.Get(); }
    RectTransform* HandleRect() const { return m_Handle.Get(); }
    void SetFillRect(Ref<RectTransform> fill) { Reconfigure(m_Fill, fill); }
    void SetHandleRect(Ref<RectTransform> handle) { Reconfigure(m_Handle, handle); }

    void OnPointerDown(PointerEventData& event) override;
    void OnPotentialDrag(PointerEventData& event) override { event.useDragThreshold = false; }
    void OnDrag(PointerEventData& event) override;

    Event<float> onValueChanged;

protected:
    void OnEnable() override;

private:
    template <class T>
    void Reconfigure(T& field, std::type_identity_t<T> value) {
        if (!Assign(field, std::move(value))) return;
        SetValue(m_Value);
        Show();
    }
    void Set(float value, bool notify);
    void Show();
    int AxisIndex() const { return m_Direction >= Direction::BottomToTop ? 1 : 0; }
    bool IsReversed() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }

    float m_Value = 0;
    float m_Min = 0;
    float m_Max = 1;
    bool m_WholeNumbers = false;
    Direction m_Direction = Direction::LeftToRight;
    Ref<RectTransform> m_Fill;
    Ref<RectTransform> m_Handle;
    Vector2 m_GripOffset;  // Where the handle was taken hold of.
};
void Describe(TypeBuilder<Slider::Direction>& type);

}  // namespace noxa
