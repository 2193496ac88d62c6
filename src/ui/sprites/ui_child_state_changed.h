#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace noxa {

class AS_Image;
class AS_Toggle;
class SimpleSdfText;
class Sprite;
class TextStyleNew;

enum class UIChildChangeStateEnum { Normal, Highlighted, Pressed, Disabled };
void Describe(TypeBuilder<UIChildChangeStateEnum>& type);

struct UIImageChangedInfo {
    static void Describe(TypeBuilder<UIImageChangedInfo>& type);

    UIChildChangeStateEnum StateEnum = UIChildChangeStateEnum::Normal;
    Ref<Sprite> image;  ///< For authors.
    std::string spriteId;
};

/// An image's ids; the first for a state counts.
struct UIImageChangedListInfo {
    static void Describe(TypeBuilder<UIImageChangedListInfo>& type);

    Ref<AS_Image> sourceImage;
    std::vector<std::shared_ptr<UIImageChangedInfo>> spriteInfo;
};

struct UITextChangedInfoTextData {
    static void Describe(TypeBuilder<UITextChangedInfoTextData>& type);

    int styleID = -1;
    Color color = Color::white;  ///< Used without a style, and for a label that cannot take one.
};

struct UITextChangedInfo {
    static void Describe(TypeBuilder<UITextChangedInfo>& type);

    UIChildChangeStateEnum stateEnum = UIChildChangeStateEnum::Normal;
    std::shared_ptr<UITextChangedInfoTextData> textData;
};

/// A label's looks; all of a state are applied, in order.
struct UITextChangedListInfo {
    static void Describe(TypeBuilder<UITextChangedListInfo>& type);

    void FindTextStyle();

    Ref<SimpleSdfText> label;
    std::vector<std::shared_ptr<UITextChangedInfo>> textInfo;
    Ref<TextStyleNew> textStyle;  ///< The one on the label's object.
};

/// Switches the sprite ids and text styles of a toggle's children with its state: `Highlighted` while it is on,
/// `Normal` while it is off, `Disabled` if it is not interactable when it is looked at. Only scripts choose `Pressed`.
class UIChildStateChanged final : public Component {
public:
    static void Describe(TypeBuilder<UIChildStateChanged>& type);

    /// Lasts until the toggle next changes.
    void SetShowState(UIChildChangeStateEnum state);
    /// Lasts until `CloseForceSelect`.
    void SetForceSelectShowState(UIChildChangeStateEnum state);
    void CloseForceSelect();
    void OnToggleValueChanged(bool isOn);

    /// Finds the labels' styles again; for after a change of `textList`.
    void BuildAllChildTextInfoToListInfo();

    std::vector<std::shared_ptr<UIImageChangedListInfo>> imageList;
    std::vector<std::shared_ptr<UITextChangedListInfo>> textList;
    UIChildChangeStateEnum curShowState = UIChildChangeStateEnum::Normal;
    bool isCloseAutoSelectState = false;

private:
    void Start() override;
    void OnDestroy() override;
    void FollowToggle();
    void UpdateImage(const UIImageChangedListInfo& record) const;
    void UpdateText(const UITextChangedListInfo& record) const;

    Ref<AS_Toggle> m_Toggle;
};

}  // namespace noxa
