#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/device/screen.h"
#include "engine/gui/rect_transform.h"

namespace noxa {

/// Keeps elements clear of the phone's notch and bottom inset, and follows the screen's orientation. An element is
/// moved once for a side: a later change of the height does not move it again.
class ScreenNotchFit final : public Component {
public:
    enum class NotchType { LandscapeLeft = 1, LandscapeRight = 2 };
    enum class posEnum { left, right, bottom };
    struct NotchNode {
        static void Describe(TypeBuilder<NotchNode>& type);

        Ref<RectTransform> rectTrans;
        bool hasChanged = false;
        Vector2 oldPos;
    };
    using Nodes = std::shared_ptr<std::vector<NotchNode>>;

    static void Describe(TypeBuilder<ScreenNotchFit>& type);

    void SetNotchHeight(float height);
    void SetBottomHeight(float height);
    /// A new bottom element moves at the next `DoBottomFit`.
    void AddNewNode(Ref<RectTransform> rect, posEnum side);
    void InitNotchNodes();
    void FitNotch();
    void DoBottomFit();
    /// Fits for a side, whatever the orientation is.
    void TryOut(NotchType side);

    std::vector<Ref<RectTransform>> leftRects, rightRects, bottomRects;
    float notchHeight = 0;
    float bottomHeight = 0;
    /// The notch's side and the opposite one, as of the last fit.
    Nodes changeNodes, unChangeNodes;

private:
    void OnCreate() override { InitNotchNodes(); }
    void Update() override;
    void DoFitNotch(NotchType side);

    static inline Vector2 s_BottomFitOffset;

    std::array<Nodes, 3> m_Nodes{std::make_shared<Nodes::element_type>(), std::make_shared<Nodes::element_type>(),
                                 std::make_shared<Nodes::element_type>()};  // By `posEnum`.
    ScreenOrientation m_Orientation = ScreenOrientation::LandscapeLeft;
    NotchType m_NotchType = NotchType::LandscapeLeft;
    bool m_IfInit = false;
};

}  // namespace noxa
