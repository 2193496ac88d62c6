/*
 * Makes the audio types known to the registry and ties each sound file extension to its decoder.
 */
#include "engine/audio/types.h"

#include "engine/assets/importer.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

Importer SoundImporter(Sound (*decode)(ByteSpan)) {
    return [decode](const AssetFile& file) {
        // Decoding happens in this outer call; the returned function only builds the clip. It
        // moves the sound out, so it can deliver it once.
        return
            [sound = decode(file.bytes)](ImportSink& sink) mutable { sink.Add(Create<AudioClip>(std::move(sound))); };
    };
}

}  // namespace

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Add<AudioClip, AudioListener, AudioSource>(TypeRegistry::kEngine);
    Importers::Add(".wav", SoundImporter(&Sound::FromWav));
    Importers::Add(".ogg", SoundImporter(&Sound::FromOgg));
}

}  // namespace noxa
