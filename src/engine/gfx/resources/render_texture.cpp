/*
 * Gives render textures their memory on the device when it is first needed, and lends short-lived
 * ones from a pool. `GetTemporary` reuses an idle texture with an equal description or makes one,
 * `ReleaseTemporary` marks it as returned, and a handler in the present phase destroys those that
 * stay idle. `Realize` makes the device texture from the description; `Release` and a new
 * description drop it, so that the next `Realize` starts again.
 */
#include "engine/gfx/resources/render_texture.h"

#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/gfx/device/device.h"
#include "engine/scene/application.h"

namespace noxa {
namespace {

// Keeps an entry for each texture it has made, on loan or not, until that texture is destroyed.
class TemporaryPool {
public:
    TemporaryPool() {
        Application::On(Phase::Present).Connect([this] { DestroyIdle(); });
    }

    RenderTexture& Lend(const TargetDescription& description) {
        // The whole description must match, since a texture that is found is lent as it is. The
        // reference is tested first because somebody may have destroyed the texture.
        auto entry = std::ranges::find_if(m_Entries, [&](const Entry& each) {
            return !each.onLoan && each.texture && each.texture->Description() == description;
        });
        // `insert` may move the entries, so the iterator it returns replaces the old one.
        if (entry == m_Entries.end()) entry = m_Entries.insert(entry, {Create<RenderTexture>(description)});
        entry->onLoan = true;
        return *entry->texture;
    }

    void TakeBack(const RenderTexture& texture) {
        for (Entry& entry : m_Entries) {
            // A texture from elsewhere, or one returned twice, changes nothing; the second return
            // does not restart its idle time either.
            if (entry.texture != &texture || !entry.onLoan) continue;
            entry.onLoan = false;
            entry.returnedInFrame = Time::FrameCount();
        }
    }

    int CountOnLoan() const {
        return int(std::ranges::count_if(m_Entries, [](const Entry& entry) { return entry.onLoan && entry.texture; }));
    }

private:
    // A texture returned in frame 100 can still be lent in frame 115 and is destroyed in the
    // present phase of frame 116.
    static constexpr int kIdleFrames = 15;

    struct Entry {
        Ref<RenderTexture> texture;
        bool onLoan = false;
        int returnedInFrame = 0;
    };

    void DestroyIdle() {
        for (const Entry& entry : m_Entries) {
            const bool idle = !entry.onLoan && Time::FrameCount() - entry.returnedInFrame > kIdleFrames;
            if (idle && entry.texture) entry.texture->DestroyImmediate();
        }
        // Drops the entries destroyed just above and also those whose texture was destroyed
        // elsewhere, even while on loan.
        std::erase_if(m_Entries, [](const Entry& entry) { return !entry.texture; });
    }

    std::vector<Entry> m_Entries;
};

}  // namespace

void Describe(TypeBuilder<RenderFormat>& type) {
    using enum RenderFormat;
    type.Constant("Color", Color).Constant("Depth", Depth).Constant("HalfFloat", HalfFloat);
}

void TargetDescription::Describe(TypeBuilder<TargetDescription>& type) {
    type.Field("width", &TargetDescription::width, Stored)
        .Field("height", &TargetDescription::height, Stored)
        .Field("depthBits", &TargetDescription::depthBits, Stored)
        .Field("format", &TargetDescription::format, Stored)
        .Field("samples", &TargetDescription::samples, Stored);
}

void RenderTexture::Describe(TypeBuilder<RenderTexture>& type) {
    // Scripts give no sample count here or in `GetTemporary`, so `samples` keeps its default of 1.
    type.Static(
            "New",
            [](int width, int height, int depthBits, RenderFormat format) {
                return &Create<RenderTexture>(TargetDescription{width, height, depthBits, format});
            },
            Scripted)
        .Defaults(0, RenderFormat::Color)
        .Static(
            "GetTemporary",
            [](int width, int height, int depthBits, RenderFormat format) {
                return &GetTemporary({width, height, depthBits, format});
            },
            Scripted)
        .Defaults(0, RenderFormat::Color)
        .Static("ReleaseTemporary", &ReleaseTemporary, Scripted)
        .Property("description", &RenderTexture::Description, &RenderTexture::Redescribe, Stored)
        .Method("Release", &RenderTexture::Release, Scripted);
}

RenderTexture& RenderTexture::GetTemporary(const TargetDescription& description) {
    RenderTexture& texture = Service<TemporaryPool>().Lend(description);
    // The last borrower may have changed both modes, so they are set at each loan.
    texture.filterMode = FilterMode::Bilinear;
    texture.wrapMode = TextureWrap::Clamp;
    return texture;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (texture) Service<TemporaryPool>().TakeBack(*texture);
}

int RenderTexture::TemporariesOnLoan() {
    return Service<TemporaryPool>().CountOnLoan();
}

RenderTexture::RenderTexture(const TargetDescription& description)
    : Texture(description.width, description.height), m_Description(description) {
    wrapMode = TextureWrap::Clamp;
}

void RenderTexture::Redescribe(const TargetDescription& description) {
    // Comes first because it throws for a bad size, which then leaves the old description in
    // place. It also drops the device texture, which was made for that description.
    SetSize(description.width, description.height);
    m_Description = description;
}

void RenderTexture::Release() {
    m_Gpu.reset();
}

Picture RenderTexture::ReadPixels() {
    // Without a device or a colour to read, the answer is a black picture of the same size.
    if (!Device::Current() || !m_Description.HasColor()) return Picture(m_Width, m_Height, {0, 0, 0});
    return Realize().ReadPixels();
}

GpuTexture& RenderTexture::Realize() {
    if (!m_Gpu) m_Gpu = GpuTexture::ForTarget(m_Description);
    // Set at each use, because the modes are public fields that change without notice. A `Depth`
    // texture is read unfiltered whatever its `filterMode`; a `ShadowMap` follows the field.
    m_Gpu->SetSampling(m_Description.format == RenderFormat::Depth ? FilterMode::Point : filterMode, wrapMode, 0);
    return *m_Gpu;
}

}  // namespace noxa
