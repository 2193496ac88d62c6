/*
 * Passes a text and its key to a script function once, when the component is created. Both
 * components check the same things first: a global switch, the changed flag and an empty key. The
 * two script functions sit in one shared TextHooks service, so Clear acts for all components of
 * its type.
 */
#include "ui/text/styles/keyed_texts.h"

#include "engine/core/text.h"
#include "engine/gui/text/text_graphic.h"
#include "framework/app_const.h"
#include "framework/lua/cached_lua_function.h"
#include "framework/lua/lua_script_mgr.h"
#include "ui/text/styles/ui_style_manager.h"

namespace noxa {

namespace {

struct TextHooks {
    CachedLuaFunction style{"_CLS_InitTextComponent"};
    CachedLuaFunction localise{"_I18N_InitTextComponet"};
};

// An unknown key leaves the label untouched. A font size that does not parse, or is not above 0,
// still lets the colour through.
void ApplyColorTable(TextGraphic& label, const std::string& key) {
    const UIStyle_ColorInfo* style = UIStyleManager::Instance().GetStyleSettingByKey(key);
    if (!style) return;
    label.SetColor(style->color);
    if (const int size = text::ParseInt(style->fontSize).value_or(0); size > 0)
        label.SetFontSize(static_cast<float>(size));
}

}  // namespace

void TextStyle::Describe(TypeBuilder<TextStyle>& type) {
    // The changed flag is not among the described fields, so it is not stored with the content.
    type.Field("stringKey", &TextStyle::stringKey, Stored).Field("keyIndex", &TextStyle::keyIndex, Stored);
}

void TextStyle::Clear() {
    Service<TextHooks>().style.function.Dispose();
}

void TextStyle::OnCreate() {
    if (!AppConst::TextStylePlayingUpdate || changed || stringKey.empty()) return;
    // Set before the label is looked up, so an object without a text also counts as done.
    changed = true;
    auto* label = Owner().GetComponent<TextGraphic>();
    if (!label) return;
    if (!LuaScriptMgr::Instance().Inited()) return ApplyColorTable(*label, stringKey);
    Service<TextHooks>().style(label, stringKey);
}

void TextI18N::Describe(TypeBuilder<TextI18N>& type) {
    type.Field("stringKey", &TextI18N::stringKey, Stored).Field("ifVertical", &TextI18N::ifVertical, Stored);
}

void TextI18N::Clear() {
    Service<TextHooks>().localise.function.Dispose();
}

void TextI18N::OnCreate() {
    if (!AppConst::I18NTextPlayingUpdate || changed || stringKey.empty()) return;
    changed = true;
    auto* label = Owner().GetComponent<TextGraphic>();
    if (label) Service<TextHooks>().localise(label, stringKey, ifVertical);
}

}  // namespace noxa
