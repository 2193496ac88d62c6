#pragma once

#include <cstdint>

namespace noxa {

// Materials hold these as numbers, in properties such as "_SrcBlend", "_ZTest" and "_Cull".
enum class BlendFactor : uint8_t {
    Zero,
    One,
    DstColor,
    SrcColor,
    OneMinusDstColor,
    SrcAlpha,
    OneMinusSrcColor,
    DstAlpha,
    OneMinusDstAlpha,
    SrcAlphaSaturate,
    OneMinusSrcAlpha,
};
enum class BlendOp : uint8_t { Add, Subtract, ReverseSubtract, Min, Max };
enum class Comparison : uint8_t { Disabled, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class CullMode : uint8_t { Off, Front, Back };
enum class StencilOp : uint8_t { Keep, Zero, Replace, Increment, Decrement, Invert };

struct StencilState {
    bool operator==(const StencilState&) const = default;

    uint8_t reference = 0;
    Comparison test = Comparison::Disabled;
    StencilOp onPass = StencilOp::Keep;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;
};

/// The fixed functions of one draw.
struct RenderState {
    static constexpr uint8_t kAlpha = 1, kBlue = 2, kGreen = 4, kRed = 8;

    bool operator==(const RenderState&) const = default;

    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::Zero;
    BlendFactor sourceAlpha = BlendFactor::One;
    BlendFactor destinationAlpha = BlendFactor::Zero;
    BlendOp blendOp = BlendOp::Add;
    Comparison depthTest = Comparison::LessEqual;
    bool depthWrite = true;
    CullMode cull = CullMode::Back;
    uint8_t colorMask = kRed | kGreen | kBlue | kAlpha;
    StencilState stencil;
    float offsetFactor = 0;
    float offsetUnits = 0;
};

/// When a material draws. Up to `kLastOpaque` draws are grouped by state; later ones go from far to near.
namespace render_queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
inline constexpr int kLastOpaque = 2500;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
inline constexpr int kLast = 5000;
}  // namespace render_queue

}  // namespace noxa
