#pragma once

#include <string>
#include <vector>

#include "engine/gui/rect_transform.h"

namespace noxa {

/// Controls that exist for as long as they are asked for in every frame, stacked from the top of an area. A control
/// is known from frame to frame by its place in the order of the calls.
class ImmediateGui {
public:
    /// In pixels from the top left of the screen. Outside an area, controls stack on the whole screen.
    void BeginArea(Rect area);
    void EndArea();

    void Label(const std::string& text);
    /// Whether it was clicked in this frame.
    bool Button(const std::string& label);
    /// Shows the text, and returns it as the user has edited it.
    std::string TextField(const std::string& text);

private:
    friend class ImmediatePanel;

    enum class Kind { Label, Button, TextField };
    struct Row {
        Kind kind = Kind::Label;
        Ref<RectTransform> rect;
        bool used = false;  // Clicked or edited since the last pass.
    };

    void BeginPass();
    void EndPass();
    void Clear();
    Row& NextRow(Kind kind);
    void Build(size_t index);

    Ref<RectTransform> m_Canvas;
    std::vector<Row> m_Rows;
    size_t m_Next = 0;
    Rect m_Free;  // What is left of the area.
};

/// The base of developer panels that describe their controls anew in every frame, on top of everything else. A class
/// that overrides `OnDisable` calls the base's.
class ImmediatePanel : public Component {
public:
    static void Describe(TypeBuilder<ImmediatePanel>& type);

protected:
    /// Runs once a frame, with the late updates.
    virtual void OnGui(ImmediateGui& gui) = 0;
    void OnDisable() override { m_Gui.Clear(); }

private:
    void LateUpdate() final;

    ImmediateGui m_Gui;
};

}  // namespace noxa
