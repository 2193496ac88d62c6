/*
 * Keeps a health value as a number of layers and a remainder in the top one, and animates two fill
 * images towards it. InitBlood sets the state, ChangeBlood moves the targets, and Update brings
 * the images after them. A target may lie outside 0 to 1; when the top bar hits its end, StepLayer
 * changes the count and shifts the target by one. The trail crosses layers by itself, so it can
 * lag behind the top bar.
 */
#include "ui/hud/multi_ply_blood_bar.h"

#include "engine/core/log.h"
#include "engine/gfx/resources/sprite.h"
#include "engine/gui/text/sdf_text.h"
#include "ui/sprites/as_image.h"

namespace noxa {

namespace {

constexpr float kSlowSpeed = 0.1f;
constexpr float kTrailSpeed = 0.1f;
constexpr float kCloseEnough = 0.01f;

template <class T>
const T& Cycled(const std::vector<T>& entries, int index) {
    // Adding the size first lets index -1 reach the last entry. The list must not be empty; Dress
    // checks that.
    return entries[(index + std::ssize(entries)) % std::ssize(entries)];
}

}  // namespace

void MultiPlyBloodBar::Describe(TypeBuilder<MultiPlyBloodBar>& type) {
    using Self = MultiPlyBloodBar;
    // Scripts see ChangeMaximum as ChangeBlood too; one form takes one number, the other two.
    type.Field("useImage", &Self::useImage, Stored | Scripted)
        .Field("nowBar", &Self::nowBar, Stored | Scripted)
        .Field("middleBar", &Self::middleBar, Stored | Scripted)
        .Field("nextBar", &Self::nextBar, Stored | Scripted)
        .Field("countText", &Self::countText, Stored | Scripted)
        .Field("colors", &Self::colors, Stored | Scripted)
        .Field("colorSprites", &Self::colorSprites, Stored | Scripted)
        .Field("colorSpriteIds", &Self::colorSpriteIds, Stored | Scripted)
        .Method("InitBlood", &Self::InitBlood, Scripted)
        .Method("ChangeBlood", &Self::ChangeBlood, Scripted)
        .Method("ChangeBlood", &Self::ChangeMaximum, Scripted);
}

// Needs the three bars to be set. The negated comparison also turns away a maximum that is not a
// number.
void MultiPlyBloodBar::InitBlood(float current, float maximum, int layers) {
    if (!(maximum > 0) || layers <= 0) return Log::Error("{0} cannot show {1} in {2} layers", Place(), maximum, layers);
    current = current > 0 ? current : 0;
    m_Maximum = maximum;
    // Rounded up, so the last layer may never be full: 1000 in 3 layers gives 334 each, and a top
    // layer of 332.
    m_ValuePerLayer = std::ceil(maximum / layers);
    m_Count = CeilToInt(current / m_ValuePerLayer);
    m_NowValue = std::fmod(current, m_ValuePerLayer);
    // An exact multiple means a full top layer, not an empty one: 668 shows two layers with 334 in
    // the top one.
    if (m_NowValue == 0 && current > 0) m_NowValue = m_ValuePerLayer;
    m_NowTarget = m_NowValue / m_ValuePerLayer;

    nowBar->SetFillAmount(m_NowTarget);
    middleBar->Owner().SetActive(false);
    ShowLayers();
}

void MultiPlyBloodBar::ChangeBlood(float delta) {
    m_NowValue += delta;
    m_NowTarget = m_NowValue / m_ValuePerLayer;
    m_Moving = true;
    // Gains and losses of more than a layer take the slow way, without a trail.
    m_Quick = delta < 0 && -delta <= m_ValuePerLayer;
    middleBar->Owner().SetActive(m_Quick);
    if (m_Quick) {
        PutTrailAboveNextBar();
        // The trail starts where the top bar stands now, before Update makes that bar drop.
        middleBar->SetFillAmount(nowBar->FillAmount());
        m_MiddleTarget = m_NowTarget;
    } else if (m_Count == 0 && m_NowValue > 0) {
        // Back from nothing: the empty bar is the first layer.
        m_Count = 1;
        ShowLayers();
    }
}

void MultiPlyBloodBar::ChangeMaximum(float newMaximum, float newCurrent) {
    if (newMaximum > m_Maximum) InitBlood(newCurrent, newMaximum, m_Count);
    m_Moving = true;
    // Ends a running trail even if the maximum has not grown.
    m_Quick = false;
    middleBar->Owner().SetActive(false);
}

void MultiPlyBloodBar::Update() {
    if (!nowBar || !middleBar || !nextBar) return;
    if (m_Moving) MoveTopBar();
    if (m_Quick) MoveTrail();
}

void MultiPlyBloodBar::MoveTopBar() {
    nowBar->SetFillAmount(m_Quick ? m_NowTarget : Lerp(nowBar->FillAmount(), m_NowTarget, kSlowSpeed));
    // The image clamps, so a target in another layer leaves the fill at exactly 0 or 1.
    const float fill = nowBar->FillAmount();
    // Still true after a step, which shifts fill and target by the same amount.
    m_Moving = std::abs(fill - m_NowTarget) > kCloseEnough;
    if (fill == 1 && m_NowTarget > 1) return StepLayer(1);
    if (fill != 0 || m_NowTarget > 0) return;
    PutTrailAboveNextBar();
    // On the last layer there is nothing to step to, so the bar stays empty.
    if (m_Count > 1) return StepLayer(-1);
    middleBar->Owner().SetActive(false);
}

void MultiPlyBloodBar::MoveTrail() {
    middleBar->SetFillAmount(Lerp(middleBar->FillAmount(), m_MiddleTarget, kTrailSpeed));
    // With layers of 100, a loss of 50 from 30 gives the target -0.2. The trail runs from 0.3 to
    // 0, restarts full in the layer below and goes on to 0.8.
    if (middleBar->FillAmount() != 0) return;
    PutTrailAboveNextBar();
    middleBar->SetFillAmount(1);
    m_MiddleTarget += 1;
}

void MultiPlyBloodBar::StepLayer(int direction) {
    m_Count = TruncateToInt(double(m_Count) + direction);
    // Target and value shift together, so the target stays the value divided by the layer's worth.
    m_NowTarget -= direction;
    m_NowValue -= direction * m_ValuePerLayer;
    nowBar->SetFillAmount(direction > 0 ? 0 : 1);
    ShowLayers();
}

void MultiPlyBloodBar::ShowLayers() {
    Dress(*nowBar, m_Count);
    Dress(*nextBar, m_Count - 1);
    nextBar->Owner().SetActive(m_Count > 1);
    if (countText) countText->SetText(Format("X{0}", m_Count));
}

void MultiPlyBloodBar::Dress(AS_Image& bar, int layer) const {
    if (useImage && !colorSpriteIds.empty()) bar.SetSpriteId(Cycled(colorSpriteIds, layer));
    if (!useImage && !colors.empty()) bar.SetColor(Cycled(colors, layer));
}

void MultiPlyBloodBar::PutTrailAboveNextBar() const {
    Transform& trail = middleBar->GetTransform();
    const int next = nextBar->GetTransform().SiblingIndex();
    // Taking the trail out from below moves the next bar down one place. With the trail at 0 and
    // the bar at 2, index 2 is right above it; with the trail at 4, it is 3.
    trail.SetSiblingIndex(trail.SiblingIndex() < next ? next : next + 1);
}

}  // namespace noxa
