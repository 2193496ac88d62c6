#include "engine/gfx/device/gpu_program.h"

#include <GLES3/gl3.h>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/pool.h"
#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/gfx/device/gpu_texture.h"
#include "engine/gfx/device/graphics_info.h"

namespace noxa {
namespace {

constexpr const char* kPrelude = R"(#version 300 es
precision highp float;
precision highp int;
precision highp sampler2D;
precision highp sampler2DShadow;
)";

// The locations are those of `attribute`.
constexpr const char* kVertexPrelude = R"(#define VERTEX 1
#define varying out
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aUv0;
layout(location = 5) in vec4 aUv1;
layout(location = 6) in vec4 aUv2;
layout(location = 7) in vec4 aUv3;
layout(location = 8) in mat4 aInstanceToWorld;
layout(location = 12) in vec4 aInstanceLightmapST;
layout(location = 13) in vec4 aBoneIndices;
layout(location = 14) in vec4 aBoneWeights;
)";

constexpr const char* kFragmentPrelude = R"(#define FRAGMENT 1
#define varying in
out vec4 fragColor;
)";

std::string LogOf(GLuint object, decltype(glGetShaderInfoLog)* read) {
    std::array<char, 2048> log{};
    read(object, log.size(), nullptr, log.data());
    return std::string(text::Trim(log.data()));
}

void AttachStage(GLuint program, GLenum kind, const std::string& defines, const std::string& glsl) {
    const GLuint stage = glCreateShader(kind);
    const ScopeExit deleteStage([&] { glDeleteShader(stage); });
    const char* pieces[] = {kPrelude, kind == GL_VERTEX_SHADER ? kVertexPrelude : kFragmentPrelude, defines.c_str(),
                            glsl.c_str()};
    glShaderSource(stage, std::size(pieces), pieces, nullptr);
    glCompileShader(stage);
    GLint compiled = 0;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    if (!compiled) throw Error(LogOf(stage, glGetShaderInfoLog));
    glAttachShader(program, stage);
}

void Link(GLuint program, const ShaderSource& shader, int pass, uint64_t variant) {
    std::string defines;
    for (size_t bit = 0; bit < shader.keywords.size(); ++bit) {
        if (variant >> bit & 1) defines += "#define " + shader.keywords[bit].Name() + " 1\n";
    }
    AttachStage(program, GL_VERTEX_SHADER, defines, shader.passes[pass].vertex);
    AttachStage(program, GL_FRAGMENT_SHADER, defines, shader.passes[pass].fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) throw Error(LogOf(program, glGetProgramInfoLog));
}

/// Values are kept four floats apart; narrower uniforms take them close together.
void UploadPacked(GLint location, std::span<const Vector4> values, int width, decltype(glUniform1fv)* upload) {
    ScratchList<float> packed;
    for (const Vector4& value : values) packed.insert(packed.end(), &value.x, &value.x + width);
    CallDriver(upload, location, GLsizei(values.size()), packed.data());
}

/// Each look-up of shared values gets its own, so that one that is put right differs from what it was.
uint64_t NextSerial() {
    static uint64_t latest = 0;
    return ++latest;
}

}  // namespace

void GpuProgram::CheckTextureFreed() {
    if (s_OpenRuns == 0) return;
    Log::Error("A texture was freed on the device within a run of draws");
    ++s_Run;
}

std::span<const Vector4> ValueSources::Numbers(PropertyId id, size_t first) const {
    for (const PropertyBlock* block : std::span(m_Blocks).subspan(first)) {
        if (!block) continue;
        if (const auto values = block->GetVectorArray(id); !values.empty()) return values;
    }
    return {};
}

Texture* ValueSources::FindTexture(PropertyId id, bool declared, size_t first) const {
    for (const PropertyBlock* block : std::span(m_Blocks).first(declared ? kCount - 1 : kCount).subspan(first)) {
        if (Texture* texture = block ? block->GetTexture(id) : nullptr) return texture;
    }
    return nullptr;
}

