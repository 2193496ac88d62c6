#include "engine/gfx/device/device.h"

#include <GLES3/gl32.h>

#include "engine/core/pool.h"
#include "engine/core/text.h"
#include "engine/gfx/device/graphics_info.h"

namespace noxa {
namespace {

// Each in the order of its enumeration.
constexpr GLenum kBlendFactors[] = {GL_ZERO,
                                    GL_ONE,
                                    GL_DST_COLOR,
                                    GL_SRC_COLOR,
                                    GL_ONE_MINUS_DST_COLOR,
                                    GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_COLOR,
                                    GL_DST_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA,
                                    GL_SRC_ALPHA_SATURATE,
                                    GL_ONE_MINUS_SRC_ALPHA};
constexpr GLenum kBlendOps[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
constexpr GLenum kComparisons[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr GLenum kStencilOps[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};

template <class Enum>
GLenum In(std::span<const GLenum> table, Enum value) {
    return table[static_cast<size_t>(value)];
}

void Switch(GLenum capability, bool on) {
    CallDriver(on ? glEnable : glDisable, capability);
}

std::string TextOf(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

const void* IndexOffset(SubMesh part) {
    return reinterpret_cast<const void*>(part.firstIndex * sizeof(uint32_t));
}

}  // namespace

Device::Device() : m_Extensions(" " + TextOf(GL_EXTENSIONS) + " ") {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    m_CanMark = std::pair(major, minor) >= std::pair(3, 2);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    glFrontFace(GL_CW);
    glGenBuffers(1, &m_InstanceBuffer);
    glGenTextures(1, &m_InstanceData);
    glActiveTexture(GL_TEXTURE0 + GpuProgram::kInstanceDataUnit);
    glBindTexture(GL_TEXTURE_2D, m_InstanceData);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    constexpr std::array<float, 4> kNothing{};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 1, 1, 0, GL_RGBA, GL_FLOAT, kNothing.data());
    // What shaders read in place of a stream that a mesh lacks.
    glVertexAttrib4f(attribute::kNormal, 0, 1, 0, 0);
    glVertexAttrib4f(attribute::kTangent, 1, 0, 0, -1);
    glVertexAttrib4f(attribute::kColor, 1, 1, 1, 1);
    for (GLuint set = 0; set < 4; ++set) glVertexAttrib4f(attribute::kUv0 + set, 0, 0, 0, 0);
    Apply(m_State);
    GpuTexture::ForgetBindings();
    s_Current = this;
}

Device::~Device() {
    glDeleteBuffers(1, &m_InstanceBuffer);
    glDeleteTextures(1, &m_InstanceData);
    s_Current = nullptr;
}

std::string Device::Name() const {
    return TextOf(GL_RENDERER);
}

std::string Device::Version() const {
    return TextOf(GL_VERSION);
}

bool Device::HasExtension(std::string_view name) const {
    return text::Contains(m_Extensions, " " + std::string(name) + " ");
}

void Device::SetTarget(RenderTexture& color, RenderTexture& depth, Rect viewport) {
    color.Realize().BindAsTarget(depth.Realize());
    CallDriver(glViewport, RoundToInt(viewport.x), RoundToInt(viewport.y), RoundToInt(viewport.width),
               RoundToInt(viewport.height));
}

void Device::Clear(bool depth, std::optional<Color> color) {
    // A clear heeds the write masks, which the default state leaves open.
    SetState({}, m_WantedMirrored);
    const DriverTime driver;
    SendState();
    if (color) glClearColor(color->r, color->g, color->b, color->a);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
}

void Device::BeginDraws() {
    m_Program = nullptr;
    m_Mesh = nullptr;
    GpuProgram::BeginRun();
}

void Device::EndDraws() {
    GpuProgram::EndRun();
}

void Device::SetState(const RenderState& state, bool mirrored) {
    m_StateDiffers = state != m_State;
    if (m_StateDiffers) m_Wanted = state;
    m_WantedMirrored = mirrored;
}

void Device::SetMirrored(bool mirrored) {
    m_WantedMirrored = mirrored;
}

void Device::SendState() {
    if (std::exchange(m_StateDiffers, false)) {
        Apply(m_Wanted, &m_State);
        m_State = m_Wanted;
    }
    if (std::exchange(m_Mirrored, m_WantedMirrored) != m_WantedMirrored) glFrontFace(m_WantedMirrored ? GL_CCW : GL_CW);
}

void Device::SendStateAndProgram() {
    SendState();
    if (std::exchange(m_UsePending, false)) m_Program->Use();
    m_Program->Send(m_Blocks);
}

void Device::Apply(const RenderState& state, const RenderState* previous) {
    using enum BlendFactor;
    // Between its calls into the driver there are only the comparisons that choose them.
    const DriverTime driver;
    // Only the device sets these, so that what it set last is what the context has.
    const auto differs = [&](auto... fields) { return !previous || ((state.*fields != previous->*fields) || ...); };
    using S = RenderState;
    if (differs(&S::source, &S::destination, &S::sourceAlpha, &S::destinationAlpha, &S::blendOp)) {
        Switch(GL_BLEND, state.source != One || state.destination != Zero || state.sourceAlpha != One ||
                             state.destinationAlpha != Zero || state.blendOp != BlendOp::Add);
        CallDriver(glBlendFuncSeparate, In(kBlendFactors, state.source), In(kBlendFactors, state.destination),
                   In(kBlendFactors, state.sourceAlpha), In(kBlendFactors, state.destinationAlpha));
        CallDriver(glBlendEquation, In(kBlendOps, state.blendOp));
    }
    if (differs(&S::colorMask)) {
        CallDriver(glColorMask, (state.colorMask & RenderState::kRed) != 0,
                   (state.colorMask & RenderState::kGreen) != 0, (state.colorMask & RenderState::kBlue) != 0,
                   (state.colorMask & RenderState::kAlpha) != 0);
    }
    if (differs(&S::depthTest)) {
        Switch(GL_DEPTH_TEST, state.depthTest != Comparison::Disabled);
        CallDriver(glDepthFunc, In(kComparisons, state.depthTest));
    }
    if (differs(&S::depthWrite)) CallDriver(glDepthMask, state.depthWrite);
    if (differs(&S::offsetFactor, &S::offsetUnits)) {
        Switch(GL_POLYGON_OFFSET_FILL, state.offsetFactor != 0 || state.offsetUnits != 0);
        CallDriver(glPolygonOffset, state.offsetFactor, state.offsetUnits);
    }
    if (differs(&S::cull)) {
        Switch(GL_CULL_FACE, state.cull != CullMode::Off);
        CallDriver(glCullFace, state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    if (differs(&S::stencil)) {
        Switch(GL_STENCIL_TEST, state.stencil.test != Comparison::Disabled);
        CallDriver(glStencilFunc, In(kComparisons, state.stencil.test), state.stencil.reference,
                   state.stencil.readMask);
        CallDriver(glStencilOp, GL_KEEP, GL_KEEP, In(kStencilOps, state.stencil.onPass));
        CallDriver(glStencilMask, state.stencil.writeMask);
    }
}

void Device::SetProgram(GpuProgram& program, const ValueSources& values) {
    const auto revisions = values.Revisions();
    if (m_Program == &program && m_Revisions == revisions) return;
    if (std::exchange(m_Program, &program) != &program) m_UsePending = true;
    m_Revisions = revisions;
    program.SetValues(values, m_Blocks);
}

void Device::Draw(const GpuMesh& mesh, SubMesh part, const Matrix4& toWorld, std::span<const Matrix4> bones) {
    const bool newMesh = std::exchange(m_Mesh, &mesh) != &mesh;
    const bool newBones = !bones.empty() && m_Program->HoldBones(bones);
    // From here on, all of it is calls into the driver.
    const DriverTime driver;
    SendStateAndProgram();
    if (newMesh) mesh.Bind();
    m_Program->SetObjectToWorld(toWorld);
    if (newBones) m_Program->UploadBones();
    glDrawElements(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT, IndexOffset(part));
}

void Device::DrawInstances(const GpuMesh& mesh, SubMesh part, std::span<const Matrix4> toWorld,
                           std::span<const Vector4> lightmapTilings, std::span<const Vector4> instanceData, int bones) {
    constexpr GLuint kColumns = attribute::kInstanceLightmap - attribute::kInstanceToWorld + 1;
    ScratchList<Vector4> rows;
    for (size_t index = 0; index < toWorld.size(); ++index) {
        const Matrix4& matrix = toWorld[index];
        const Vector4 tiling = lightmapTilings.empty() ? Vector4(1, 1, 0, 0)
                                                       : lightmapTilings[std::min(index, lightmapTilings.size() - 1)];
        rows.insert(rows.end(), {matrix[0], matrix[1], matrix[2], matrix[3], tiling});
    }

    const bool newMesh = std::exchange(m_Mesh, &mesh) != &mesh;
    const DriverTime driver;
    SendStateAndProgram();
    if (newMesh) mesh.Bind();
    if (!instanceData.empty()) {
        glActiveTexture(GL_TEXTURE0 + GpuProgram::kInstanceDataUnit);
        glBindTexture(GL_TEXTURE_2D, m_InstanceData);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, GLsizei(instanceData.size() / toWorld.size()),
                     GLsizei(toWorld.size()), 0, GL_RGBA, GL_FLOAT, instanceData.data());
    }
    m_Program->SetInstanceBones(bones);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, rows.size() * sizeof(Vector4), rows.data(), GL_STREAM_DRAW);
    for (GLuint column = 0; column < kColumns; ++column) {
        const GLuint location = attribute::kInstanceToWorld + column;
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, kColumns * sizeof(Vector4),
                              reinterpret_cast<const void*>(column * sizeof(Vector4)));
        glVertexAttribDivisor(location, 1);
        glEnableVertexAttribArray(location);
    }
    glDrawElementsInstanced(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT, IndexOffset(part), toWorld.size());
    for (GLuint column = 0; column < kColumns; ++column)
        glDisableVertexAttribArray(attribute::kInstanceToWorld + column);
}

void Device::Mark(const std::string& name) {
    if (!m_CanMark) return;
    if (!name.empty()) {
        CallDriver(glPushDebugGroup, GL_DEBUG_SOURCE_APPLICATION, 0, -1, name.c_str());
        ++m_OpenMarks;
    } else if (m_OpenMarks > 0) {
        CallDriver(glPopDebugGroup);
        --m_OpenMarks;
    }
}

void Device::Flush() {
    while (m_OpenMarks > 0) Mark({});
    const DriverTime driver;
    glFlush();
}

}  // namespace noxa
