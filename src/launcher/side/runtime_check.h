#pragma once

#include "engine/gui/text/text_graphic.h"

namespace noxa {

/// Shows on a device whether the preferences last from run to run, and whether the package can be read.
class GP_RuntimeTest final : public Component {
public:
    static void Describe(TypeBuilder<GP_RuntimeTest>& type);

    Ref<TextGraphic> output;

private:
    void Start() override { StartRoutine(Run()); }

    Routine Run();
    void Append(const std::string& text);
};

}  // namespace noxa