std::array<uint64_t, ValueSources::kCount> ValueSources::Revisions() const {
    std::array<uint64_t, kCount> revisions;
    for (size_t index = 0; index < kCount; ++index)
        revisions[index] = m_Blocks[index] ? m_Blocks[index]->Revision() : 0;
    return revisions;
}

GpuProgram::GpuProgram(const ShaderSource& shader, int pass, uint64_t variant) : m_Program(glCreateProgram()) {
    ++DrawStats::Current().programsCompiled;
    try {
        Link(m_Program, shader, pass, variant);
    } catch (const Error&) {
        glDeleteProgram(m_Program);
        throw;
    }
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    Use();
    ListUniforms(shader);
    // One that was deleted while in use has gone for good by now.
    if (glIsProgram(inUse)) glUseProgram(inUse);
    ++DeviceResources::programs;
}

GpuProgram::~GpuProgram() {
    --DeviceResources::programs;
    glDeleteProgram(m_Program);
}

void GpuProgram::ListUniforms(const ShaderSource& shader) {
    GLint count = 0;
    glGetProgramiv(m_Program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        std::array<char, 256> buffer{};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_Program, index, buffer.size(), nullptr, &size, &type, buffer.data());
        const GLint location = glGetUniformLocation(m_Program, buffer.data());
        std::string_view name = buffer.data();
        if (name.ends_with("[0]")) name.remove_suffix(3);

        if (name == "noxa_ObjectToWorld") {
            m_ObjectToWorld = location;
        } else if (name == "noxa_Bones") {
            m_Bones = location;
        } else if (name == "noxa_InstanceBones") {
            m_InstanceBones = location;
        } else if (name == "noxa_InstanceData") {
            glUniform1i(location, kInstanceDataUnit);
        } else if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_SHADOW) {
            const auto property = std::ranges::find(shader.properties, PropertyId(name), &ShaderProperty::id);
            const bool declared = property != shader.properties.end();
            glUniform1i(location, m_Samplers.size());
            m_Samplers.push_back({name, type == GL_SAMPLER_CUBE, declared,
                                  declared ? property->texture : ShaderProperty::DefaultTexture::Black});
        } else {
            constexpr std::string_view kTexelSize = "_TexelSize";
            const bool isTiling = name.ends_with("_ST") || name == shader_ids::kLightmapScaleOffset.Name();
            const auto count = uint32_t(size * (type == GL_FLOAT_MAT4 ? 4 : 1));
            m_Uniforms.push_back({name, location, type, isTiling ? Vector4(1, 1, 0, 0) : Vector4(),
                                  name.ends_with(kTexelSize) ? name.substr(0, name.size() - kTexelSize.size()) : "",
                                  uint32_t(m_Held.size()), count});
            m_Held.resize(m_Held.size() + count);
        }
    }
    for (int index = 0; index < std::ssize(m_Uniforms); ++index) m_Readers.push_back({m_Uniforms[index].id, index});
    for (int unit = 0; unit < std::ssize(m_Samplers); ++unit) m_Readers.push_back({m_Samplers[unit].id, ~unit});
    std::ranges::sort(m_Readers, {}, &Reader::id);
    for (const Reader& reader : m_Readers) {
        const auto bit = static_cast<unsigned>(reader.id.Number()) % (64 * m_ReadFilter.size());
        m_ReadFilter[bit / 64] |= uint64_t{1} << bit % 64;
    }
    m_FollowedAt.resize(m_Readers.size());
    m_Bound.resize(m_Samplers.size());
    m_Given.resize(m_Samplers.size());
    m_BoundOnDevice.resize(m_Samplers.size());
    m_ToBind.reserve(m_Samplers.size());
    m_Marked.resize(m_Uniforms.size());
    m_ToUpload.reserve(3 * m_Uniforms.size());  // A draw may mark one three times.
}

void GpuProgram::Use() const {
    CallDriver(glUseProgram, m_Program);
}

void GpuProgram::SetObjectToWorld(const Matrix4& matrix) const {
    if (m_ObjectToWorld >= 0) CallDriver(glUniformMatrix4fv, m_ObjectToWorld, 1, GL_FALSE, &matrix[0].x);
}

