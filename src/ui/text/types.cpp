/*
 * Hands the components of the UI text code, and the types they use, to the type registry in a
 * single call.
 */
#include "ui/text/types.h"

#include "engine/reflect/registry.h"
#include "ui/text/effects/gradient_color.h"
#include "ui/text/effects/text_gradient.h"
#include "ui/text/effects/text_spacing.h"
#include "ui/text/effects/text_underline.h"
#include "ui/text/effects/ui_image_repect.h"
#include "ui/text/effects/ui_mirror_reflection.h"
#include "ui/text/effects/underline.h"
#include "ui/text/links/rich_text.h"
#include "ui/text/links/ui_sdf_hyperlink_receiver.h"
#include "ui/text/links/ui_text_extend.h"
#include "ui/text/styles/keyed_texts.h"
#include "ui/text/styles/simple_sdf_text.h"
#include "ui/text/styles/text_style_manager.h"
#include "ui/text/styles/text_style_new.h"
#include "ui/text/ui_init_dynamic_font.h"

namespace noxa {

void RegisterUiTextTypes(TypeRegistry& registry) {
    // TextStyleInfo is no component, but it describes its own fields and is held by TextStyleList,
    // so it is listed beside it. These four share a string that the calls for the other types do
    // not use.
    registry.Add<TextStyleManager, TextStyleList, TextStyleInfo, TextStyleNew>("Noxa.UIStyle");
    registry.Add<SimpleSdfText>("SdfUnderlay");
    registry.Add<TextStyle, TextI18N, UIInitDynamicFont>();
    // Nested types such as EmojiSizeMode are listed by themselves, next to the type that contains
    // them.
    registry.Add<RichText, RichText::EmojiSizeMode, UITextExtend, UISdfHyperlinkReceiver>();
    registry.Add<GradientColor, GradientColor::GradientType, TextGradient, TextSpacing, TextUnderline, Underline,
                 UIImageRepect, UIMirrorReflection>();
}

}  // namespace noxa
