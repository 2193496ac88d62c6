/*
 * On creation, walks a stored list of font, size and text and requests the characters of each text
 * at its size.
 */
#include "ui/text/ui_init_dynamic_font.h"

#include "engine/gui/text/font.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void UISingleDynamicFont::Describe(TypeBuilder<UISingleDynamicFont>& type) {
    type.Field("font", &UISingleDynamicFont::font, Stored)
        .Field("size", &UISingleDynamicFont::size, Stored)
        .Field("text", &UISingleDynamicFont::text, Stored);
}

void UIInitDynamicFont::Describe(TypeBuilder<UIInitDynamicFont>& type) {
    type.Field("fontList", &UIInitDynamicFont::fontList, Stored);
}

void UIInitDynamicFont::OnCreate() {
    for (const UISingleDynamicFont& entry : fontList) {
        // An entry with no font, or with one that is not dynamic, is passed over without stopping
        // the rest.
        if (entry.font && entry.font->IsDynamic()) entry.font->RequestCharacters(entry.text, entry.size);
    }
}

}  // namespace noxa