bool GpuProgram::HoldBones(std::span<const Matrix4> bones) {
    if (m_Bones < 0 || std::ranges::equal(bones, m_HeldBones)) return false;
    m_HeldBones.assign(bones.begin(), bones.end());
    return true;
}

void GpuProgram::UploadBones() const {
    CallDriver(glUniformMatrix4fv, m_Bones, GLsizei(std::min(m_HeldBones.size(), shader_ids::kMostBones)), GL_FALSE,
               &m_HeldBones[0][0].x);
}

void GpuProgram::SetInstanceBones(int bones) const {
    if (m_InstanceBones >= 0) CallDriver(glUniform1i, m_InstanceBones, bones);
}

Texture& GpuProgram::TextureOf(const Sampler& sampler, Texture* given) const {
    if (given && given->GetType().Is(TypeOf<Cubemap>()) == sampler.isCube) return *given;
    if (sampler.isCube) return Cubemap::Black();
    switch (sampler.fallback) {
        case ShaderProperty::DefaultTexture::Black: return Texture2D::Black();
        case ShaderProperty::DefaultTexture::Normal: return Texture2D::FlatNormal();
        default: return Texture2D::White();
    }
}

Vector4 GpuProgram::TexelSizeOf(PropertyId id, const ValueSources& sources) const {
    const auto sampler = std::ranges::find(m_Samplers, id, &Sampler::id);
    const Texture* texture =
        sampler != m_Samplers.end() ? m_Bound[sampler - m_Samplers.begin()] : sources.FindTexture(id, false);
    return texture ? Vector4(texture->TexelSize(), texture->Size()) : Vector4(1);
}

void GpuProgram::SetValues(const ValueSources& sources) {
    // Blocks with the revisions of this program's last draw in the run give what it gave: the device holds those
    // values for the program still, and its textures are as they were. Only whether their units hold them is asked
    // again, as another program may have bound others there since.
    const auto revisions = sources.Revisions();
    if (std::exchange(m_LastRevisions, revisions) == revisions && m_BoundRun == s_Run) {
        for (size_t unit = 0; unit < m_Samplers.size(); ++unit) {
            if (m_BoundOnDevice[unit]->TakeUnit(int(unit))) m_ToBind.push_back(int(unit));
        }
        return;
    }
    const Shared& shared = SharedOf(sources);
    FindOverrides(sources);
    BindTextures(shared);

    const auto hold = [&](int index) {
        const Uniform& uniform = m_Uniforms[index];
        const auto given = std::ranges::find(m_Overrides, index, &Override::index);
        if (given != m_Overrides.end()) return Hold(index, given->values, uniform.fallback);
        if (std::ranges::binary_search(shared.texelSizes, uint32_t(index)))
            return Hold(index, {}, TexelSizeOf(uniform.sizeOf, sources));
        Hold(index, std::span(shared.values).subspan(uniform.first, uniform.count), uniform.fallback);
    };
    if (std::exchange(m_HeldSerial, shared.serial) != shared.serial) {
        // Most take what is shared; the few that the draw's own blocks or the textures decide are marked first.
        for (const Override& given : m_Overrides) m_Marked[given.index] = true;
        for (const uint32_t index : shared.texelSizes) m_Marked[index] = true;
        for (int index = 0; index < std::ssize(m_Uniforms); ++index) {
            const Uniform& uniform = m_Uniforms[index];
            if (std::exchange(m_Marked[index], uint8_t{0}) != 0) {
                hold(index);
            } else {
                Hold(index, std::span(shared.values).subspan(uniform.first, uniform.count), uniform.fallback);
            }
        }
    } else {
        // The held values are the shared ones but where the last draw's own blocks or textures decided.
        for (const int index : m_HeldOverrides) hold(index);
        for (const Override& given : m_Overrides) hold(given.index);
        for (const uint32_t index : shared.texelSizes) hold(int(index));
    }
    m_HeldOverrides.clear();
    for (const Override& given : m_Overrides) m_HeldOverrides.push_back(given.index);
}

