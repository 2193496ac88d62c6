#pragma once

#include <vector>

#include "engine/gui/rect_transform.h"

namespace noxa {

class Sprite;

/// A minimap's picture and placement, for the scripts.
class TinyMapInfo final : public Component {
public:
    static void Describe(TypeBuilder<TinyMapInfo>& type);

    Vector2 center;
    float size = 0;
    float scale = 1;
    Ref<Sprite> tinyMap;
};

/// Places a minimap's icons by their objects' positions, in every fifth frame.
class TinyMapPosUpdater final : public Component {
public:
    static void Describe(TypeBuilder<TinyMapPosUpdater>& type);

    /// The point of the world that lies at the icons' origin.
    void SetFocus(float x, float z) { m_Focus = {x, z}; }
    /// Pixels to a world unit.
    void SetPixelInfo(float x, float z) { m_PixelsPerUnit = {x, z}; }
    /// This object's icon turns with it.
    void SetMyself(Ref<Transform> player) { m_Myself = std::move(player); }
    /// An object that has an icon already keeps it.
    void Add(Ref<Transform> object, Ref<RectTransform> icon);
    void Remove(Ref<Transform> object);
    void Clear() { m_AllItems.clear(); }

private:
    struct Item {
        Ref<Transform> object;
        Ref<RectTransform> icon;
    };

    void Update() override;

    Vector2 m_Focus;
    Vector2 m_PixelsPerUnit{1};
    int m_FrameCount = 0;
    Ref<Transform> m_Myself;
    std::vector<Item> m_AllItems;
};

}  // namespace noxa
