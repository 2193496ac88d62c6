/*
 * Shifts registered elements sideways on the notch's side, puts those on the opposite side back,
 * and moves bottom elements by an offset of their own. Each element is held as a node with its
 * earlier position and a moved flag, in one of three lists indexed by side. Creation fills the
 * lists while fitting is held off. After that a new notch height, an added node or a changed
 * orientation leads through the choice of side to the actual move. Bottom elements take a separate
 * path, which does not depend on the orientation.
 */
#include "ui/features/screen_notch_fit.h"

#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

// The flag makes repeated calls harmless: with an offset of 80 an element at x = 10 goes to 90,
// and a second call leaves it there. The position is saved right before the move, so a place given
// to the element after it was added is the one that comes back.
void MoveOnce(std::vector<ScreenNotchFit::NotchNode>& nodes, Vector2 offset) {
    for (auto& node : nodes) {
        // The reference is tested first, so a node without an element is not marked as moved.
        if (!node.rectTrans || std::exchange(node.hasChanged, true)) continue;
        node.oldPos = node.rectTrans->AnchoredPosition();
        node.rectTrans->SetAnchoredPosition(node.oldPos + offset);
    }
}

}  // namespace

void ScreenNotchFit::NotchNode::Describe(TypeBuilder<NotchNode>& type) {
    type.Field("rectTrans", &NotchNode::rectTrans, Scripted)
        .Field("hasChanged", &NotchNode::hasChanged, Scripted)
        .Field("oldPos", &NotchNode::oldPos, Scripted);
}

void ScreenNotchFit::Describe(TypeBuilder<ScreenNotchFit>& type) {
    using N = ScreenNotchFit;
    type.Field("leftRects", &N::leftRects, Stored)
        .Field("rightRects", &N::rightRects, Stored)
        .Field("bottomRects", &N::bottomRects, Stored)
        .Field("notchHeight", &N::notchHeight, Stored | Scripted)
        .Field("bottomHeight", &N::bottomHeight, Stored | Scripted)
        .Field("changeNodes", &N::changeNodes, Scripted)
        .Field("unChangeNodes", &N::unChangeNodes, Scripted)
        .Property(
            "NotchHeight", [](N& self) { return self.notchHeight; }, &N::SetNotchHeight, Scripted)
        .Property(
            "BottomHeight", [](N& self) { return self.bottomHeight; }, &N::SetBottomHeight, Scripted)
        .StaticField("BottomFitOffset", &s_BottomFitOffset, Scripted | ReadOnly)
        .Method("AddNewNode", &N::AddNewNode, Scripted)
        .Method("InitNotchNodes", &N::InitNotchNodes, Scripted)
        .Method("FitNotch", &N::FitNotch, Scripted)
        .Method("DoBottomFit", &N::DoBottomFit, Scripted)
        .Method("TEST", &N::TryOut, Scripted);
}

void ScreenNotchFit::SetNotchHeight(float height) {
    notchHeight = height;
    FitNotch();
}

void ScreenNotchFit::SetBottomHeight(float height) {
    bottomHeight = height;
    s_BottomFitOffset = {0, height};
    DoBottomFit();
}

void ScreenNotchFit::AddNewNode(Ref<RectTransform> rect, posEnum side) {
    // The cast turns a negative side into a huge index, so one comparison rejects values beyond
    // either end of the enum.
    if (const auto index = static_cast<size_t>(side); rect && index < m_Nodes.size()) {
        m_Nodes[index]->push_back({rect, false, rect->AnchoredPosition()});
    }
    FitNotch();
}

void ScreenNotchFit::InitNotchNodes() {
    m_IfInit = false;  // No fit while the lists are being filled.
    for (const Nodes& nodes : m_Nodes) nodes->clear();
    for (const auto& rect : leftRects) AddNewNode(rect, posEnum::left);
    for (const auto& rect : rightRects) AddNewNode(rect, posEnum::right);
    for (const auto& rect : bottomRects) AddNewNode(rect, posEnum::bottom);
    m_IfInit = true;
}

void ScreenNotchFit::FitNotch() {
    if (!m_IfInit) return;
    // Remembering the orientation keeps `Update` from fitting again in the next frame. An
    // orientation other than the two landscapes, such as portrait, leaves the notch on the side it
    // had last.
    m_Orientation = Screen::Orientation();
    if (m_Orientation == ScreenOrientation::LandscapeLeft) m_NotchType = NotchType::LandscapeLeft;
    if (m_Orientation == ScreenOrientation::LandscapeRight) m_NotchType = NotchType::LandscapeRight;
    DoFitNotch(m_NotchType);
}

void ScreenNotchFit::DoBottomFit() {
    // The last list is the bottom one. The offset is static, so it is the one set last through any
    // instance.
    MoveOnce(*m_Nodes.back(), s_BottomFitOffset);
}

void ScreenNotchFit::TryOut(NotchType side) {
    if (side == NotchType::LandscapeLeft || side == NotchType::LandscapeRight) DoFitNotch(side);
}

void ScreenNotchFit::Update() {
    if (Screen::Orientation() != m_Orientation) FitNotch();
}

void ScreenNotchFit::DoFitNotch(NotchType side) {
    const bool left = side == NotchType::LandscapeLeft;
    // With a height of 80 and the notch on the left, left nodes move by +80 and right nodes return
    // to their saved positions; on the right, right nodes move by -80. Lowering the flag on the
    // way back lets the next turn of the screen move them again, by the height of that time.
    changeNodes = m_Nodes[left ? 0 : 1];
    unChangeNodes = m_Nodes[left ? 1 : 0];
    MoveOnce(*changeNodes, {left ? notchHeight : -notchHeight, 0});
    for (NotchNode& node : *unChangeNodes) {
        if (node.rectTrans && std::exchange(node.hasChanged, false)) node.rectTrans->SetAnchoredPosition(node.oldPos);
    }
}

}  // namespace noxa