void GpuProgram::Send() {
    for (const int unit : m_ToBind) m_BoundOnDevice[unit]->BindNow(unit);
    m_ToBind.clear();
    for (const int index : m_ToUpload) Upload(m_Uniforms[index]);
    m_ToUpload.clear();
}

const GpuProgram::Shared& GpuProgram::SharedOf(const ValueSources& sources) {
    constexpr size_t kMostKept = 64;
    decltype(Shared::blocks) blocks;
    decltype(Shared::revisions) revisions;
    for (size_t index = 0; index < blocks.size(); ++index) {
        blocks[index] = sources.Block(ValueSources::kPerDraw + index);
        revisions[index] = blocks[index] ? blocks[index]->Revision() : 0;
    }
    // Textures are seldom destroyed: while none has been, those that were whole are whole still.
    const auto whole = [](Shared& shared) {
        if (shared.texturesGone == Texture::DisposedCount()) return true;
        if (std::ranges::any_of(shared.textures, &Ref<Texture>::IsDestroyed)) return false;
        shared.texturesGone = Texture::DisposedCount();
        for (size_t unit = 0; unit < shared.textures.size(); ++unit)
            shared.texturesNow[unit] = shared.textures[unit].Get();
        return true;
    };
    const auto same = [](const auto& a, const auto& b) {
        for (size_t index = 0; index < a.size(); ++index) {
            if (a[index] != b[index]) return false;
        }
        return true;
    };
    const auto fits = [&](Shared& shared) {
        return same(shared.revisions, revisions) && same(shared.blocks, blocks) && whole(shared);
    };
    const std::span live = std::span(m_Shared).first(m_LiveShared);
    if (m_LastShared < live.size() && fits(live[m_LastShared])) return live[m_LastShared];

    // One is kept for each material and defaults. The globals change many times a frame, a few values at a time.
    const std::array key{blocks[0], blocks[1]};
    const std::span keys = std::span(m_SharedKeys).first(m_LiveShared);
    const auto found =
        std::ranges::find_if(keys, [&](const auto& kept) { return kept[0] == key[0] && kept[1] == key[1]; });
    Shared* kept = found != keys.end() ? &live[found - keys.begin()] : nullptr;
    if (kept) {
        m_LastShared = kept - live.data();
        if (fits(*kept)) return *kept;
        const PropertyBlock* globals = blocks.back();
        if (kept->revisions[0] == revisions[0] && kept->revisions[1] == revisions[1] && kept->blocks[2] == globals &&
            globals && whole(*kept)) {
            if (const auto changed = globals->ChangesSince(kept->revisions[2])) {
                FollowGlobals(*kept, *globals, *changed);
                kept->revisions[2] = revisions[2];
                return *kept;
            }
        }
    } else {
        // What goes keeps its room, and the next one takes it: a frame should not allocate.
        if (m_LiveShared == kMostKept) {
            std::rotate(m_Shared.begin(), m_Shared.begin() + 1, m_Shared.begin() + m_LiveShared);
            std::rotate(m_SharedKeys.begin(), m_SharedKeys.begin() + 1, m_SharedKeys.begin() + m_LiveShared);
            --m_LiveShared;
        }
        if (m_LiveShared == m_Shared.size()) {
            m_Shared.emplace_back();
            m_SharedKeys.emplace_back();
        }
        m_LastShared = m_LiveShared++;
        kept = &m_Shared[m_LastShared];
        m_SharedKeys[m_LastShared] = key;
    }
    Shared& shared = *kept;
    shared.blocks = blocks;
    shared.revisions = revisions;
    Resolve(shared, sources);
    return shared;
}

