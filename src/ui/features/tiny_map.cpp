/*
 * Moves the icons of a minimap to where their objects stand in the world, and exposes a plain
 * record of the map's picture to scripts. Scripts pair objects with icons and set the focus and
 * the pixel scale. The periodic update then drops pairs whose object is gone and places the rest.
 */
#include "ui/features/tiny_map.h"

#include "engine/gfx/resources/sprite.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void TinyMapInfo::Describe(TypeBuilder<TinyMapInfo>& type) {
    type.Field("center", &TinyMapInfo::center, Stored | Scripted)
        .Field("size", &TinyMapInfo::size, Stored | Scripted)
        .Field("scale", &TinyMapInfo::scale, Stored | Scripted)
        .Field("tinyMap", &TinyMapInfo::tinyMap, Stored | Scripted);
}

void TinyMapPosUpdater::Describe(TypeBuilder<TinyMapPosUpdater>& type) {
    type.Method("SetFocus", &TinyMapPosUpdater::SetFocus, Scripted)
        .Method("SetPixelInfo", &TinyMapPosUpdater::SetPixelInfo, Scripted)
        .Method("SetMyself", &TinyMapPosUpdater::SetMyself, Scripted)
        .Method("Add", &TinyMapPosUpdater::Add, Scripted)
        .Method("Remove", &TinyMapPosUpdater::Remove, Scripted)
        .Method("Clear", &TinyMapPosUpdater::Clear, Scripted);
}

void TinyMapPosUpdater::Add(Ref<Transform> object, Ref<RectTransform> icon) {
    if (object && icon && std::ranges::count(m_AllItems, object, &Item::object) == 0)
        m_AllItems.push_back({object, icon});
}

void TinyMapPosUpdater::Remove(Ref<Transform> object) {
    std::erase_if(m_AllItems, [&](const Item& item) { return item.object == object; });
}

void TinyMapPosUpdater::Update() {
    constexpr int kFramesPerUpdate = 5;
    // The count starts at 0 and wraps after 4, so the first placement comes with the fifth update.
    m_FrameCount = (m_FrameCount + 1) % kFramesPerUpdate;
    if (m_FrameCount != 0) return;
    // This must come before the loop, which uses the object without a test.
    std::erase_if(m_AllItems, [](const Item& item) { return !item.object; });
    for (const auto& [object, icon] : m_AllItems) {
        if (!icon) continue;
        const Vector3 place = object->Position();
        // World x and z become the map's x and y. With the focus at (100, 50) and 2 pixels to a
        // unit, an object at x = 110, z = 45 puts its icon at (20, -10).
        icon->SetLocalPosition({(Vector2(place.x, place.z) - m_Focus) * m_PixelsPerUnit, place.z});
        if (object == m_Myself) icon->SetLocalEulerAngles({0, 0, -object->LocalEulerAngles().y});
    }
}

}  // namespace noxa
