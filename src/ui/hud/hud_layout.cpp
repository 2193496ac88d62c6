/*
 * Lays out a tree of elements from the bottom up: each element first updates its active children,
 * then itself, so a layout reads child bounds that are already current. Setters on a layout only
 * mark it dirty, and its LateUpdate runs the pass one frame later. Plain elements contribute just
 * their bounds, and a nested layout contributes the bounds it computed for its own children.
 */
#include "ui/hud/hud_layout.h"

#include "engine/core/pool.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gui/text/sdf_text.h"

namespace noxa {

void HudLayoutElement::Describe(TypeBuilder<HudLayoutElement>& type) {
    using Self = HudLayoutElement;
    // Returned by value, so a script that alters the result does not alter the element.
    type.Property(
            "bounds", [](Self& self) { return self.bounds; }, Scripted)
        .Method("UpdateLayoutDirty", &Self::UpdateLayoutDirty, Scripted)
        .Method("UpdateChildrenLayoutDirty", &Self::UpdateChildrenLayoutDirty, Scripted)
        .Method("UpdateSelfLayoutDirty", &Self::UpdateSelfLayoutDirty, Scripted)
        // A static, so that it can be called on a destroyed element.
        .Static(
            "IsDestroyed", [](Ref<Self> self) { return !self; }, Scripted);
}

void HudLayoutElement::UpdateLayoutDirty() {
    UpdateChildrenLayoutDirty();
    UpdateSelfLayoutDirty();
}

void HudLayoutElement::UpdateChildrenLayoutDirty() {
    ScratchList<HudLayoutElement*> children;
    CollectChildren(children);
    for (HudLayoutElement* child : children) child->UpdateLayoutDirty();
}

void HudLayoutElement::CollectChildren(std::vector<HudLayoutElement*>& children) const {
    // Only direct children count: an object without an element hides whatever lies below it, and
    // an inactive one takes no room.
    for (const Transform* child : GetTransform().Children()) {
        auto* element = child->Owner().GetComponent<HudLayoutElement>();
        if (element && child->Owner().ActiveSelf()) children.push_back(element);
    }
}

void Describe(TypeBuilder<HudLayout::LayoutType>& type) {
    using enum HudLayout::LayoutType;
    type.Name("LayoutType").Constant("Horizontal", Horizontal).Constant("Vertical", Vertical);
}

void HudLayout::Describe(TypeBuilder<HudLayout>& type) {
    type.Property("dirty", &HudLayout::Dirty, &HudLayout::SetDirty, Scripted)
        .Property("space", &HudLayout::Space, &HudLayout::SetSpace, Stored | Scripted)
        .Property("layoutType", &HudLayout::GetLayoutType, &HudLayout::SetLayoutType, Stored | Scripted);
}

void HudLayout::SetDirty(bool dirty) {
    m_Dirty = dirty;
    // Each call restarts the wait, so a layout that is made dirty again every frame keeps putting
    // its pass off.
    m_DirtyFrames = 0;
}

void HudLayout::SetSpace(float space) {
    m_Space = space;
    SetDirty(true);
}

void HudLayout::SetLayoutType(LayoutType type) {
    m_LayoutType = type;
    SetDirty(true);
}

void HudLayout::UpdateSelfLayoutDirty() {
    const bool row = m_LayoutType == LayoutType::Horizontal;
    if (!row && m_LayoutType != LayoutType::Vertical) return;
    const int along = row ? 0 : 1, across = 1 - along;
    ScratchList<HudLayoutElement*> children;
    CollectChildren(children);

    Vector3 size;
    // Starts one space short, because the loop adds a space after every child. Widths 2 and 3 with
    // space 1 give -1 + 3 + 4 = 6.
    size[along] = -m_Space;
    for (const HudLayoutElement* child : children) {
        size[along] += child->bounds.Size()[along] + m_Space;
        size[across] = std::max(size[across], child->bounds.Size()[across]);
    }
    bounds.extents = size / 2.f;

    // For those widths the edge starts at -3, and the children are centred at -2 and 1.5. A column
    // starts at 0 instead, so its first child stands on the origin.
    float edge = row ? -size.x / 2 : 0;
    for (const HudLayoutElement* child : children) {
        Vector3 position;
        position[along] = edge + child->bounds.extents[along];
        // Replaces the whole local position; an offset given to a child by other code is lost
        // here.
        child->GetTransform().SetLocalPosition(position);
        edge += child->bounds.Size()[along] + m_Space;
    }
}

void HudLayout::LateUpdate() {
    // The counter moves only while the layout is dirty: the first late update counts, the second
    // goes on.
    if (!m_Dirty || m_DirtyFrames++ == 0) return;
    UpdateLayoutDirty();
    // Must come after the pass, since an image rebuilt during it marks its layout dirty again.
    SetDirty(false);
}

void HudSdfTextLayoutElement::Describe(TypeBuilder<HudSdfTextLayoutElement>& type) {
    type.Field("sdfText", &HudSdfTextLayoutElement::sdfText, Stored);
}

void HudSdfTextLayoutElement::UpdateSelfLayoutDirty() {
    if (sdfText) bounds = sdfText->GetBounds();
    // Set anew in each pass, so other sorting values on this renderer do not last.
    if (auto* renderer = Owner().GetComponent<MeshRenderer>()) {
        renderer->SetSortingLayerName("UINormal");
        renderer->sortingOrder = 10;
    }
}

}  // namespace noxa