void GpuProgram::Resolve(Shared& shared, const ValueSources& sources) const {
    shared.serial = NextSerial();
    shared.texturesGone = Texture::DisposedCount();
    constexpr size_t kFirst = ValueSources::kPerDraw, kGlobals = ValueSources::kCount - 1;
    shared.values.resize(m_Held.size());
    shared.textures.clear();
    shared.texturesNow.clear();
    shared.texelSizes.clear();
    shared.fromMaterial.assign(m_Uniforms.size() + m_Samplers.size(), 0);
    // The first block that gives a uniform decides it. Readers and entries are both in the order of their ids, so that
    // one walk through each block finds them all.
    ScratchList<std::span<const Vector4>> found;
    found.resize(m_Uniforms.size());
    for (size_t source = kFirst; source < ValueSources::kCount; ++source) {
        const PropertyBlock* block = sources.Block(source);
        if (!block) continue;
        const std::span entries = block->Entries();
        auto entry = entries.begin();
        for (const Reader& reader : m_Readers) {
            if (reader.index < 0 || !found[reader.index].empty()) continue;
            while (entry != entries.end() && entry->id < reader.id) ++entry;
            if (entry == entries.end()) break;
            if (entry->id == reader.id) found[reader.index] = block->VectorsOf(*entry);
            if (source < kGlobals && !found[reader.index].empty()) shared.fromMaterial[reader.index] = 1;
        }
    }
    for (uint32_t index = 0; index < m_Uniforms.size(); ++index) {
        const Uniform& uniform = m_Uniforms[index];
        const std::span<const Vector4> given = found[index];
        if (uniform.sizeOf && given.empty()) shared.texelSizes.push_back(index);
        for (uint32_t element = 0; element < uniform.count; ++element)
            shared.values[uniform.first + element] = element < given.size() ? given[element] : uniform.fallback;
    }
    const PropertyBlock* globals = sources.Block(kGlobals);
    for (size_t unit = 0; unit < m_Samplers.size(); ++unit) {
        const Sampler& sampler = m_Samplers[unit];
        Texture* own = sources.FindTexture(sampler.id, true, kFirst);
        const bool fromMaterial = own || sampler.declared;
        shared.fromMaterial[m_Uniforms.size() + unit] = fromMaterial;
        Texture* texture = fromMaterial || !globals ? own : globals->GetTexture(sampler.id);
        shared.textures.emplace_back(texture);
        shared.texturesNow.push_back(texture);
    }
}

void GpuProgram::FollowGlobals(Shared& shared, const PropertyBlock& globals, std::span<const PropertyId> changed) {
    const auto follow = [&](const Reader& reader) {
        if (reader.index < 0) {
            const size_t unit = ~reader.index;
            if (!shared.fromMaterial[m_Uniforms.size() + unit])
                shared.textures[unit] = shared.texturesNow[unit] = globals.GetTexture(reader.id);
            return;
        }
        const auto index = static_cast<uint32_t>(reader.index);
        if (shared.fromMaterial[index]) return;
        const Uniform& uniform = m_Uniforms[index];
        const std::span<const Vector4> given = globals.GetVectorArray(reader.id);
        for (uint32_t element = 0; element < uniform.count; ++element)
            shared.values[uniform.first + element] = element < given.size() ? given[element] : uniform.fallback;
        if (!uniform.sizeOf) return;
        const auto at = std::ranges::lower_bound(shared.texelSizes, index);
        const bool listed = at != shared.texelSizes.end() && *at == index;
        if (given.empty() && !listed) shared.texelSizes.insert(at, index);
        if (!given.empty() && listed) shared.texelSizes.erase(at);
    };
    // Most changes are of values that the program does not read, which the filter tells cheaply; only when the
    // changes are many times more than what it reads is it less work to ask the globals again for each of those.
    bool followed = false;
    if (changed.size() > 4 * m_Readers.size()) {
        for (const Reader& reader : m_Readers) follow(reader);
        followed = true;
    } else {
        // The record names a value once for each time that it was set, and the globals hold only the latest.
        const uint64_t stamp = ++m_FollowStamp;
        for (const PropertyId id : changed) {
            if (!MayRead(id)) continue;
            const auto reader = std::ranges::lower_bound(m_Readers, id, {}, &Reader::id);
            if (reader == m_Readers.end() || reader->id != id) continue;
            if (std::exchange(m_FollowedAt[reader - m_Readers.begin()], stamp) == stamp) continue;
            follow(*reader);
            followed = true;
        }
    }
    // Changes of nothing that it reads leave it as it was, and the draws that it served need not look again.
    if (followed) shared.serial = NextSerial();
}

