/*
 * Moves the component's registration from its former mask to the one now above it, and registers
 * again even when the mask is the same.
 */
#include "ui/models/masked_content.h"

namespace noxa {

void MaskedContent::RecalculateClipping() {
    RectMask* mask = maskable && IsActiveAndEnabled() ? RectMask::Above(GetTransform()) : nullptr;
    if (const Ref<RectMask> old = std::exchange(m_ParentMask, mask); old != Ref<RectMask>(mask)) {
        if (old) old->RemoveClippable(*this);
        OnMaskChanged(false);
    }
    if (!mask) return;
    mask->AddClippable(*this);
    OnMaskChanged(true);
}

}  // namespace noxa
