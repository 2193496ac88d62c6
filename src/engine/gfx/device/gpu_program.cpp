/*
 * Compiles one variant of a shader pass into a GLES program, lists what the linked program reads,
 * and feeds it for each draw. Construction turns the active uniforms, samplers and uniform blocks
 * into tables that the later steps share by index. For a draw, `SetValues` picks values from the
 * draw's blocks, the material's and the globals, compares them with the ones it holds, and queues
 * the differences; `Send` then makes the queued driver calls while the program is in use. A run
 * counter shared by the programs tells when textures must be brought up to date again.
 */
#include "engine/gfx/device/gpu_program.h"

#include <GLES3/gl3.h>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/pool.h"
#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/gfx/device/device.h"
#include "engine/gfx/device/gpu_texture.h"
#include "engine/gfx/device/graphics_info.h"

namespace noxa {
namespace {

// The text opens with `#version` right after the parenthesis, since GLSL ES takes that directive
// only at the very start of a source. GLSL ES gives `sampler2DShadow` no default precision, and a
// fragment shader none for floats, so both are set here.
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

// `varying` turns into `in` here and into `out` in the vertex prelude, so the same declaration can
// be written in both stages.
constexpr const char* kFragmentPrelude = R"(#define FRAGMENT 1
#define varying in
out vec4 fragColor;
)";

// The buffer starts zeroed, so an object without a log gives an empty string. A log longer than
// 2047 characters is cut there, with its terminator kept.
std::string LogOf(GLuint object, decltype(glGetShaderInfoLog)* read) {
    std::array<char, 2048> log{};
    read(object, log.size(), nullptr, log.data());
    return std::string(text::Trim(log.data()));
}

void AttachStage(GLuint program, GLenum kind, const std::string& defines, const std::string& glsl) {
    const GLuint stage = glCreateShader(kind);
    // Runs on success and on a throw alike. A shader that is attached by then is only marked, and
    // GL drops it together with the program.
    const ScopeExit deleteStage([&] { glDeleteShader(stage); });
    // The order matters: the version line first, then the macros and inputs of the stage, then the
    // keyword defines, which must precede the code that tests them. Each piece ends by its
    // terminator, since no lengths are passed.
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
    // Bit n of the variant switches on keyword n: a variant of 5, binary 101, defines keywords 0
    // and 2. The shift is defined only below 64, so a shader can have no more keywords than that.
    for (size_t bit = 0; bit < shader.keywords.size(); ++bit) {
        if (variant >> bit & 1) defines += "#define " + shader.keywords[bit].Name() + " 1\n";
    }
    AttachStage(program, GL_VERTEX_SHADER, defines, shader.passes[pass].vertex);
    AttachStage(program, GL_FRAGMENT_SHADER, defines, shader.passes[pass].fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // The program is left as it is on failure; the constructor, which owns the name, deletes it.
    if (!linked) throw Error(LogOf(program, glGetProgramInfoLog));
}

/// Values are kept four floats apart; narrower uniforms take them close together.
void UploadPacked(GLint location, std::span<const Vector4> values, int width, decltype(glUniform1fv)* upload) {
    // Two vec3 values, held as eight floats, become six in a row here, while the count passed to
    // the driver stays two, as it counts vectors and not floats.
    ScratchList<float> packed;
    for (const Vector4& value : values) packed.insert(packed.end(), &value.x, &value.x + width);
    CallDriver(upload, location, GLsizei(values.size()), packed.data());
}

}  // namespace

// Advancing the run makes the next `BindTextures` of each program see a new run, so that it drops
// the device textures it remembers instead of using a pointer to the freed one. Outside a run
// nothing is reported.
void GpuProgram::CheckTextureFreed() {
    if (s_OpenRuns == 0) return;
    Log::Error("A texture was freed on the device within a run of draws");
    ++s_Run;
}

std::span<const Vector4> ValueSources::Numbers(PropertyId id, size_t first) const {
    for (const PropertyBlock* block : std::span(m_Blocks).subspan(first)) {
        if (!block) continue;
        // An empty array counts as not given, so the search goes on to the next block.
        if (const auto values = block->GetVectorArray(id); !values.empty()) return values;
    }
    return {};
}

Texture* ValueSources::FindTexture(PropertyId id, bool declared, size_t first) const {
    // For a declared texture the globals, being last, are cut off: with `first` at 2 only blocks 2
    // and 3 are asked. `first` must not exceed the number of blocks left after that cut.
    for (const PropertyBlock* block : std::span(m_Blocks).first(declared ? kCount - 1 : kCount).subspan(first)) {
        if (Texture* texture = block ? block->GetTexture(id) : nullptr) return texture;
    }
    return nullptr;
}

std::array<uint64_t, ValueSources::kCount> ValueSources::Revisions() const {
    std::array<uint64_t, kCount> revisions;
    // A missing block counts as revision 0.
    for (size_t index = 0; index < kCount; ++index)
        revisions[index] = m_Blocks[index] ? m_Blocks[index]->Revision() : 0;
    return revisions;
}

GpuProgram::GpuProgram(const ShaderSource& shader, int pass, uint64_t variant) : m_Program(glCreateProgram()) {
    ++DrawStats::Current().programsCompiled;
    try {
        Link(m_Program, shader, pass, variant);
    } catch (const Error&) {
        // A constructor that throws never reaches the destructor, so the name has to be deleted
        // here and again in the second handler below.
        glDeleteProgram(m_Program);
        throw;
    }
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    // One that was deleted while in use has gone for good by now.
    const ScopeExit restore([&] {
        if (glIsProgram(inUse)) glUseProgram(inUse);
    });
    // `ListUniforms` assigns texture units with `glUniform1i`, which acts on the program in use.
    // If listing fails, the program is deleted while still in use, and GL lets go of it once
    // `restore` puts another in its place.
    Use();
    try {
        if (!Device::Current()) throw Error("A program needs a device");
        ListUniforms(shader, Device::Current()->Blocks());
    } catch (const Error&) {
        glDeleteProgram(m_Program);
        throw;
    }
    // Counted only once nothing can throw any more, so that it pairs with the decrement in the
    // destructor.
    ++DeviceResources::programs;
}

GpuProgram::~GpuProgram() {
    --DeviceResources::programs;
    glDeleteProgram(m_Program);
}

// Relies on `ListUniforms` having stored each block member under the location -2 - index, which is
// how the indices that GL reports for a block are matched to entries of `m_Uniforms`.
void GpuProgram::ListBlocks(UniformBlocks& blocks) {
    GLint count = 0;
    glGetProgramiv(m_Program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
    for (GLuint index = 0; index < GLuint(count); ++index) {
        std::array<char, 256> name{};
        GLint size = 0, members = 0;
        glGetActiveUniformBlockName(m_Program, index, name.size(), nullptr, name.data());
        glGetActiveUniformBlockiv(m_Program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        glGetActiveUniformBlockiv(m_Program, index, GL_UNIFORM_BLOCK_ACTIVE_UNIFORMS, &members);
        std::vector<GLint> indices(members);
        glGetActiveUniformBlockiv(m_Program, index, GL_UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES, indices.data());
        const auto program = int(m_Blocks.size());
        std::vector<BlockMember> laidOut;
        for (const GLint member : indices) {
            const auto uniform =
                std::ranges::find_if(m_Uniforms, [&](const Uniform& u) { return u.location == -2 - member; });
            constexpr GLenum kTypes[] = {GL_FLOAT,      GL_FLOAT_VEC2, GL_FLOAT_VEC3, GL_FLOAT_VEC4,
                                         GL_FLOAT_MAT4, GL_INT,        GL_BOOL};
            // Samplers and the uniforms with a setter of their own, such as `noxa_ObjectToWorld`,
            // were never added to `m_Uniforms`, so finding one in a block ends here too.
            if (uniform == m_Uniforms.end() || std::ranges::find(kTypes, uniform->type) == std::end(kTypes))
                throw Error(std::string("The uniform block ") + name.data() +
                            " holds a value that is set for each draw, or of a type that values do not give");
            const auto query = [&](GLenum what) {
                GLint value = 0;
                const auto at = GLuint(member);
                glGetActiveUniformsiv(m_Program, 1, &at, what, &value);
                return uint32_t(value);
            };
            // The block itself is appended only after its members, so the size taken above is the
            // index it will get. A matrix counts as four vectors in `count`, hence the division by
            // four to get back to whole matrices.
            uniform->block = program;
            uniform->member = {uniform->id,
                               uniform->type,
                               query(GL_UNIFORM_OFFSET),
                               query(GL_UNIFORM_ARRAY_STRIDE),
                               query(GL_UNIFORM_MATRIX_STRIDE),
                               uniform->type == GL_FLOAT_MAT4 ? uniform->count / 4 : uniform->count};
            laidOut.push_back(uniform->member);
        }
        const unsigned binding = blocks.Declare(name.data(), uint32_t(size), laidOut);
        glUniformBlockBinding(m_Program, index, binding);
        m_Blocks.push_back({binding, {}});
    }
    for (Uniform& uniform : m_Uniforms) {
        if (uniform.location < -1) uniform.location = -1;
    }
}

// Needs the program to be linked and in use. The position a sampler gets in `m_Samplers` is also
// its texture unit, and the position of a uniform's values in `m_Held` is fixed here for good.
void GpuProgram::ListUniforms(const ShaderSource& shader, UniformBlocks& blocks) {
    GLint count = 0;
    glGetProgramiv(m_Program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        std::array<char, 256> buffer{};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_Program, index, buffer.size(), nullptr, &size, &type, buffer.data());
        const GLint location = glGetUniformLocation(m_Program, buffer.data());
        std::string_view name = buffer.data();
        // GL reports an array by its first element, so `_Colors[0]` is looked up among the
        // properties as `_Colors`.
        if (name.ends_with("[0]")) name.remove_suffix(3);

        if (name == "noxa_ObjectToWorld") {
            m_ObjectToWorld = location;
        } else if (name == "noxa_Bones") {
            m_Bones = location;
        } else if (name == "noxa_InstanceBones") {
            m_InstanceBones = location;
        } else if (name == "noxa_InstanceData") {
            // This sampler is kept out of `m_Samplers`, so `BindTextures` never touches its unit.
            glUniform1i(location, kInstanceDataUnit);
        } else if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_SHADOW) {
            // A sampler that the shader does not list as a property falls back to black and,
            // unlike a declared one, may take its texture from the globals.
            const auto property = std::ranges::find(shader.properties, PropertyId(name), &ShaderProperty::id);
            const bool declared = property != shader.properties.end();
            glUniform1i(location, m_Samplers.size());
            m_Samplers.push_back({name, type == GL_SAMPLER_CUBE, declared,
                                  declared ? property->texture : ShaderProperty::DefaultTexture::Black});
        } else {
            constexpr std::string_view kTexelSize = "_TexelSize";
            // A scale of one and an offset of zero leave texture coordinates unchanged when
            // nothing gives the tiling.
            const bool isTiling = name.ends_with("_ST") || name == shader_ids::kLightmapScaleOffset.Name();
            // Counted in vectors of four floats: an array of two matrices takes 8 entries in
            // `m_Held`, an array of three floats takes 3.
            const auto count = uint32_t(size * (type == GL_FLOAT_MAT4 ? 4 : 1));
            // Until the blocks are listed, a member of one is known by its index in place of the location it lacks.
            m_Uniforms.push_back({name,
                                  location >= 0 ? location : -2 - index,
                                  type,
                                  isTiling ? Vector4(1, 1, 0, 0) : Vector4(),
                                  name.ends_with(kTexelSize) ? name.substr(0, name.size() - kTexelSize.size()) : "",
                                  uint32_t(m_Held.size()),
                                  count,
                                  -1,
                                  {}});
            m_Held.resize(m_Held.size() + count);
        }
    }
    ListBlocks(blocks);
    // Splitting the list lets `SetValues` walk plain uniforms and block members as two ranges. It
    // has to happen before the readers are made, because they store indices into this list;
    // `first` and `block` travel with each entry and stay right.
    m_PlainCount = std::ranges::stable_partition(m_Uniforms, [](const Uniform& u) { return u.block < 0; }).begin() -
                   m_Uniforms.begin();
    for (int index = 0; index < std::ssize(m_Uniforms); ++index) m_Readers.push_back({m_Uniforms[index].id, index});
    // The complement keeps units apart from uniforms in one integer: unit 0 is stored as -1 and
    // unit 2 as -3, and applying `~` again gives the unit back.
    for (int unit = 0; unit < std::ssize(m_Samplers); ++unit) m_Readers.push_back({m_Samplers[unit].id, ~unit});
    // `Feed` walks this list side by side with a block's entries, and `FindOverrides` does a
    // binary search in it; both go wrong without the order.
    std::ranges::sort(m_Readers, {}, &Reader::id);
    m_Overrides.resize(m_Uniforms.size());
    m_TextureOverrides.resize(m_Samplers.size());
    m_Bound.resize(m_Samplers.size());
    m_Given.resize(m_Samplers.size());
    m_BoundOnDevice.resize(m_Samplers.size());
    m_ToBind.reserve(m_Samplers.size());
    // A uniform can be queued more than once if `SetValues` runs again before `Send`, so there is
    // room for two rounds without allocating.
    m_ToUpload.reserve(2 * m_Uniforms.size());
}

void GpuProgram::Use() const {
    CallDriver(glUseProgram, m_Program);
}

void GpuProgram::SetObjectToWorld(const Matrix4& matrix) const {
    if (m_ObjectToWorld >= 0) CallDriver(glUniformMatrix4fv, m_ObjectToWorld, 1, GL_FALSE, &matrix[0].x);
}

bool GpuProgram::HoldBones(std::span<const Matrix4> bones) {
    // A program without the bone uniform always answers false, so a caller that goes by the answer
    // never uploads to a location of -1.
    if (m_Bones < 0 || std::ranges::equal(bones, m_HeldBones)) return false;
    m_HeldBones.assign(bones.begin(), bones.end());
    return true;
}

void GpuProgram::UploadBones() const {
    // The held list may be longer than the shader's array; only the leading matrices up to the
    // limit are sent.
    CallDriver(glUniformMatrix4fv, m_Bones, GLsizei(std::min(m_HeldBones.size(), shader_ids::kMostBones)), GL_FALSE,
               &m_HeldBones[0][0].x);
}

void GpuProgram::SetInstanceBones(int bones) const {
    if (m_InstanceBones >= 0) CallDriver(glUniform1i, m_InstanceBones, bones);
}

Texture& GpuProgram::TextureOf(const Sampler& sampler, Texture* given) const {
    // A texture of the wrong kind, such as a flat one for a cube sampler, is treated as if none
    // were given, since each kind has its own binding target.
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
    // Prefers the texture that this draw really binds, fallbacks included, which is why
    // `BindTextures` has to run first. A texture that the program does not sample is looked up in
    // the sources instead.
    const Texture* texture =
        sampler != m_Samplers.end() ? m_Bound[sampler - m_Samplers.begin()] : sources.FindTexture(id, false);
    return texture ? Vector4(texture->TexelSize(), texture->Size()) : Vector4(1);
}

// The order of the steps is fixed: overrides are found before the textures are chosen, the
// textures before the texel sizes, and the shared block values are refreshed before any `Deviate`
// copies them.
void GpuProgram::SetValues(const ValueSources& sources, UniformBlocks& blocks) {
    const Fed& material = MaterialFed(sources);
    const Fed& globals = GlobalsFed(sources);
    FindOverrides(sources);
    BindTextures(material, globals);
    if (const PropertyBlock* globalBlock = sources.Block(ValueSources::kCount - 1)) {
        for (Block& block : m_Blocks) blocks.Refresh(block.binding, *globalBlock);
    }
    // Clearing marks each block as not deviating in this draw, while the vectors keep their memory
    // for the next one that does.
    for (Block& block : m_Blocks) block.own.clear();
    for (size_t index = m_PlainCount; index < m_Uniforms.size(); ++index) {
        // The globals are not consulted for a block member, as the shared bytes already stand for
        // them.
        const Uniform& uniform = m_Uniforms[index];
        if (!m_Overrides[index].empty())
            Deviate(uniform, m_Overrides[index], blocks);
        else if (material.given[index])
            Deviate(uniform, std::span(material.values).subspan(uniform.first, uniform.count), blocks);
    }
    for (int index = 0; index < int(m_PlainCount); ++index) {
        const Uniform& uniform = m_Uniforms[index];
        const std::span<const Vector4> own = m_Overrides[index];
        // The source is chosen for the uniform as a whole. If the draw gives two elements of an
        // array of four, the last two take the fallback and not the material's values.
        if (!own.empty()) {
            Hold(index, own, uniform.fallback);
        } else if (material.given[index] || globals.given[index]) {
            const Fed& fed = material.given[index] ? material : globals;
            Hold(index, std::span(fed.values).subspan(uniform.first, uniform.count), uniform.fallback);
        } else if (uniform.sizeOf) {
            Hold(index, {}, TexelSizeOf(uniform.sizeOf, sources));
        } else {
            Hold(index, {}, uniform.fallback);
        }
    }
    // The overrides are views into the draw's blocks and must not outlive this call. Only the
    // slots that were set are emptied, which keeps the cost in step with what the draw gave.
    for (const int index : m_Overridden) {
        if (index >= 0)
            m_Overrides[index] = {};
        else
            m_TextureOverrides[~index] = nullptr;
    }
    m_Overridden.clear();
}

void GpuProgram::Deviate(const Uniform& uniform, std::span<const Vector4> given, const UniformBlocks& blocks) {
    Block& block = m_Blocks[uniform.block];
    // The first member that deviates copies the whole shared block, so that the members the draw
    // does not give keep the common values. Further members write into that same copy.
    if (block.own.empty()) {
        const std::span<const std::byte> shared = blocks.Values(block.binding);
        block.own.assign(shared.begin(), shared.end());
    }
    uniform.member.Write(given, uniform.fallback, block.own);
}

// Must follow `SetValues` before the next draw: the held values and the table of texture units
// already count the queued changes as made, so a change dropped here would not be queued again.
void GpuProgram::Send(UniformBlocks& blocks) {
    for (const Block& block : m_Blocks) blocks.Send(block.binding, block.own);
    for (const int unit : m_ToBind) m_BoundOnDevice[unit]->BindNow(unit);
    m_ToBind.clear();
    for (const int index : m_ToUpload) Upload(m_Uniforms[index]);
    m_ToUpload.clear();
}

// A record is found by its pair of block pointers, and the revisions tell whether its values still
// hold. The reference points into `m_Materials` and is good only until the next call, which may
// move the records.
const GpuProgram::Fed& GpuProgram::MaterialFed(const ValueSources& sources) {
    constexpr size_t kMostKept = 64;
    const std::array blocks{sources.Block(ValueSources::kPerDraw), sources.Block(ValueSources::kPerDraw + 1)};
    const std::array revisions{blocks[0] ? blocks[0]->Revision() : 0, blocks[1] ? blocks[1]->Revision() : 0};
    auto kept = std::ranges::find(m_Materials, blocks, &Fed::blocks);
    if (kept == m_Materials.end()) {
        // The one used longest ago makes room, and keeps its memory for the next: a frame should not allocate.
        if (m_Materials.size() == kMostKept)
            std::rotate(m_Materials.begin(), m_Materials.begin() + 1, m_Materials.end());
        else
            m_Materials.emplace_back();
        kept = m_Materials.end() - 1;
        kept->revisions = {};
    }
    // A texture destroyed since gives way to the next that the blocks give, as a fresh look shows.
    if (kept->blocks != blocks || kept->revisions != revisions ||
        std::ranges::any_of(kept->textures, &Ref<Texture>::IsDestroyed)) {
        kept->blocks = blocks;
        kept->revisions = revisions;
        Feed(*kept, blocks, true);
    }
    return *kept;
}

const GpuProgram::Fed& GpuProgram::GlobalsFed(const ValueSources& sources) {
    const PropertyBlock* globals = sources.Block(ValueSources::kCount - 1);
    const uint64_t revision = globals ? globals->Revision() : 0;
    // An empty `given` marks a record that has never been filled, which null globals at revision 0
    // could not be told from otherwise.
    if (m_Globals.given.empty() || m_Globals.blocks[0] != globals || m_Globals.revisions[0] != revision ||
        std::ranges::any_of(m_Globals.textures, &Ref<Texture>::IsDestroyed)) {
        m_Globals.blocks = {globals, nullptr};
        m_Globals.revisions = {revision, 0};
        Feed(m_Globals, std::span(m_Globals.blocks).first(1), false);
    }
    return m_Globals;
}

void GpuProgram::Feed(Fed& fed, std::span<const PropertyBlock* const> blocks, bool ofMaterial) const {
    // Values are not reset, so an element whose `given` flag is 0 may still carry something from
    // an earlier feeding. Look at the flag before reading the value.
    fed.values.resize(m_Held.size());
    fed.given.assign(m_Uniforms.size() + m_Samplers.size(), 0);
    fed.textures.assign(m_Samplers.size(), {});
    // Readers and entries are both in the order of their ids, so that one walk through each block finds them all.
    for (const PropertyBlock* block : blocks) {
        if (!block) continue;
        const std::span entries = block->Entries();
        auto entry = entries.begin();
        // The entry is not advanced after a match; the loop moves it only past ids that are
        // smaller than the next reader's. Once the entries run out, the remaining readers cannot
        // match either.
        for (const Reader& reader : m_Readers) {
            while (entry != entries.end() && entry->id < reader.id) ++entry;
            if (entry == entries.end()) break;
            if (entry->id != reader.id) continue;
            if (reader.index >= 0) {
                const auto index = static_cast<size_t>(reader.index);
                const std::span<const Vector4> given = block->VectorsOf(*entry);
                // The device's buffers bring the globals' values of the uniform blocks.
                if (fed.given[index] || given.empty() || (!ofMaterial && m_Uniforms[index].block >= 0)) continue;
                fed.given[index] = 1;
                const Uniform& uniform = m_Uniforms[index];
                for (uint32_t element = 0; element < uniform.count; ++element)
                    fed.values[uniform.first + element] = element < given.size() ? given[element] : uniform.fallback;
            } else {
                const size_t unit = ~reader.index;
                // Globals are refused for a declared sampler, and an earlier block that gave a
                // texture keeps its place.
                if (fed.given[m_Uniforms.size() + unit] || (!ofMaterial && m_Samplers[unit].declared)) continue;
                if (Texture* texture = block->TextureOf(*entry)) {
                    fed.given[m_Uniforms.size() + unit] = 1;
                    fed.textures[unit] = Ref<Texture>(texture);
                }
            }
        }
    }
    // Setting the flag without a texture makes `BindTextures` take the null from this record, and
    // so the shader's default, rather than ask the globals.
    if (!ofMaterial) return;
    for (size_t unit = 0; unit < m_Samplers.size(); ++unit) {
        if (m_Samplers[unit].declared) fed.given[m_Uniforms.size() + unit] = 1;
    }
}

// Expects the override tables to be empty, as the end of `SetValues` leaves them. Ids that the
// program does not read are skipped, so a block may be shared by different programs.
void GpuProgram::FindOverrides(const ValueSources& sources) {
    for (size_t index = 0; index < ValueSources::kPerDraw; ++index) {
        const PropertyBlock* block = sources.Block(index);
        if (!block) continue;
        for (const PropertyBlock::Entry& entry : block->Entries()) {
            const auto reader = std::ranges::lower_bound(m_Readers, entry.id, {}, &Reader::id);
            if (reader == m_Readers.end() || reader->id != entry.id) continue;
            // The first block that gives a value decides it, as it does for `ValueSources`.
            if (reader->index >= 0) {
                const auto values = block->VectorsOf(entry);
                if (values.empty() || !m_Overrides[reader->index].empty()) continue;
                m_Overrides[reader->index] = values;
                m_Overridden.push_back(reader->index);
            } else if (Texture* texture = block->TextureOf(entry)) {
                const int unit = ~reader->index;
                if (m_TextureOverrides[unit]) continue;
                m_TextureOverrides[unit] = texture;
                m_Overridden.push_back(reader->index);
            }
        }
    }
}

void GpuProgram::BindTextures(const Fed& material, const Fed& globals) {
    // Within a run of draws a texture that has been brought up to date stays so; only whether its unit still holds it
    // is asked again, as another program may have bound one there since.
    const bool sameRun = std::exchange(m_BoundRun, s_Run) == s_Run;
    for (size_t unit = 0; unit < m_Samplers.size(); ++unit) {
        Texture* given = m_TextureOverrides[unit];
        if (!given) {
            const Fed& fed = material.given[m_Uniforms.size() + unit] ? material : globals;
            given = fed.textures[unit].Get();
        }
        if (sameRun && given == m_Given[unit]) {
            // `TakeUnit` is called even for an unchanged texture, because it also resolves a
            // multisampled target that was drawn into since.
            if (m_BoundOnDevice[unit]->TakeUnit(int(unit))) m_ToBind.push_back(int(unit));
            continue;
        }
        Texture& texture = TextureOf(m_Samplers[unit], given);
        // What was given is remembered, null included, rather than the fallback chosen for it, so
        // the comparison above also holds for a sampler that uses its default.
        m_Given[unit] = given;
        m_Bound[unit] = &texture;
        GpuTexture& onDevice = texture.Realize();
        m_BoundOnDevice[unit] = &onDevice;
        if (onDevice.TakeUnit(int(unit))) m_ToBind.push_back(int(unit));
    }
}

void GpuProgram::Hold(int index, std::span<const Vector4> given, Vector4 fallback) {
    const Uniform& uniform = m_Uniforms[index];
    bool changed = false;
    for (uint32_t element = 0; element < uniform.count; ++element) {
        const Vector4 value = element < given.size() ? given[element] : fallback;
        // The exchange stands on the right of `|=`, which does not short-circuit, so all elements
        // are stored even after the first difference.
        changed |= std::exchange(m_Held[uniform.first + element], value) != value;
    }
    if (changed) m_ToUpload.push_back(index);
}

void GpuProgram::Upload(const Uniform& uniform) const {
    const std::span<const Vector4> values = std::span(m_Held).subspan(uniform.first, uniform.count);
    // The type decides how the held vectors are laid out for the driver. A uniform of a type
    // without a case here is held but not sent.
    switch (uniform.type) {
        case GL_FLOAT_MAT4:
            // The held values of a matrix are contiguous, four vectors each, so 8 vectors go out
            // as 2 matrices.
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
