#pragma once

#include "engine/scene/component.h"

namespace noxa {

class Font;

struct UISingleDynamicFont {
    static void Describe(TypeBuilder<UISingleDynamicFont>& type);

    Ref<Font> font;
    int size = 0;
    std::string text;
};

/// Has glyphs rasterised when its object is created, ahead of their first use.
class UIInitDynamicFont final : public Component {
public:
    static void Describe(TypeBuilder<UIInitDynamicFont>& type);

    std::vector<UISingleDynamicFont> fontList;

private:
    void OnCreate() override;
};

}  // namespace noxa
