#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/gui/rect_transform.h"

namespace noxa {

class Image;
class ScrollView;
class Slider;
class Sprite;
class Texture2D;

/// Lets the player pan and zoom a photo, and saves what a square window shows of it as a JPEG file.
class ImageClipHelp final : public Component {
public:
    static void Describe(TypeBuilder<ImageClipHelp>& type);

    static constexpr int WIDTH = 512;
    static constexpr int HEIGHT = 512;

    /// Fires with the path of each file that was really written. The native bridge passes it on to the scripts.
    static Signal<const std::string&>& Saved();

    void SetSrc(std::string path);
    void ClearSrc();
    /// Does nothing without a picture. What lies outside the picture is white.
    void Save(const std::string& savePath);
    /// The zoom is the value up to 1, and its square above.
    void OnScaleChange(float value);
    void ResetScale();

    Ref<Image> imageCom;
    Ref<ScrollView> scrollRect;
    Ref<RectTransform> viewPort;  ///< Only kept.
    Ref<RectTransform> scaleTarget;
    Ref<Slider> scaleOper;

private:
    void OnDestroy() override { ClearSrc(); }
    Routine Load(std::string path);

    float m_CurrScale = 1;
    Ref<Texture2D> m_SrcTexture;
    Ref<Sprite> m_Sprite;
    Routine m_Loading;
};

}  // namespace noxa
