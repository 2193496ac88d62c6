#pragma once

#include "framework/facade/view.h"

namespace noxa {

class Image;
class RectTransform;
class Slider;
class TextGraphic;

/// The screen that stays up while the scripts get ready: a message line, a progress bar and changing tips. A scene
/// places it and sets its controls, of which any may be missing; the facade's launch messages drive it.
///
/// While a store reviews the build it shows the message alone, in `ProcessText`.
class LaunchManager final : public View {
public:
    static void Describe(TypeBuilder<LaunchManager>& type);

    void OnMessage(const IMessage& message) override;

    void ShowPanel(bool bShow);
    void ShowMessage(std::string strMessage);
    /// `val` is what is done, and the total. The bar hides when they meet.
    void ShowProgress(Vector2 val);
    /// Moves the bar, and adds its percentage to the message.
    void ChangeProgress(float value);
    /// Makes a picture file the background.
    void LoadPNGtoSprite(const std::string& fullPath);

    Ref<RectTransform> LaucherPanel;
    Ref<Slider> Process;
    Ref<TextGraphic> Message;
    Ref<TextGraphic> ProcessText;
    Ref<TextGraphic> Tips;
    Ref<Image> backASImg;

private:
    void OnCreate() override;
    void OnDestroy() override;
    Routine UpdateTips();

    std::string messageText;
    std::vector<std::string> tipsList;
    Routine CorUpdateTips;
};

}  // namespace noxa
