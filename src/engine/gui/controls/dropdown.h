#pragma once

#include "engine/gui/controls/selectable.h"
#include "engine/reflect/event.h"

namespace noxa {

class Canvas;
class Image;
class TextGraphic;
class Toggle;

/// One choice out of a list that opens on a click.
///
/// The list is a copy of `listTemplate`, an inactive child that holds one `Toggle` as the pattern of an item. The
/// item's parent is sized to the items, and may be the content of a scroll view.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    struct Option {
        static void Describe(TypeBuilder<Option>& type);

        std::string text;
        Ref<Sprite> image;
    };

    static void Describe(TypeBuilder<Dropdown>& type);

    int GetValue() const { return m_Value; }
    /// Clamps to the options. The event fires if that changes the value.
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }

    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    /// Call it after changing `options` directly.
    void RefreshShownValue();

    /// Throws `Error` without a usable template.
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& event) override;

    std::vector<Option> options;
    Ref<RectTransform> listTemplate;
    Ref<TextGraphic> captionText;
    Ref<Image> captionImage;
    /// Within the template's item.
    Ref<TextGraphic> itemText;
    Ref<Image> itemImage;
    Event<int> onValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    void FillList(RectTransform& list, const Toggle& pattern);
    void AddBlocker(const Canvas& canvas);

    int m_Value = 0;
    Ref<SceneObject> m_List;
    Ref<SceneObject> m_Blocker;
};

}  // namespace noxa
