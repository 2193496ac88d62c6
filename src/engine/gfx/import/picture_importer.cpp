/*
 * Decodes the picture while `ImportPicture` runs, and leaves the making of engine objects to the
 * closure it returns, which carries the picture and the settings. `AddTexture` reads the settings,
 * then makes either a cube map alone or a texture with a sprite of the whole picture and one for
 * each entry of "sprites".
 */
#include "engine/gfx/import/picture_importer.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/gfx/resources/sprite.h"

namespace noxa {
namespace {

struct PictureSettings {
    static void Describe(TypeBuilder<PictureSettings>& type) {
        type.Field("cube", &PictureSettings::cube, Stored)
            .Field("mipmaps", &PictureSettings::mipmaps, Stored)
            .Field("readable", &PictureSettings::readable, Stored)
            .Field("filterMode", &PictureSettings::filterMode, Stored)
            .Field("wrapMode", &PictureSettings::wrapMode, Stored);
    }

    bool cube = false;
    bool mipmaps = false;
    bool readable = true;
    FilterMode filterMode = FilterMode::Bilinear;
    std::optional<TextureWrap> wrapMode;
};

// The sprite covers the whole texture at first; `members` then change only what they mention.
Sprite& MakeSprite(Texture& texture, const Json& members, ImportSink& sink, const std::string& place) {
    Sprite& sprite = Sprite::Of(texture, {0, 0, texture.Size().x, texture.Size().y});
    if (!members.IsNull()) sink.Loader().Load(members, ToValue(sprite), place);
    return sprite;
}

void AddTexture(const Picture& picture, const Json& json, ImportSink& sink) {
    PictureSettings settings;
    Json own = Json::MakeObject();
    // The sprite keys are held back because `PictureSettings` has no such fields; they are read
    // further down.
    for (const auto& [key, value] : json.IsNull() ? Json::Members() : json.GetMembers()) {
        if (key != "sprite" && key != "sprites") own.Set(key, value);
    }
    sink.Loader().Load(own, ViewOf(settings));
    // A cube map ends here, so the filter, wrap and sprite settings have no effect on it.
    if (settings.cube) return sink.Add(Create<Cubemap>(picture));

    Texture2D& texture = Create<Texture2D>(picture, settings.mipmaps);
    texture.filterMode = settings.filterMode;
    // What has mipmaps lies on models and tiles; the rest is interface, whose edges must not bleed round.
    texture.wrapMode = settings.wrapMode.value_or(settings.mipmaps ? TextureWrap::Repeat : TextureWrap::Clamp);
    texture.Apply(!settings.readable);
    sink.Add(texture);
    sink.Add(MakeSprite(texture, json["sprite"], sink, "sprite"));
    if (const Json* sprites = json.Find("sprites")) {
        for (const auto& [name, members] : sprites->GetMembers())
            sink.AddPart(name, MakeSprite(texture, members, sink, "sprites." + name));
    }
}

}  // namespace

std::function<void(ImportSink&)> ImportPicture(const AssetFile& file) {
    // The closure keeps no reference to `file`, which may be gone when it runs.
    return [picture = Picture::Decode(file.bytes), settings = file.settings](ImportSink& sink) {
        AddTexture(picture, settings, sink);
    };
}

}  // namespace noxa
