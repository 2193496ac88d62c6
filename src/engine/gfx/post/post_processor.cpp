/*
 * Draws bloom and colour lookup over a picture, with the settings that the volume stack has
 * blended. Apply lets Glow build a blurred texture at half size, then mixes it and the lookup
 * table into a single blit from source to destination. VolumeStack::Update has to run for the
 * camera first, as the settings read here are whatever it left in the stack.
 */
#include "engine/gfx/post/post_processor.h"

#include "engine/core/pool.h"
#include "engine/gfx/pipeline/render_context.h"
#include "engine/gfx/post/volume.h"
#include "engine/gfx/shading/built_in_shaders.h"

namespace noxa {
namespace {

const PropertyId kBloomOn("BLOOM"), kBloomTex("_BloomTex"), kBloomColor("_BloomColor");
const PropertyId kThreshold("_BloomThreshold"), kScatter("_BloomScatter"), kSceneFactor("_SceneBloomFactor");
const PropertyId kLookupOn("LOOKUP"), kLookupTex("_LookupTex"), kContribution("_LookupContribution");

// Handed to Blit as pass numbers, so their order must match the passes of the bloom shader.
enum BloomPass { kPrefilter, kHorizontal, kVertical, kSpread };

// Rounds down but not below 1, so 5 by 1 becomes 2 by 1. The caller has to release the texture.
RenderTexture& HalfOf(const RenderTexture& texture) {
    return RenderTexture::GetTemporary(
        {std::max(texture.Width() / 2, 1), std::max(texture.Height() / 2, 1), 0, texture.Description().format});
}

}  // namespace

void Bloom::Describe(TypeBuilder<Bloom>& type) {
    type.Constructor<>()
        .Field("threshold", &Bloom::threshold, Stored | Scripted)
        .Field("intensity", &Bloom::intensity, Stored | Scripted)
        .Field("scatter", &Bloom::scatter, Stored | Scripted)
        .Field("tint", &Bloom::tint, Stored | Scripted);
}

void ColorLookup::Describe(TypeBuilder<ColorLookup>& type) {
    type.Constructor<>()
        .Field("texture", &ColorLookup::texture, Stored | Scripted)
        .Field("contribution", &ColorLookup::contribution, Stored | Scripted);
}

bool ColorLookup::IsActive() const {
    // The width must be the square of the height, as with 1024 by 32; a table of another shape
    // leaves the effect off.
    const Texture* table = texture.Get().Get();
    return active && contribution.Get() > 0 && table && table->Width() == table->Height() * table->Height();
}

bool PostProcessor::HasWork() {
    return VolumeStack::Current().Get<Bloom>().IsActive() || VolumeStack::Current().Get<ColorLookup>().IsActive();
}

void PostProcessor::Apply(RenderContext& context, RenderTexture& source, RenderTexture& destination, Rect area) {
    const Bloom& bloom = VolumeStack::Current().Get<Bloom>();
    const ColorLookup& lookup = VolumeStack::Current().Get<ColorLookup>();
    RenderTexture* glow = bloom.IsActive() ? &Glow(context, source, bloom) : nullptr;

    if (!m_Compose) m_Compose = Create<Material>(&BuiltInShaders::Get("Builtin/PostProcess"));
    // The material is kept between calls, so everything is set anew, off and null included, or an
    // effect that has ended would still show.
    m_Compose->SetKeyword(kBloomOn, glow != nullptr);
    m_Compose->SetTexture(kBloomTex, glow);
    m_Compose->SetColor(kBloomColor, bloom.tint.Get() * bloom.intensity.Get());
    m_Compose->SetKeyword(kLookupOn, lookup.IsActive());
    m_Compose->SetTexture(kLookupTex, lookup.texture.Get());
    m_Compose->SetFloat(kContribution, lookup.contribution.Get());
    context.Blit(source, destination, m_Compose.Get(), 0, area);
    RenderTexture::ReleaseTemporary(glow);
}

RenderTexture& PostProcessor::Glow(RenderContext& context, RenderTexture& source, const Bloom& bloom) {
    constexpr size_t kMostLevels = 5;
    constexpr int kSmallestSide = 8;
    if (!m_Bloom) m_Bloom = Create<Material>(&BuiltInShaders::Get("Builtin/Bloom"));
    m_Bloom->SetFloat(kThreshold, bloom.threshold.Get());
    m_Bloom->SetFloat(kScatter, Lerp(0.05f, 0.95f, bloom.scatter.Get()));
    m_Bloom->SetFloat(kSceneFactor, Shader::Globals().Has(kSceneFactor) ? Shader::Globals().GetFloat(kSceneFactor) : 1);

    ScratchList<RenderTexture*> levels;
    context.Blit(source, *levels.emplace_back(&HalfOf(source)), m_Bloom.Get(), kPrefilter);
    // Each round halves the last level, blurring in two passes, until there are five levels or the
    // shorter side is 8 or less. A source of 64 by 64 gives sides of 32, 16 and 8; one of 1920 by
    // 1080 gets all five, down to 60 by 33.
    while (levels.size() < kMostLevels && std::min(levels.back()->Width(), levels.back()->Height()) > kSmallestSide) {
        RenderTexture& larger = *levels.back();
        RenderTexture& across = HalfOf(larger);
        context.Blit(larger, across, m_Bloom.Get(), kHorizontal);
        context.Blit(across, *levels.emplace_back(&HalfOf(larger)), m_Bloom.Get(), kVertical);
        RenderTexture::ReleaseTemporary(&across);
    }
    // Goes back up, drawing each level into the next larger one before releasing it. The first one
    // stays, for Apply to release after its blit.
    for (; levels.size() > 1; levels.pop_back()) {
        context.Blit(*levels.back(), *levels[levels.size() - 2], m_Bloom.Get(), kSpread);
        RenderTexture::ReleaseTemporary(levels.back());
    }
    return *levels[0];
}

}  // namespace noxa
