/*
 * Adds the interface's types to the type registry in groups, from rectangles and canvases to text,
 * and then registers the font formats and the distance-field shader.
 */
#include "engine/gui/types.h"

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/canvas_group.h"
#include "engine/gui/canvas/canvas_scaler.h"
#include "engine/gui/graphics/image.h"
#include "engine/gui/graphics/mask.h"
#include "engine/gui/graphics/raw_image.h"
#include "engine/gui/graphics/rect_mask.h"
#include "engine/gui/layout/content_size_fitter.h"
#include "engine/gui/layout/grid_layout_group.h"
#include "engine/gui/layout/layout_element.h"
#include "engine/gui/layout/linear_layout_group.h"
#include "engine/gui/rect_mapping.h"
#include "engine/gui/text/sdf_shader.h"
#include "engine/gui/text/text.h"
#include "engine/gui/text/world_sdf_text.h"
#include "engine/reflect/registry.h"

namespace noxa {

void RegisterGuiTypes(TypeRegistry& registry) {
    // Each group below goes in under this same name.
    constexpr std::string_view engine = TypeRegistry::kEngine;
    registry.Add<RectTransform, Axis, Alignment, RectMapping, UiComponent>(engine);
    // Nested enums such as CanvasScaler::ScaleMode stand beside their class, since naming the
    // class does not name them.
    registry.Add<Canvas, RenderMode, CanvasScaler, CanvasScaler::ScaleMode, CanvasScaler::ScreenMatchMode, CanvasGroup,
                 GraphicRaycaster>(engine);
    registry.Add<Graphic, MeshModifier, UiVertex, VertexBuilder, Image, ImageType, FillMethod, RawImage, Mask, RectMask>(engine);
    registry.Add<Layout, LayoutElement, Insets, LayoutGroup, LinearLayoutGroup, HorizontalLayoutGroup, VerticalLayoutGroup,
                 GridLayoutGroup, GridLayoutGroup::Corner, GridLayoutGroup::Constraint, ContentSizeFitter, FitMode>(engine);
    // Nothing here finds types by itself: a new text type has to be added to this list.
    registry.Add<Font, FontStyle, Glyph, TextGraphic, Text, HorizontalOverflow, VerticalOverflow, SdfText, WorldSdfText,
                 TextOverflow, VertexGradient, TextLink>(engine);

    // These two calls take no registry, and run once all the types above are in it.
    Font::RegisterFormats();
    RegisterSdfShader();
}

}  // namespace noxa
