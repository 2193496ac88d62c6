/*
 * Loads a picture from disk, lets the user zoom and scroll it, and saves what the window shows as
 * a JPEG. `SetSrc` starts a coroutine that fills the texture and the sprite, `OnScaleChange` keeps
 * the zoom, and `Save` recomputes the visible part from texture, zoom and scroll position instead
 * of capturing the screen.
 */
#include "ui/features/image_clip_help.h"

#include "engine/core/service.h"
#include "engine/gfx/resources/sprite.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gui/controls/scroll_view.h"
#include "engine/gui/controls/slider.h"
#include "engine/gui/graphics/image.h"
#include "engine/os/files.h"
#include "engine/os/web/web_request.h"

namespace noxa {
namespace {

struct Notices {
    Signal<const std::string&> saved;
};

/// Where the window begins, in pixels of the zoomed picture. A picture that is smaller lies in its middle.
float WindowStart(float zoomed, float window, float scrolled) {
    // A picture of 400 in a window of 600 starts at -100, which leaves 100 free on either side.
    // One of 1000, scrolled halfway, starts at 200.
    return zoomed <= window ? (zoomed - window) / 2 : std::trunc((zoomed - window) * scrolled);
}

}  // namespace

void ImageClipHelp::Describe(TypeBuilder<ImageClipHelp>& type) {
    using I = ImageClipHelp;
    type.Field("imageCom", &I::imageCom, Stored)
        .Field("scrollRect", &I::scrollRect, Stored)
        .Field("viewPort", &I::viewPort, Stored)
        .Field("scaleTarget", &I::scaleTarget, Stored)
        .Field("scaleOper", &I::scaleOper, Stored)
        .Method("SetSrc", &I::SetSrc, Scripted)
        .Method("ClearSrc", &I::ClearSrc, Scripted)
        .Method("Save", &I::Save, Scripted)
        .Method("OnScaleChange", &I::OnScaleChange, Scripted)
        .Method("ResetScale", &I::ResetScale, Scripted);
}

// All instances share one signal, so a listener hears of each save and has only the path to tell
// them apart.
Signal<const std::string&>& ImageClipHelp::Saved() {
    return Service<Notices>().saved;
}

void ImageClipHelp::SetSrc(std::string path) {
    ClearSrc();
    m_Loading = StartRoutine(Load(std::move(path)));
}

void ImageClipHelp::ClearSrc() {
    // Stopped first, or a load still under way could show its picture after the clearing. The
    // image then lets go of the sprite before it is destroyed, and the sprite goes before its
    // texture.
    m_Loading.Stop();
    if (imageCom) imageCom->SetSprite(nullptr);
    if (m_Sprite) m_Sprite->DestroyImmediate();
    if (m_SrcTexture) m_SrcTexture->DestroyImmediate();
}

Routine ImageClipHelp::Load(std::string path) {
    WebRequest request = WebRequest::Get("file://" + path);
    Log::Error("fullpath = file://{0}", path);
    const Task<> reading = request.Send();
    co_await reading;

    // A failed request is only logged; whether there is a picture is decided by `LoadImage` below.
    if (!request.Succeeded()) Log::Error(request.ErrorMessage());
    ResetScale();
    auto& texture = Create<Texture2D>();
    if (!texture.LoadImage(request.Data())) {
        texture.DestroyImmediate();
        Log::Error("no got ");
        co_return;
    }
    Log::Error("got ");
    Log::Error("srcTexture2D.width = {0},srcTexture2D.height = {1}", texture.Width(), texture.Height());
    texture.wrapMode = TextureWrap::Clamp;
    // Set only after decoding, so the new texture is not there for `Save` any earlier.
    m_SrcTexture = texture;
    m_Sprite = Sprite::Of(texture, Rect::MinMax({}, texture.Size()));
    if (imageCom) imageCom->SetSprite(m_Sprite);
}

void ImageClipHelp::Save(const std::string& savePath) {
    if (!m_SrcTexture) return;
    const Vector2 zoomed = m_SrcTexture->Size() * m_CurrScale;
    const Vector2 scrolled = scrollRect ? scrollRect->NormalizedPosition() : Vector2(0.5f);
    const Vector2 start(WindowStart(zoomed.x, WIDTH, scrolled.x), WindowStart(zoomed.y, HEIGHT, scrolled.y));

    // Starts out white, and pixels outside the picture keep that colour.
    Picture crop(WIDTH, HEIGHT, Color32::From(Color::white));
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // With the start at -100 and a zoomed width of 400, x = 0 gives -0.25 and stays white,
            // while x = 100 gives 0, the picture's edge.
            const Vector2 uv = (start + Vector2(x, y)) / zoomed;
            if (uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1)
                crop.At(x, y) = Color32::From(m_SrcTexture->GetPixelBilinear(uv.x, uv.y));
        }
    }
    if (RunLogged([&] { WriteFileAtomically(savePath, crop.EncodeJpeg(100)); })) Saved().Fire(savePath);
}

void ImageClipHelp::OnScaleChange(float value) {
    // Above 1 the zoom grows with the square: 0.5 stays 0.5, 2 becomes 4 and 3 becomes 9. Both
    // rules give 1 at 1, so there is no jump.
    m_CurrScale = value <= 1 ? value : value * value;
    if (scaleTarget) scaleTarget->SetLocalScale({m_CurrScale, m_CurrScale, 1});
}

void ImageClipHelp::ResetScale() {
    if (scaleOper) scaleOper->SetValue(1);
    // Called directly too, so that the zoom returns to 1 even without a slider.
    OnScaleChange(1);
}

}  // namespace noxa
