/*
 * Compares a frame of five thousand quads in the engine with a bare OpenGL loop that draws the
 * same quads. The shader bodies, colours and places come from the same constants and functions, so
 * that both sides submit matching work. The engine's scene is built and stepped first; the
 * hand-written side then draws in the same context, into the framebuffer that the engine's frame
 * left bound. Both sides end in glFinish, so that no queued command slips into the other side's
 * turn.
 */
#include <GLES3/gl3.h>

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/graphics_info.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/primitives.h"
#include "harness.h"
#include "support/test_engine.h"

namespace noxa {
namespace {

// 5000 meshes over 20 materials make 250 quads of each. The target of 16 by 16 pixels keeps the
// filling small beside the submitting.
constexpr int kMeshes = 5000, kMaterials = 20, kTargetSize = 16;

constexpr std::string_view kUniforms = "uniform mat4 noxa_ObjectToWorld, noxa_ViewProjection;\nuniform vec4 _Color;\n";
constexpr std::string_view kVertexMain =
    "void main() { gl_Position = noxa_ViewProjection * (noxa_ObjectToWorld * vec4(aPosition, 1.0)); }\n";
constexpr std::string_view kFragmentMain = "void main() { fragColor = _Color; }\n";

Color ColorOf(int material) {
    return {material / float(kMaterials), 0.5f, 1};
}

// A grid of 100 columns and 50 rows, at seven depths. Mesh 4321 is in column 21 and row 43: x = 21
// * 0.08 - 4 = -2.32, y = 43 * 0.16 - 4 = 2.88, z = 10 + 2 = 12.
Matrix4 PlaceOf(int mesh) {
    return Trs({mesh % 100 * 0.08f - 4, mesh / 100 * 0.16f - 4, 10.f + mesh % 7}, {}, Vector3(0.2f));
}

/// The same draws, already culled and sorted, as somebody would write them by hand.
class HandWritten {
public:
    // Needs a current OpenGL context, so it can only be made after the screen is open.
    explicit HandWritten(const Matrix4& viewProjection)
        : m_Program(glCreateProgram()), m_ViewProjection(viewProjection) {
        Attach(GL_VERTEX_SHADER, "layout(location = 0) in vec3 aPosition;\n", kVertexMain);
        Attach(GL_FRAGMENT_SHADER, "out vec4 fragColor;\n", kFragmentMain);
        glLinkProgram(m_Program);

        const MeshData& quad = PrimitiveMesh(Primitive::Quad).Data();
        std::array<GLuint, 2> buffers;
        glGenBuffers(2, buffers.data());
        glGenVertexArrays(1, &m_Quad);
        glBindVertexArray(m_Quad);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, quad.positions.size() * sizeof(Vector3), quad.positions.data(), GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        // The vertex array remembers this index buffer, so Draw has only the array to bind.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, quad.indices.size() * sizeof(uint32_t), quad.indices.data(),
                     GL_STATIC_DRAW);
        // Grouped by the same remainder that BuildScene uses, so that Draw sets each colour once
        // for its 250 quads.
        for (int mesh = 0; mesh < kMeshes; ++mesh) m_Places[mesh % kMaterials].push_back(PlaceOf(mesh));
    }

    /// Into the target, and with the state, that the engine's frame has left.
    void Draw() const {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(m_Program);
        glBindVertexArray(m_Quad);
        glUniformMatrix4fv(glGetUniformLocation(m_Program, "noxa_ViewProjection"), 1, GL_FALSE, &m_ViewProjection[0].x);
        const GLint color = glGetUniformLocation(m_Program, "_Color"),
                    toWorld = glGetUniformLocation(m_Program, "noxa_ObjectToWorld");
        for (int material = 0; material < kMaterials; ++material) {
            const Color tint = ColorOf(material);
            glUniform4f(color, tint.r, tint.g, tint.b, tint.a);
            for (const Matrix4& place : m_Places[material]) {
                glUniformMatrix4fv(toWorld, 1, GL_FALSE, &place[0].x);
                // Six indices make the quad's two triangles; the null pointer is an offset of zero
                // into the bound index buffer.
                glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
            }
        }
        glFinish();
    }

private:
    // The version line has to be the first of the source, so the stage's own declaration goes in
    // after it. OpenGL copies the text, which may therefore end with this call.
    void Attach(GLenum kind, std::string_view declaration, std::string_view main) const {
        const std::string glsl =
            Format("#version 300 es\nprecision highp float;\n{0}{1}{2}", declaration, kUniforms, main);
        const char* text = glsl.c_str();
        const GLuint stage = glCreateShader(kind);
        glShaderSource(stage, 1, &text, nullptr);
        glCompileShader(stage);
        glAttachShader(m_Program, stage);
    }

    GLuint m_Program;
    GLuint m_Quad = 0;
    Matrix4 m_ViewProjection;
    std::array<std::vector<Matrix4>, kMaterials> m_Places;
};

void BuildScene() {
    Shader& shader = Shader::FromText(
        Format("#shader \"Flat\"\n{0}#pass Flat\n#vertex\n{1}#fragment\n{2}", kUniforms, kVertexMain, kFragmentMain));
    std::array<Ref<Material>, kMaterials> materials;
    for (int index = 0; index < kMaterials; ++index) {
        materials[index] = Create<Material>(&shader);
        materials[index]->SetMainColor(ColorOf(index));
    }
    for (int mesh = 0; mesh < kMeshes; ++mesh) {
        SceneObject& object = CreatePrimitive(Primitive::Quad);
        // Takes the matrix apart again: its column 3 is the position, and the x of column 0 is the
        // scale of 0.2, as nothing is rotated.
        object.GetTransform().SetPosition(PlaceOf(mesh)[3]);
        object.GetTransform().SetLocalScale(Vector3(PlaceOf(mesh)[0].x));
        object.GetComponent<Renderer>()->SetSharedMaterial(materials[mesh % kMaterials]);
    }
}

}  // namespace

BENCH_ROW(draw_submit, 1.5) {
    test::TestEngine engine;
    Screen::Open({.width = kTargetSize, .height = kTargetSize, .headless = true});
    const Camera& camera = SceneObject::Create().AddComponent<Camera>();
    BuildScene();
    const auto frame = [&] {
        engine.Step();
        glFinish();
    };
    // Frames that settle the scene first, so that what is only allocated at the start is not
    // counted below.
    engine.Step(3);
    bench::Require(DrawStats::Current().drawCalls == kMeshes, "every mesh is drawn");
    bench::Require(bench::CountAllocations(frame) == 0, "a steady frame allocates nothing");

    const HandWritten byHand(camera.Projection() * camera.WorldToCamera());
    const bench::Sides sides = bench::Compare(
        frame, [&] { byHand.Draw(); }, 25);
    bench::Require(glGetError() == GL_NO_ERROR, "both sides draw without an error");
    return sides;
}

}  // namespace noxa
