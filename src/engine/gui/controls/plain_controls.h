#pragma once

#include <string>
#include <vector>

#include "engine/gui/rect_transform.h"
#include "engine/math/color.h"

namespace noxa {

class Button;
class Canvas;
class Dropdown;
class Image;
class InputField;
class ScrollView;
class SdfInputField;
class Slider;
class Text;
class Toggle;

/// Builds working controls of flat colours and the built-in font, for screens that must do without content. Each
/// turns an empty rectangle, which the caller places, into the control.
struct PlainControls {
    /// A new overlay canvas that pointers can hit.
    static Canvas& MakeOverlay(std::string name, int sortingOrder);
    static Image& MakePanel(RectTransform& rect);
    static Text& MakeLabel(RectTransform& rect, std::string text);
    static Button& MakeButton(RectTransform& rect, std::string label);
    static Toggle& MakeToggle(RectTransform& rect, std::string label);
    static Slider& MakeSlider(RectTransform& rect);
    static InputField& MakeInputField(RectTransform& rect, std::string placeholder);
    static SdfInputField& MakeSdfInputField(RectTransform& rect, std::string placeholder);
    static Dropdown& MakeDropdown(RectTransform& rect, const std::vector<std::string>& options);
    /// Vertical, with an empty content that hangs from its top.
    static ScrollView& MakeScrollView(RectTransform& rect);
};

}  // namespace noxa