void GpuProgram::FindOverrides(const ValueSources& sources) {
    m_Overrides.clear();
    m_TextureOverrides.clear();
    for (size_t index = 0; index < ValueSources::kPerDraw; ++index) {
        const PropertyBlock* block = sources.Block(index);
        if (!block) continue;
        for (const PropertyBlock::Entry& entry : block->Entries()) {
            if (!MayRead(entry.id)) continue;
            const auto reader = std::ranges::lower_bound(m_Readers, entry.id, {}, &Reader::id);
            if (reader == m_Readers.end() || reader->id != entry.id) continue;
            // The first block that gives a value decides it, as it does for `ValueSources`.
            if (reader->index >= 0) {
                const auto values = block->VectorsOf(entry);
                if (!values.empty() &&
                    std::ranges::find(m_Overrides, reader->index, &Override::index) == m_Overrides.end())
                    m_Overrides.push_back({reader->index, values});
            } else if (Texture* texture = block->TextureOf(entry)) {
                const int unit = ~reader->index;
                if (std::ranges::find(m_TextureOverrides, unit, &std::pair<int, Texture*>::first) ==
                    m_TextureOverrides.end())
                    m_TextureOverrides.emplace_back(unit, texture);
            }
        }
    }
}

void GpuProgram::BindTextures(const Shared& shared) {
    // Within a run of draws a texture that has been brought up to date stays so; only whether its unit still holds it
    // is asked again, as another program may have bound one there since.
    const bool sameRun = std::exchange(m_BoundRun, s_Run) == s_Run;
    for (size_t unit = 0; unit < m_Samplers.size(); ++unit) {
        const auto override = std::ranges::find(m_TextureOverrides, int(unit), &std::pair<int, Texture*>::first);
        Texture* given = override != m_TextureOverrides.end() ? override->second : shared.texturesNow[unit];
        if (sameRun && given == m_Given[unit]) {
            if (m_BoundOnDevice[unit]->TakeUnit(unit)) m_ToBind.push_back(int(unit));
            continue;
        }
        Texture& texture = TextureOf(m_Samplers[unit], given);
        m_Given[unit] = given;
        m_Bound[unit] = &texture;
        GpuTexture& onDevice = texture.Realize();
        m_BoundOnDevice[unit] = &onDevice;
        if (onDevice.TakeUnit(unit)) m_ToBind.push_back(int(unit));
    }
}

void GpuProgram::Hold(int index, std::span<const Vector4> given, Vector4 fallback) {
    const Uniform& uniform = m_Uniforms[index];
    bool changed = false;
    for (uint32_t element = 0; element < uniform.count; ++element) {
        const Vector4 value = element < given.size() ? given[element] : fallback;
        changed |= std::exchange(m_Held[uniform.first + element], value) != value;
    }
    if (changed) m_ToUpload.push_back(index);
}

void GpuProgram::Upload(const Uniform& uniform) const {
    const std::span<const Vector4> values = std::span(m_Held).subspan(uniform.first, uniform.count);
    switch (uniform.type) {
        case GL_FLOAT_MAT4:
            return CallDriver(glUniformMatrix4fv, uniform.location, GLsizei(values.size() / 4), GL_FALSE, &values[0].x);
        case GL_FLOAT_VEC4: return CallDriver(glUniform4fv, uniform.location, GLsizei(values.size()), &values[0].x);
        case GL_FLOAT_VEC3: return UploadPacked(uniform.location, values, 3, glUniform3fv);
        case GL_FLOAT_VEC2: return UploadPacked(uniform.location, values, 2, glUniform2fv);
        case GL_FLOAT: return UploadPacked(uniform.location, values, 1, glUniform1fv);
        case GL_INT:
        case GL_BOOL: return CallDriver(glUniform1i, uniform.location, TruncateToInt(values[0].x));
    }
}

}  // namespace noxa
