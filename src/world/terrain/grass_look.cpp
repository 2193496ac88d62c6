/*
 * Holds the grass shader and feeds it the wind, the fading and the axes of one camera at a time.
 * The shader has to be registered before MakeMaterial falls back on it, and Draw does nothing
 * until there is a material. UpdateTime and PlaceAt change the clock and the matrix, while Draw
 * only reads them, so several cameras can share them within a frame.
 */
#include "world/terrain/grass_look.h"

#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/renderers/mesh_queue.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "world/terrain/shader_ids.h"
#include "world/terrain/terrain_util.h"

namespace noxa {
namespace {

constexpr std::string_view kShaderName = "Builtin/Grass";
// Both passes place their vertices through Corner(), so a shadow sways and shrinks with its blade.
// The sway is scaled by offset.y, which is 0 at the two lower corners: the foot stays put and only
// the top moves.
constexpr std::string_view kShader = R"glsl(
#shader "Builtin/Grass"
#queue AlphaTest
#property _MainTex texture white
#property _Cutoff float 0.5
#include "noxa/lighting.glsl"
uniform sampler2D _MainTex;
uniform float _Cutoff;
uniform vec4 _WaveAndDistance;  // The clock, the waves to a unit of length, their size, and the fading distance squared.
uniform vec4 _CameraPosition;   // From the terrain's origin; w is the inverse of that square.
uniform vec4 _CameraRight, _CameraUp, _WavingTint;

#ifdef VERTEX
float Gust() {
    float along = dot(aPosition.xz, vec2(2.3, 1.4)) * _WaveAndDistance.y, clock = _WaveAndDistance.x * 60.0;
    return 0.7 * sin(along + clock) + 0.3 * sin(along * 2.7 + aPosition.z + clock * 1.9);
}

// All four corners start at the root, and the tangent holds their offsets.
vec3 Corner() {
    vec3 root = ObjectToWorld(aPosition), away = aPosition - _CameraPosition.xyz;
    vec2 offset = aTangent.xy * clamp(4.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0);
    vec3 sway = vec3(0.8, 0.0, 0.5) * Gust() * _WaveAndDistance.z * 0.1 * offset.y;
    return root + _CameraRight.xyz * offset.x + _CameraUp.xyz * offset.y + sway;
}
#endif

#pass Grass
#cull Off
varying vec4 vUvs;
varying vec3 vColor, vWorld, vNormal;
#vertex
void main() {
    vWorld = Corner();
    vNormal = NormalToWorld(aNormal);
    vUvs = vec4(aUv0.xy, LightmapUv(aUv1.xy));
    vColor = aColor.rgb * mix(vec3(1.0), _WavingTint.rgb * 2.0, max(Gust(), 0.0) * _WavingTint.a);
    gl_Position = WorldToClip(vWorld);
}
#fragment
void main() {
    vec4 blade = texture(_MainTex, vUvs.xy);
    if (blade.a < _Cutoff) discard;
    vec3 light = DiffuseLight(vWorld, vNormal, vUvs.zw, SunShadow(vWorld, vNormal));
    fragColor = vec4(ApplyFog(blade.rgb * vColor * light, vWorld), 1.0);
}

#pass Shadow
#tag ShadowCaster
#cull Off
varying vec2 vUv;
#vertex
void main() { vUv = aUv0.xy; gl_Position = WorldToClip(Corner()); }
#fragment
void main() { if (texture(_MainTex, vUv).a < _Cutoff) discard; }
)glsl";

}  // namespace

void RegisterGrassShader() {
    BuiltInShaders::Add(kShaderName, kShader);
    // The older scenes ask for it by another name.
    static const std::string older = text::Replace(kShader, kShaderName, TE_Utility::DefaultBillBoardGrassShaderPath);
    BuiltInShaders::Add(TE_Utility::DefaultBillBoardGrassShaderPath, older);
}

