/*
 * Sends comments across an area in rows, each moved by its own coroutine. A direct comment is
 * measured first and then asks `GetRowRoot` for a row; a queued one gets its row from `Update` and
 * books it after measuring. Two records keep the rows apart: `_curBulletTextInfoList` guides
 * direct comments and `m_CanShowTimeList` guides the queue. A direct comment writes both, a queued
 * one only the second. `Start` has to build the rows before either path can find one.
 */
#include "ui/features/bullet_screen.h"

#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/gui/layout/content_size_fitter.h"
#include "engine/gui/layout/grid_layout_group.h"
#include "engine/gui/text/sdf_text.h"
#include "engine/math/random.h"
#include "engine/scene/template.h"
#include "ui/text/links/rich_text.h"

namespace noxa {
namespace {

constexpr int kMostRows = 1000;
constexpr Vector3 kOutOfSight{0, 10000, 0};
// How long the layout gets to fit a new comment to its text before `Show` reads the width.
constexpr float kLayoutSeconds = 0.2f;

/// The working table of the weighted pick, which all displayers share.
struct RandomIntervals {
    OrderedMap<Ref<Object>, std::pair<float, float>> map;
};

// `Start` names the rows with this and `Row` finds them by it, so both must keep using it.
std::string RowName(int index) {
    return Format("row_{0}", index);
}

}  // namespace

void BulletScreenDisplayerInfo::Describe(TypeBuilder<BulletScreenDisplayerInfo>& type) {
    using I = BulletScreenDisplayerInfo;
    // The arguments are the first six fields in their declared order. The three timing fields keep
    // their defaults until they are set one by one.
    type.Constructor<Ref<Transform>, Ref<SceneObject>, Ref<GridLayoutGroup>, int, float, std::string>()
        .Field("Owner", &I::Owner, Scripted)
        .Field("TextPrefab", &I::TextPrefab, Scripted)
        .Field("ScreenRoot", &I::ScreenRoot, Scripted)
        .Field("TotalRowCount", &I::TotalRowCount, Scripted)
        .Field("RowHeight", &I::RowHeight, Scripted)
        .Field("TextBoxNodeName", &I::TextBoxNodeName, Scripted)
        .Field("ScrollDuration", &I::ScrollDuration, Scripted)
        .Field("MinInterval", &I::MinInterval, Scripted)
        .Field("KillBulletTextDelay", &I::KillBulletTextDelay, Scripted);
}

void BulletScreenInfo::Describe(TypeBuilder<BulletScreenInfo>& type) {
    type.Field("textContent", &BulletScreenInfo::textContent, Scripted)
        .Field("showBox", &BulletScreenInfo::showBox, Scripted)
        .Field("direction", &BulletScreenInfo::direction, Scripted)
        .Field("addTime", &BulletScreenInfo::addTime, Scripted);
}

void BulletTextInfo::Describe(TypeBuilder<BulletTextInfo>& type) {
    type.Constructor<>()
        .Field("TextWidth", &BulletTextInfo::TextWidth, Scripted)
        .Field("SendTime", &BulletTextInfo::SendTime, Scripted)
        .Field("AddTime", &BulletTextInfo::AddTime, Scripted);
}

void BulletScreenDisplayer::Describe(TypeBuilder<BulletScreenDisplayer>& type) {
    using D = BulletScreenDisplayer;
    type.Static("Create", &Create, Scripted)
        .Method("AddBullet", &D::AddBullet, Scripted)
        .Defaults(false, 0)
        .Method("AddBulletEx", &D::AddBulletEx, Scripted)
        .Defaults(false, 0, 0.f)
        .Method("GetTempRoot", &D::GetTempRoot, Scripted)
        .Method("GetRowRoot", &D::GetRowRoot, Scripted)
        .Method("SetNextShowTime", &D::SetNextShowTime, Scripted)
        .Field("Enable", &D::Enable, Scripted)
        .Field("_canShowQueue", &D::_canShowQueue, Scripted)
        .Field("_curBulletTextInfoList", &D::_curBulletTextInfoList, Scripted)
        .Property(
            "ScrollDuration", [](D& self) { return self.Info().ScrollDuration; }, Scripted)
        .Property(
            "TextElementPrefab", [](D& self) { return self.Info().TextPrefab; }, Scripted)
        .Property(
            "TextBoxNodeName", [](D& self) { return self.Info().TextBoxNodeName; }, Scripted)
        .Property(
            "KillBulletTextDelay", [](D& self) { return self.Info().KillBulletTextDelay; }, Scripted)
        .Property("ScreenRoot", &D::ScreenRoot, Scripted)
        .Property("BulletScreenWidth", &D::BulletScreenWidth, Scripted);
}

// The record is shared, not copied, so later changes to it still reach the speeds and gaps. It is
// assigned after the component is added, so `Start` must run later than this call; until then
// `Info()` gives a default record.
BulletScreenDisplayer& BulletScreenDisplayer::Create(std::shared_ptr<BulletScreenDisplayerInfo> info) {
    if (!info || info->TotalRowCount > kMostRows)
        throw Error("A bullet screen needs settings, and a sane number of rows");
    auto& displayer = info->Owner->Owner().AddComponent<BulletScreenDisplayer>();
    displayer.m_Info = std::move(info);
    return displayer;
}

void BulletScreenDisplayer::Start() {
    // Comments queued before the rows exist have no row to wait for.
    _canShowQueue.clear();
    // Without an area both row lists stay empty, so `Update` hands out nothing and `GetRowRoot`
    // finds no row.
    if (!Info().ScreenRoot) return;
    GridLayoutGroup& grid = *Info().ScreenRoot;
    grid.SetChildAlignment(Alignment::MiddleCenter);
    grid.SetCellSize({100, Info().RowHeight});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(1);

    RectTransform& area = grid.GetRectTransform();
    // Read only here: if the area is resized later, speeds and edges still follow this width.
    m_Width = area.GetRect().width;
    // At once: rows are found by name, and an old child may bear one.
    for (int i = area.ChildCount(); i-- > 0;) area.Child(i).Owner().DestroyImmediate();
    // Clamped again because the record may have changed since `Create` checked it, and a negative
    // count was let through there.
    const int rows = Clamp(Info().TotalRowCount, 0, kMostRows);
    // An empty entry here and a time of 0 below both mark a row that has had no comment yet.
    _curBulletTextInfoList.assign(rows, std::nullopt);
    m_CanShowTimeList.assign(rows, 0);
    for (int i = 0; i < rows; ++i) RectTransform::Create(RowName(i), &area);
}

void BulletScreenDisplayer::Update() {
    // The timer stands still while the queue is empty. If it stopped at 0.4, the next queued
    // comment waits a little over 0.6 seconds, not a full second.
    if (_canShowQueue.empty() || (m_CanShowTimer += Time::Delta()) <= 1) return;
    m_CanShowTimer = 0;
    for (int row = 0; row < std::ssize(m_CanShowTimeList) && !_canShowQueue.empty(); ++row) {
        if (Time::RealTime() <= m_CanShowTimeList[row]) continue;
        BulletScreenInfo comment = std::move(_canShowQueue.front());
        _canShowQueue.erase(_canShowQueue.begin());
        // The row is not booked yet: the element does that once it is measured, after
        // `kLayoutSeconds`. That wait must stay well below the second between two rounds, or the
        // next round would give the same row away again.
        BulletScreenTextElement::Create(*this, std::move(comment), Row(row), row);
    }
}

void BulletScreenDisplayer::AddBullet(std::string textContent, bool showBox, int direction) {
    BulletScreenTextElement::Create(*this, {std::move(textContent), showBox, direction});
}

void BulletScreenDisplayer::AddBulletEx(std::string textContent, bool showBox, int direction, float addTime) {
    _canShowQueue.push_back({std::move(textContent), showBox, direction, addTime});
}

Transform* BulletScreenDisplayer::GetRowRoot(BulletTextInfo comment) {
    // The time of the choice replaces whatever the caller filled in, since the gaps count from
    // here.
    comment.SendTime = Time::RealTime();
    for (int row = 0; row < std::ssize(_curBulletTextInfoList); ++row) {
        auto& last = _curBulletTextInfoList[row];
        if (last && comment.SendTime - last->SendTime < GetAheadTime(*last, comment)) continue;
        // Books the row for the queue as well, so that `Update` keeps off it until this comment
        // has cleared the entry edge.
        SetNextShowTime(comment, row);
        last = comment;
        return Row(row);
    }
    Log::Error("Not Find Show Line");
    return nullptr;
}

void BulletScreenDisplayer::SetNextShowTime(const BulletTextInfo& comment, int row) {
    // Scripts may call this with a row of their own, and before `Start` there are no rows at all.
    if (row < 0 || row >= std::ssize(m_CanShowTimeList)) throw Error(Format("The bullet screen has no row {0}", row));
    m_CanShowTimeList[row] = Time::RealTime() + GetNextLeftTime(comment);
}

// Weights 1 and 3 give the intervals 0 to 1 and 1 to 4: a draw of 0.5 picks the first key, a draw
// of 2 the second. An empty map gives null.
Ref<Object> BulletScreenDisplayer::RandomObjectByWeight(const OrderedMap<Ref<Object>, float>& weights) {
    // Each key holds the interval from the running sum to the running sum plus its weight.
    auto& intervals = Service<RandomIntervals>().map;
    intervals.clear();
    float total = 0;
    for (const auto& [key, weight] : weights) {
        intervals.insert_or_assign(key, std::pair(total, total + weight));
        total += weight;
    }
    const float drawn = Random::Shared().Range(0.f, total);
    for (auto entry = intervals.begin(); entry != intervals.end(); ++entry) {
        const auto [from, to] = entry->second;
        const bool last = std::next(entry) == intervals.end();
        // Upper ends are exclusive, so a draw of exactly 1 belongs to one key only. The last
        // interval includes its end, or a draw equal to the total would pick nothing.
        if (drawn >= from && (drawn < to || (last && drawn <= to))) return entry->first;
    }
    return nullptr;
}

void BulletScreenDisplayer::DestroyAllChildren(SceneObject& object) {
    Transform& parent = object.GetTransform();
    for (int i = parent.ChildCount(); i-- > 0;) parent.Child(i).Owner().Destroy();
}

Transform* BulletScreenDisplayer::ScreenRoot() const {
    return Info().ScreenRoot ? &Info().ScreenRoot->GetTransform() : nullptr;
}

Transform* BulletScreenDisplayer::Row(int index) const {
    // Until `Start` has filled the time list, a child with a row's name could be an old one that
    // is about to be destroyed, so the answer is null.
    return ScreenRoot() && !m_CanShowTimeList.empty() ? ScreenRoot()->Find(RowName(index)) : nullptr;
}

// A comment travels the area plus its own width. With an area of 1000 and 8 seconds, a text of 200
// moves at 150 a second and one of 600 at 200.
float BulletScreenDisplayer::SpeedOf(const BulletTextInfo& comment) const {
    return (m_Width + comment.TextWidth) / (Info().ScrollDuration + comment.AddTime);
}

// For the text of 200 with a gap of 20, that is 220 / 150, or about 1.47 seconds.
float BulletScreenDisplayer::GetNextLeftTime(const BulletTextInfo& comment) const {
    return (comment.TextWidth + Info().MinInterval) / SpeedOf(comment);
}

// In an area of 1000, a text of 600 after one of 200 needs a head start of 1000 / 150 - 1000 /
// 200, about 1.67 seconds. Added to 1.47 this makes about 3.13 seconds between the two.
float BulletScreenDisplayer::GetAheadTime(const BulletTextInfo& last, const BulletTextInfo& next) const {
    // A wider comment is faster, and must not reach the far edge before the last one has left it.
    const float headStart = last.TextWidth > next.TextWidth ? 0 : m_Width / SpeedOf(last) - m_Width / SpeedOf(next);
    return GetNextLeftTime(last) + headStart;
}

void BulletScreenTextElement::Create(BulletScreenDisplayer& displayer, BulletScreenInfo comment, Transform* row,
                                     int rowIndex) {
    // Before the rows exist it waits under the displayer, where their set-up does not destroy it.
    Transform* parent = displayer.GetTempRoot() ? displayer.GetTempRoot() : &displayer.GetTransform();
    // If the displayer sits on the area itself, its children are the very ones that `Start`
    // destroys, so the comment goes one level up.
    if (parent == displayer.ScreenRoot()) parent = parent->Parent();
    SceneObject& object = Instantiate(*displayer.Info().TextPrefab, parent);
    object.GetTransform().SetLocalPosition(kOutOfSight);
    object.GetTransform().SetLocalScale(Vector3(1));
    auto& element = object.AddComponent<BulletScreenTextElement>();
    // `Show` uses these fields from its first step, so the element must not start before they are
    // set.
    element.m_Displayer = displayer;
    element.m_Comment = std::move(comment);
    element.m_RowRoot = row;
    element.m_RowIndex = rowIndex;
}

Routine BulletScreenTextElement::Show() {
    SetBoxView();
    const bool hasText = SetText();
    co_await GameSeconds(kLayoutSeconds);
    const BulletTextInfo measured{GetRectTransform().SizeDelta().x, Time::RealTime(), m_Comment.addTime};
    // The displayer may have gone during the wait. `TakeRow` comes last because it books a row,
    // which a comment that is dropped for another reason must not do.
    if (!hasText || !m_Displayer || !TakeRow(measured)) {
        Owner().Destroy();
        co_return;
    }

    // Counted from the middle of the row: an area of 1000 and a text of 200 give 600, so the
    // flight runs from 600 to -600. Those 1200 are the distance that `SpeedOf` divides by the
    // time.
    const float edge = (m_Displayer->BulletScreenWidth() + measured.TextWidth) / 2;
    const Vector3 end(m_Comment.direction == 0 ? -edge : edge, 0, 0);
    // Speed and delay are read before the flight, which then no longer needs the displayer.
    const float speed = m_Displayer->SpeedOf(measured);
    const float killDelay = m_Displayer->Info().KillBulletTextDelay;
    GetTransform().SetLocalPosition(-end);
    // Without a positive speed the end would never be reached and the loop would not finish.
    while (speed > 0 && !Approximately(GetTransform().LocalPosition(), end)) {
        co_await NextFrame();
        GetTransform().SetLocalPosition(MoveTowards(GetTransform().LocalPosition(), end, speed * Time::Delta()));
    }
    Owner().Destroy(killDelay);
}

// A missing box is only logged, and the comment still flies. An empty node name counts as missing.
void BulletScreenTextElement::SetBoxView() const {
    const std::string& name = m_Displayer->Info().TextBoxNodeName;
    Transform* box = name.empty() ? nullptr : GetTransform().Find(name);
    if (!box) return Log::Error("BulletScreenTextElement.SetBoxView(), boxNode == null. boxNodeName: {0}", name);
    box->Owner().SetActive(m_Comment.showBox);
}

bool BulletScreenTextElement::SetText() const {
    auto* text = Owner().GetComponent<SdfText>();
    if (!text) {
        Log::Info("BulletScreenTextElement.SetText(), not found Text!");
        return false;
    }
    text->SetAlignment(m_Comment.direction == 0 ? Alignment::MiddleLeft : Alignment::MiddleRight);
    // Fits the width to the text; this is the width that `Show` reads after its wait.
    Owner().GetOrAddComponent<ContentSizeFitter>().SetHorizontalFit(FitMode::PreferredSize);
    auto* rich = Owner().GetComponent<RichText>();
    rich ? rich->SetText(m_Comment.textContent) : text->SetText(m_Comment.textContent);
    return true;
}

bool BulletScreenTextElement::TakeRow(const BulletTextInfo& measured) {
    // A queued comment already has its row and only books it, now that its width is known.
    if (m_RowRoot) m_Displayer->SetNextShowTime(measured, m_RowIndex);
    Transform* row = m_RowRoot ? m_RowRoot.Get() : m_Displayer->GetRowRoot(measured);
    if (!row) return false;
    GetTransform().SetParent(row, false);
    GetTransform().SetLocalScale(Vector3(1));
    return true;
}

}  // namespace noxa
