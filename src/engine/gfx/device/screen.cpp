/*
 * Keeps the state of the one screen and ties it to the application's phases: window events are
 * pumped in the input phase, the back buffer is shown in the present phase. Size, orientation and
 * the wish to stay awake can be set before `Open`, which passes them on or works from them. The
 * back buffer follows the size lazily: a change of resolution leaves it alone until it is next
 * asked for.
 */
#include "engine/gfx/device/screen.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/gfx/device/device.h"
#include "engine/gfx/device/surface.h"
#include "engine/gfx/pipeline/render_pipeline.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"
#include "engine/scene/application.h"

namespace noxa {
namespace {

struct ScreenState {
    void Present() {
        surface->Show(Screen::BackBuffer());
        device->Flush();
    }

    int width = Screen::Options().width;
    int height = Screen::Options().height;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    std::optional<bool> heldUpright;  ///< The way the game is held, from the setting "Orientation".
    bool keepsAwake = false;
    // Members end in reverse order, so the device goes before the surface whose context it needs.
    std::unique_ptr<Surface> surface;
    std::optional<Device> device;
    Ref<RenderTexture> backBuffer;
    Signal<const SDL_Event&> windowEvents;
};

ScreenState& State() {
    return Service<ScreenState>();
}

// `AutoRotation` counts as not upright, so callers must deal with it first.
bool IsUpright(ScreenOrientation orientation) {
    return orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
}

}  // namespace

void Describe(TypeBuilder<ScreenOrientation>& type) {
    using enum ScreenOrientation;
    type.Constant("Portrait", Portrait)
        .Constant("PortraitUpsideDown", PortraitUpsideDown)
        .Constant("LandscapeLeft", LandscapeLeft)
        .Constant("LandscapeRight", LandscapeRight)
        .Constant("AutoRotation", AutoRotation);
}

void Screen::Describe(TypeBuilder<Screen>& type) {
    type.StaticProperty("width", &Width, Scripted)
        .StaticProperty("height", &Height, Scripted)
        .StaticProperty("safeArea", &SafeArea, Scripted)
        .StaticProperty("dpi", &Dpi, Scripted)
        .StaticProperty("orientation", &Orientation, &SetOrientation, Scripted)
        .StaticProperty("keepsAwake", &KeepsAwake, &SetKeepsAwake, Scripted)
        .Static("SetResolution", &SetResolution, Scripted);
}

void Screen::Open(const Options& options) {
    if (IsOpen()) throw Error("The screen is open already");
    ScreenState& state = State();
    const std::string held = Settings::Text("Orientation", "");
    if (held == "Landscape" || held == "Portrait") {
        state.heldUpright = held == "Portrait";
    } else if (!held.empty()) {
        throw Error(Format("The setting Orientation must be Landscape or Portrait, not \"{0}\"", held));
    }
    // A square counts as lying. Held as `Portrait`, 1280 by 720 opens as 720 by 1280.
    const bool turned = state.heldUpright && *state.heldUpright != (options.height > options.width);
    // On a first opening there is no surface yet, so this checks and records the size without
    // resizing anything.
    SetResolution(turned ? options.height : options.width, turned ? options.width : options.height);
    state.surface = options.headless ? Surface::OpenHeadless() : Surface::OpenWindow(options);
    state.surface->KeepAwake(state.keepsAwake);
    // The device needs a current context, so it is made after the surface.
    state.device.emplace();
    Application::On(Phase::Input).Connect([&state] { state.surface->PumpEvents(); });
    Application::On(Phase::Present).Connect([&state] { state.Present(); });
    RenderPipeline::Start();
}

bool Screen::IsOpen() {
    return Device::Current() != nullptr;
}

int Screen::Width() {
    return State().width;
}

int Screen::Height() {
    return State().height;
}

void Screen::SetResolution(int width, int height) {
    Picture::CheckSize(width, height);
    ScreenState& state = State();
    // An unchanged size ends here, which also makes turning a square harmless.
    if (width == state.width && height == state.height) return;
    state.width = width;
    state.height = height;
    if (state.surface) state.surface->Resize(width, height);
}

Rect Screen::SafeArea() {
    const std::vector<std::string> edges = text::Split(Settings::Text("SafeAreaInsets", "0,0,0,0"), ',');
    Vector4 insets;
    for (int edge = 0; edge < 4; ++edge) {
        // With any count but four no edge is parsed, so "40,0" throws at the first one.
        const auto inset = edges.size() == 4 ? text::ParseFloat(edges[edge]) : std::nullopt;
        if (!inset) throw Error("The setting SafeAreaInsets must be four numbers with commas between them");
        insets[edge] = *inset;
    }
    // Each quarter turn from landscape left, clockwise as the phone is seen, moves every inset on to the next side.
    using enum ScreenOrientation;
    const ScreenOrientation way = Orientation();
    const int turns = way == Portrait ? 1 : way == LandscapeRight ? 2 : way == PortraitUpsideDown ? 3 : 0;
    // The order is left, bottom, right, top. An inset of 40 at the left in `LandscapeLeft` lies at
    // the top after one turn, in `Portrait`, and at the right after two.
    for (int turn = 0; turn < turns; ++turn) insets = {insets.y, insets.z, insets.w, insets.x};
    // On 1280 by 720, "40,0,40,0" leaves the area from (40, 0) to (1240, 720).
    return Rect::MinMax({insets.x, insets.y}, Size() - Vector2(insets.z, insets.w));
}

float Screen::Dpi() {
    return Settings::Number("Dpi", 160);
}

ScreenOrientation Screen::Orientation() {
    const ScreenOrientation asked = State().orientation;
    const bool upright = Height() > Width();
    // What was asked for counts only while it fits the shape of the screen; a square fits all. If
    // `LandscapeRight` was asked for and the resolution is then set to 720 by 1280, the answer is
    // `Portrait`.
    if (asked != ScreenOrientation::AutoRotation && (IsUpright(asked) == upright || Width() == Height())) return asked;
    return upright ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    // Numbers outside the enumeration go to its nearest end: 0 becomes `Portrait`, 9 becomes
    // `AutoRotation`. This relies on the order in which the constants are declared.
    orientation = Clamp(orientation, ScreenOrientation::Portrait, ScreenOrientation::AutoRotation);
    const std::optional<bool> held = State().heldUpright;
    // `AutoRotation` passes however the game is held, since it turns nothing by itself.
    if (held && orientation != ScreenOrientation::AutoRotation && IsUpright(orientation) != *held) return;
    State().orientation = orientation;
    if (State().orientation == ScreenOrientation::AutoRotation) return;
    if (IsUpright(State().orientation) != (Height() > Width())) SetResolution(Height(), Width());
}

bool Screen::KeepsAwake() {
    return State().keepsAwake;
}

void Screen::SetKeepsAwake(bool awake) {
    State().keepsAwake = awake;
    if (State().surface) State().surface->KeepAwake(awake);
}

RenderTexture& Screen::BackBuffer() {
    Ref<RenderTexture>& buffer = State().backBuffer;
    // The state lets go of the old buffer before destroying it, so it never holds a destroyed one.
    // A reference from an earlier call must not be kept across a change of size.
    if (buffer && buffer->Size() != Size()) std::exchange(buffer, nullptr)->Destroy();
    if (!buffer) {
        buffer = Create<RenderTexture>(TargetDescription{Width(), Height(), 24});
        buffer->SetName("BackBuffer");
    }
    return *buffer;
}

Picture Screen::Capture() {
    // One of an earlier size still holds the last picture.
    Picture picture = (State().backBuffer ? *State().backBuffer : BackBuffer()).ReadPixels();
    // Drawing may leave any alpha behind, which would make parts of a saved picture see-through.
    for (Color32& pixel : picture.pixels) pixel.a = 255;
    return picture;
}

void Screen::SaveScreenshot(const std::filesystem::path& pngFile) {
    WriteFileAtomically(pngFile, Capture().EncodePng());
}

// Also null before the screen is opened.
SDL_Window* Screen::Window() {
    return State().surface ? State().surface->Window() : nullptr;
}

Signal<const SDL_Event&>& Screen::WindowEvents() {
    return State().windowEvents;
}

}  // namespace noxa
