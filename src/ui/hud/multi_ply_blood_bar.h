#pragma once

#include "engine/math/color.h"
#include "engine/scene/scene_object.h"

namespace noxa {

class AS_Image;
class SdfText;
class Sprite;

/// A strong opponent's health as a stack of equal layers: the top one shows what is left of it, the next shows through,
/// and a text counts them. A hit within one layer's worth drops the bar at once and leaves a trail; any other change
/// moves it slowly from layer to layer. Speeds are shares of the remaining way a frame.
class MultiPlyBloodBar final : public Component {
public:
    static void Describe(TypeBuilder<MultiPlyBloodBar>& type);

    /// Shows it at once. Logs an error, and changes nothing, unless the maximum and the layers are above 0.
    void InitBlood(float current, float maximum, int layers);
    void ChangeBlood(float delta);
    /// Only a maximum that has grown counts; it is then spread over the layers that are left.
    void ChangeMaximum(float newMaximum, float newCurrent);

    bool useImage = true;  ///< Whether layers differ by `colorSpriteIds`, not by `colors`.
    Ref<AS_Image> nowBar;
    Ref<AS_Image> middleBar;
    Ref<AS_Image> nextBar;
    Ref<SdfText> countText;
    /// The top layer of n takes entry n, counted round and round.
    std::vector<Color> colors;
    std::vector<std::string> colorSpriteIds;
    std::vector<Ref<Sprite>> colorSprites;  ///< Kept for scripts.

private:
    void Update() override;

    void MoveTopBar();
    void MoveTrail();
    void StepLayer(int direction);
    void ShowLayers();
    void Dress(AS_Image& bar, int layer) const;
    void PutTrailAboveNextBar() const;

    int m_Count = 0;
    float m_NowValue = 0;  // Within the top layer.
    float m_ValuePerLayer = 10000;
    float m_Maximum = 0;
    // Fill amounts; outside 0 to 1 they lie in another layer.
    float m_NowTarget = 0;
    float m_MiddleTarget = 0;
    bool m_Quick = false;
    bool m_Moving = false;
};

}  // namespace noxa
