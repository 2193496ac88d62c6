/*
 * Parses the source with its includes while `ImportShader` runs, so that the closure, which only
 * creates and names the shader, no longer needs the file.
 */
#include "engine/gfx/import/shader_importer.h"

#include "engine/gfx/shading/shader.h"

namespace noxa {

std::function<void(ImportSink&)> ImportShader(const AssetFile& file) {
    const auto readInclude = [&](std::string_view path) { return std::string(AsText(file.readSibling(path))); };
    return [source = ShaderSource::Parse(AsText(file.bytes), readInclude)](ImportSink& sink) {
        Shader& shader = Create<Shader>(source);
        sink.Add(shader);
        shader.SetName(source.name);
    };
}

}  // namespace noxa
