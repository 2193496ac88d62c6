#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace noxa {

/// A numbered look for texts. It has an outline, a shadow or neither.
class TextStyleInfo {
public:
    static void Describe(TypeBuilder<TextStyleInfo>& type);

    bool HasOutline() const { return m_HasOutline; }
    bool HasShadow() const { return m_HasShadow; }
    /// Switching either on switches the other off.
    void SetHasOutline(bool wanted);
    void SetHasShadow(bool wanted);

    int id = -1;
    std::string desc = "文本描述";  ///< For authors.
    Color color = Color::white;
    bool hasFontSize = true;
    int fontSize = 20;
    bool hasGradient = false;
    Color topColor = Color::white;
    Color bottomColor = Color::white;
    Color outlineColor = Color::white;
    float outlineWidth = 1;
    Color shadowColor = Color::white;
    float shadowWidth = 1;
    float offsetX = 0;  ///< Of the shadow.
    float offsetY = 0;

private:
    bool m_HasOutline = false;
    bool m_HasShadow = false;
};

/// The component of a style template.
class TextStyleList final : public Component {
public:
    static void Describe(TypeBuilder<TextStyleList>& type);

    /// The first with that number, or a new one with the defaults.
    std::shared_ptr<TextStyleInfo> FindTextStyle(int id) const;
    const std::vector<std::shared_ptr<TextStyleInfo>>& GetAllTextStyleInfos() const { return textStyleList; }
    void SortTextStyleList();

    std::vector<std::shared_ptr<TextStyleInfo>> textStyleList;
};

}  // namespace noxa
