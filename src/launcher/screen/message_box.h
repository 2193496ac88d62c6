#pragma once

#include <string>

#include "engine/core/service.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/text/text_graphic.h"

namespace noxa {

/// The question that is open, if any. One record serves all: a second question replaces the first one's words, and
/// one click answers both.
struct UIData {
    static UIData& Get() { return Service<UIData>(); }

    /// Closes the question. Only the second button, index 1, means yes.
    void Answer(int index);

    bool msg_Result = false;
    /// The box does not show the record yet.
    bool msg_Dirty = true;
    bool msg_Enabled = false;
    bool msg_WaitInput = false;
    std::string msg_Title;
    std::string msg_Content;
    /// An empty label hides its button.
    std::string msg_Button1Label;
    std::string msg_Button2Label;
    /// Tells a caller that it was answered even if another has asked again since.
    int answerCount = 0;
};

/// The controls of a box with two buttons.
struct GP_MessageBoxUI {
    static void Describe(TypeBuilder<GP_MessageBoxUI>& type);

    /// A box that needs no content, for questions that come while there is no launcher screen.
    static GP_MessageBoxUI MakeBuiltIn();

    /// Makes the buttons answer the open question.
    void ConnectButtons() const;
    void Show(const UIData& data) const;

    Ref<SceneObject> Root;
    Ref<Button> Button1;
    Ref<Button> Button2;
    Ref<TextGraphic> Title;
    Ref<TextGraphic> Content;
    Ref<TextGraphic> ButtonLabel1;
    Ref<TextGraphic> ButtonLabel2;
};

}  // namespace noxa
