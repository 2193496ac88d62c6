/*
 * Describes text styles and keeps a list of them that is searched by id. A style has an outline or
 * a shadow but not both, so these two switches are described as properties with setters and the
 * rest as plain fields. List entries may be null, which both the search and the sort allow for.
 */
#include "ui/text/styles/text_style_info.h"

#include "engine/scene/scene_object.h"

namespace noxa {

void TextStyleInfo::Describe(TypeBuilder<TextStyleInfo>& type) {
    using Self = TextStyleInfo;
    constexpr MemberFlags flags = Stored | Scripted;
    type.Field("id", &Self::id, flags)
        .Field("desc", &Self::desc, flags)
        .Field("color", &Self::color, flags)
        .Field("hasFontSize", &Self::hasFontSize, flags)
        .Field("fontSize", &Self::fontSize, flags)
        .Field("hasGradient", &Self::hasGradient, flags)
        .Field("topColor", &Self::topColor, flags)
        .Field("bottomColor", &Self::bottomColor, flags)
        .Property("hasOutline", &Self::HasOutline, &Self::SetHasOutline, flags)
        .Field("outlineColor", &Self::outlineColor, flags)
        .Field("outlineWidth", &Self::outlineWidth, flags)
        .Property("hasShadow", &Self::HasShadow, &Self::SetHasShadow, flags)
        .Field("shadowColor", &Self::shadowColor, flags)
        .Field("shadowWidth", &Self::shadowWidth, flags)
        .Field("offsetX", &Self::offsetX, flags)
        .Field("offsetY", &Self::offsetY, flags);
}

void TextStyleInfo::SetHasOutline(bool wanted) {
    m_HasOutline = wanted;
    // Only switching on affects the other effect; switching off leaves it alone, so a style can
    // have neither.
    if (wanted) m_HasShadow = false;
}

void TextStyleInfo::SetHasShadow(bool wanted) {
    m_HasShadow = wanted;
    if (wanted) m_HasOutline = false;
}

void TextStyleList::Describe(TypeBuilder<TextStyleList>& type) {
    type.Field("textStyleList", &TextStyleList::textStyleList, Stored);
}

// Never returns null. An unknown id gives a new default style that is not in the list, while a
// found one is shared with it. Of several styles with the same id the first wins.
std::shared_ptr<TextStyleInfo> TextStyleList::FindTextStyle(int id) const {
    const auto found =
        std::ranges::find_if(textStyleList, [id](const auto& style) { return style && style->id == id; });
    return found != textStyleList.end() ? *found : std::make_shared<TextStyleInfo>();
}

void TextStyleList::SortTextStyleList() {
    // Null entries count as id -1 and so come before ids from 0 up. The sort is stable, so among
    // equal ids FindTextStyle still finds the same one.
    std::ranges::stable_sort(textStyleList, {}, [](const auto& style) { return style ? style->id : -1; });
}

}  // namespace noxa
