/*
 * Registers the graphics types with the reflection registry, then adds the built-in assets and the
 * file importers. Built-in meshes are derived from the reflected constants of Primitive, so their
 * names follow that enum's description and not a list kept here. Assets are added as functions
 * that produce them, so adding one does not call its function.
 */
#include "engine/gfx/types.h"

#include "engine/gfx/device/graphics_info.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/import/model_importer.h"
#include "engine/gfx/import/picture_importer.h"
#include "engine/gfx/import/shader_importer.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/pipeline/quality.h"
#include "engine/gfx/pipeline/renderer_feature.h"
#include "engine/gfx/post/post_processor.h"
#include "engine/gfx/post/volume.h"
#include "engine/gfx/renderers/lens_flare.h"
#include "engine/gfx/renderers/line_renderer.h"
#include "engine/gfx/renderers/lod_group.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/renderers/projector.h"
#include "engine/gfx/renderers/sorting_layers.h"
#include "engine/gfx/resources/primitives.h"
#include "engine/gfx/resources/sprite.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "engine/reflect/registry.h"

namespace noxa {
namespace {

void AddBuiltIns() {
    BuiltInShaders::Register();
    // Each member is read without an object, so this relies on the description of Primitive
    // holding constants alone. A constant added there becomes a built-in mesh with no change here.
    for (const Member& constant : TypeOf<Primitive>().Members()) {
        const auto shape = FromValue<Primitive>(constant.Get({}));
        // Capturing the shape by value keeps it valid after the iteration ends, however late the
        // function is called.
        Importers::AddBuiltIn(constant.name, [shape]() -> Object& { return PrimitiveMesh(shape); });
    }
    Importers::AddBuiltIn("White", &Texture2D::White);
    Importers::AddBuiltIn("Black", &Texture2D::Black);
    Importers::AddBuiltIn("DefaultMaterial", &Material::Default);
    Importers::AddBuiltIn("DefaultParticle", &Material::DefaultParticle);
    Importers::AddBuiltIn("DefaultUI", &Material::DefaultUI);
}

void AddImporters() {
    for (const char* extension : {".png", ".jpg", ".jpeg"}) Importers::Add(extension, ImportPicture);
    Importers::Add(".shader", ImportShader);
    // The text and binary forms of glTF share one function, so telling them apart is left to it.
    for (const char* extension : {".gltf", ".glb"}) Importers::Add(extension, ModelImporter::Import);
}

}  // namespace

void RegisterGfxTypes(TypeRegistry& registry) {
    constexpr std::string_view kEngine = TypeRegistry::kEngine;
    // A new graphics type needs an entry in one of these lists to be registered here. Enums need
    // one too, and stand beside the classes that they go with.
    registry.Add<Screen, ScreenOrientation, GraphicsInfo>(kEngine);
    registry.Add<Texture, Texture2D, Cubemap, RenderTexture, FilterMode, TextureWrap, TextureFormat, RenderFormat>(
        kEngine);
    registry.Add<Sprite, Mesh, Primitive, Shader, ShaderVariantCollection, Material, PropertyBlock>(kEngine);
    registry.Add<Renderer, MeshFilter, MeshRenderer, LineRenderer, ShadowCastingMode, ProbeUsage, SortingLayers>(
        kEngine);
    registry.Add<LodGroup, Projector, Flare, LensFlare>(kEngine);
    registry.Add<Camera, CameraData, ClearMode, CameraType, DepthTextureMode, CameraRenderType, CameraOverride>(
        kEngine);
    registry.Add<Light, LightType, LightShadows, LightRenderMode, ReflectionProbe, ReflectionProbeMode>(kEngine);
    registry.Add<SceneLighting, SceneEnvironment, FogMode, LightmapsMode>(kEngine);
    registry.Add<Quality, QualityLevels, PipelineSettings, ShadowCascades, RendererData, RendererFeature>(kEngine);
    registry.Add<Volume, VolumeProfile, VolumeComponent, Bloom, ColorLookup>(kEngine);
    AddBuiltIns();
    AddImporters();
}

}  // namespace noxa
