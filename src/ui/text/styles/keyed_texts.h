#pragma once

#include "engine/scene/component.h"

namespace noxa {

/// When it is created, has the scripts' "_CLS_InitTextComponent" style the text of its object by a key. Before the
/// scripts have started, `UIStyleManager` gives the colour and the size.
class TextStyle final : public Component {
public:
    static void Describe(TypeBuilder<TextStyle>& type);
    /// Forgets the script's function, which is otherwise looked up once.
    static void Clear();

    std::string stringKey;
    bool changed = false;  ///< It has been applied.
    int keyIndex = 0;      ///< For content tools.

private:
    void OnCreate() override;
};

/// When it is created, has the scripts' "_I18N_InitTextComponet" (so spelt) fill the text of its object by a key.
class TextI18N final : public Component {
public:
    static void Describe(TypeBuilder<TextI18N>& type);
    /// Forgets the script's function, which is otherwise looked up once.
    static void Clear();

    std::string stringKey;
    bool ifVertical = false;
    bool changed = false;  ///< It has run.

private:
    void OnCreate() override;
};

}  // namespace noxa
