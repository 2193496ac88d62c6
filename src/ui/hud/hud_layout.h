#pragma once

#include "engine/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace noxa {

class SdfText;

/// Something that takes room in a `HudLayout`.
class HudLayoutElement : public Component {
public:
    static void Describe(TypeBuilder<HudLayoutElement>& type);

    /// Brings the elements below it up to date, the deepest first, and then itself.
    void UpdateLayoutDirty();
    void UpdateChildrenLayoutDirty();
    /// Brings `bounds` up to date.
    virtual void UpdateSelfLayoutDirty() {}

    Bounds bounds;

protected:
    /// Those of the active direct children, in order.
    void CollectChildren(std::vector<HudLayoutElement*>& children) const;
};

/// Arranges its children in a centred row, or in a column that grows upwards. It does so in the second late update
/// after it was last made dirty, when their meshes have been built.
class HudLayout final : public HudLayoutElement {
public:
    enum class LayoutType { Horizontal, Vertical };

    static void Describe(TypeBuilder<HudLayout>& type);

    bool Dirty() const { return m_Dirty; }
    float Space() const { return m_Space; }
    LayoutType GetLayoutType() const { return m_LayoutType; }
    void SetDirty(bool dirty);
    void SetSpace(float space);
    void SetLayoutType(LayoutType type);

    void UpdateSelfLayoutDirty() override;

private:
    void OnEnable() override { SetDirty(true); }
    void LateUpdate() override;

    bool m_Dirty = true;
    int m_DirtyFrames = 0;
    float m_Space = 0;
    LayoutType m_LayoutType = LayoutType::Horizontal;
};
void Describe(TypeBuilder<HudLayout::LayoutType>& type);

/// Lets a distance-field text in the world take part in a layout.
class HudSdfTextLayoutElement final : public HudLayoutElement {
public:
    static void Describe(TypeBuilder<HudSdfTextLayoutElement>& type);

    void UpdateSelfLayoutDirty() override;

    Ref<SdfText> sdfText;
};

}  // namespace noxa
