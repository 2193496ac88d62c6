#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gui/ui_component.h"

// Comments that fly across an area of a panel, in rows.
namespace noxa {

class GridLayoutGroup;

struct BulletScreenDisplayerInfo {
    static void Describe(TypeBuilder<BulletScreenDisplayerInfo>& type);

    Ref<Transform> Owner;
    /// One comment: a text, with a child named `TextBoxNodeName`.
    Ref<SceneObject> TextPrefab;
    Ref<GridLayoutGroup> ScreenRoot;
    int TotalRowCount = 0;
    float RowHeight = 0;
    std::string TextBoxNodeName;
    float ScrollDuration = 8;  ///< For one crossing.
    float MinInterval = 20;    ///< The least gap between two comments of a row.
    float KillBulletTextDelay = 0;
};

/// A comment that is yet to be shown.
struct BulletScreenInfo {
    static void Describe(TypeBuilder<BulletScreenInfo>& type);

    std::string textContent;
    bool showBox = false;
    int direction = 0;  ///< 0 flies to the left, anything else to the right.
    float addTime = 0;  ///< Added to the crossing time.
};

/// A comment as the choice of rows sees it.
struct BulletTextInfo {
    static void Describe(TypeBuilder<BulletTextInfo>& type);

    float TextWidth = 0;
    float SendTime = 0;  ///< Real time.
    float AddTime = 0;
};

/// Owns the area, and chooses rows so that no comment catches up with the one ahead of it.
class BulletScreenDisplayer final : public UiComponent {
public:
    static void Describe(TypeBuilder<BulletScreenDisplayer>& type);

    /// Adds one to the record's `Owner`. It builds its rows as it starts.
    static BulletScreenDisplayer& Create(std::shared_ptr<BulletScreenDisplayerInfo> info);

    /// Shows it as soon as it has been measured, if there is a row for it.
    void AddBullet(std::string textContent, bool showBox, int direction);
    /// Queues it. Once a second each row that is free takes one; `AddBullet` does not know of those.
    void AddBulletEx(std::string textContent, bool showBox, int direction, float addTime);

    Transform* GetTempRoot() const { return Row(0); }
    /// The first row that can take the comment now, which is then booked. Logs an error if there is none.
    Transform* GetRowRoot(BulletTextInfo comment);
    void SetNextShowTime(const BulletTextInfo& comment, int row);

    /// A weighted pick: each key's chance is its share of the sum of the weights. Null when nothing can be picked.
    static Ref<Object> RandomObjectByWeight(const OrderedMap<Ref<Object>, float>& weights);
    /// Destroys the object's children, from the last to the first.
    void DestroyAllChildren(SceneObject& object);

    const BulletScreenDisplayerInfo& Info() const { return *m_Info; }
    Transform* ScreenRoot() const;
    float BulletScreenWidth() const { return m_Width; }
    float SpeedOf(const BulletTextInfo& comment) const;

    bool Enable = false;  ///< Only kept, for scripts.
    std::vector<BulletScreenInfo> _canShowQueue;
    std::vector<std::optional<BulletTextInfo>> _curBulletTextInfoList;  ///< The last of each row.

private:
    void Start() override;
    void Update() override;

    Transform* Row(int index) const;
    /// When the comment and the gap have cleared the edge at which it came in.
    float GetNextLeftTime(const BulletTextInfo& comment) const;
    float GetAheadTime(const BulletTextInfo& last, const BulletTextInfo& next) const;

    std::shared_ptr<BulletScreenDisplayerInfo> m_Info = std::make_shared<BulletScreenDisplayerInfo>();
    std::vector<float> m_CanShowTimeList;
    float m_CanShowTimer = 0;
    float m_Width = 0;
};

/// One comment: it is measured out of sight, crosses its row, and destroys its object.
class BulletScreenTextElement final : public UiComponent {
public:
    /// Without a row the displayer chooses one once the comment is measured; if it has none the comment is dropped.
    static void Create(BulletScreenDisplayer& displayer, BulletScreenInfo comment, Transform* row = nullptr,
                       int rowIndex = 0);

private:
    void Start() override { StartRoutine(Show()); }

    Routine Show();
    void SetBoxView() const;
    bool SetText() const;
    bool TakeRow(const BulletTextInfo& measured);

    Ref<BulletScreenDisplayer> m_Displayer;
    BulletScreenInfo m_Comment;
    Ref<Transform> m_RowRoot;
    int m_RowIndex = 0;
};

}  // namespace noxa