// Adds up steps instead of scaling the absolute time, so a change of strength alters the pace
// without a jump in the waves. At strength 0.5 a second adds 0.025, which the shader multiplies by
// 60.
void GrassLook::UpdateTime() {
    m_LastTime += Time::Delta() * m_WavingGrassStrength * 0.05f;
}

// The check runs on every call, but only the first fault of this object is logged, even if a later
// one differs. Exceptions other than Error pass through.
bool GrassLook::PassesCheck(const Component& terrain, const std::function<void()>& check) {
    try {
        check();
        return true;
    } catch (const Error& error) {
        if (!std::exchange(m_ReportedFault, true)) Log::Error("{0} draws no grass: {1}", terrain.Place(), error.what());
        return false;
    }
}

// The default material is copied because the next call hands m_Material to DestoryObject, which
// must not reach the shared one.
void GrassLook::MakeMaterial() {
    m_Material = ET_Util::DestoryObject(m_Material);
    m_Material = m_defaultMaterial ? m_defaultMaterial->Copy() : Create<Material>(&BuiltInShaders::Get(kShaderName));
}

// Has to be called again when the terrain moves: Draw culls by the current position but draws with
// this stored matrix.
void GrassLook::PlaceAt(const Transform& terrain) {
    m_Matrix = Trs(terrain.Position(), terrain.Rotation(), terrain.LossyScale());
}

void GrassLook::Draw(std::span<const Ref<Mesh>> meshes, PropertyBlock& block, const Camera& camera, const SceneObject& terrain, float fadeScale) const {
    if (meshes.empty() || !m_Material) return;
    const Transform& eye = camera.GetTransform();
    const Vector3 origin = terrain.GetTransform().Position();
    // With a distance of 80 and a fadeScale of 1 both are 6400. The shader then keeps blades whole
    // up to a squared distance of 4800, halves them at 5600 and shrinks them to nothing at 6400.
    const float sqrDistance = m_DetailObjectDistance * m_DetailObjectDistance, sqrFade = sqrDistance * fadeScale;
    block.SetVector(ET_ShaderID::WaveAndDistance, {m_LastTime, m_WavingGrassSpeed * 0.4f, m_WavingGrassAmount * 6, sqrFade});
    block.SetVector(ET_ShaderID::CameraPosition, {eye.Position() - origin, 1 / sqrFade});
    block.SetVector(ET_ShaderID::CameraRight, {eye.Right(), 0});
    block.SetVector(ET_ShaderID::CameraUp, {eye.Up(), 0});
    block.SetColor(ET_ShaderID::WavingTint, m_WavingGrassTint);

    const MeshDrawOptions options{.layer = terrain.Layer(),
                                  .camera = &camera,
                                  .properties = &block,
                                  .shadowCastingMode = castShadows ? ShadowCastingMode::On : ShadowCastingMode::Off,
                                  .receiveShadows = receiveShadows,
                                  .useProbes = useLightProbes};
    const Frustum frustum = camera.GetFrustum();
    for (const Ref<Mesh>& mesh : meshes) {
        if (!mesh) continue;
        const Bounds bounds{mesh->GetBounds().center + origin, mesh->GetBounds().extents};
        // Culls by the full draw distance, not the fading one. While fadeScale is at most 1, the
        // blades of a mesh have shrunk to nothing before it is dropped, so it does not pop out of
        // view.
        if (bounds.SqrDistance(eye.Position()) <= sqrDistance && frustum.Intersects(bounds)) {
            MeshQueue::Draw(*mesh, m_Matrix, *m_Material, options);
        }
    }
}

// The list is emptied before the first mesh is destroyed, so it never shows a mesh that is already
// gone.
void GrassLook::Release(std::vector<Ref<Mesh>>& meshes) {
    for (const Ref<Mesh>& mesh : std::exchange(meshes, {})) ET_Util::DestoryObject(mesh);
}

}  // namespace noxa
