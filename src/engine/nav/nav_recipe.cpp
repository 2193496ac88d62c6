#include "engine/nav/nav_recipe.h"

#include "engine/gfx/import/model_importer.h"
#include "engine/nav/nav_baker.h"
#include "engine/reflect/serializer.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

struct Ingredient {
    static void Describe(TypeBuilder<Ingredient>& type) {
        type.Name("NavSource")
            .Field("model", &Ingredient::model, Stored)
            .Field("position", &Ingredient::position, Stored)
            .Field("rotation", &Ingredient::rotation, Stored)
            .Field("scale", &Ingredient::scale, Stored)
            .Field("area", &Ingredient::area, Stored)
            .Field("obstacle", &Ingredient::obstacle, Stored);
    }

    std::string model;
    Vector3 position, rotation, scale{1};
    int area = 0;
    bool obstacle = false;
};

struct Recipe {
    static void Describe(TypeBuilder<Recipe>& type) {
        type.Name("NavRecipe").Field("settings", &Recipe::settings, Stored).Field("sources", &Recipe::sources, Stored);
    }

    NavBakeSettings settings;
    std::vector<Ingredient> sources;
};

MeshData UnitCube() {
    MeshData cube{.indices = {2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 0, 2, 3, 0, 3, 1,
                              4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5}};
    for (int i = 0; i < 8; ++i) cube.positions.push_back(Vector3(i & 1, i >> 1 & 1, i >> 2) - 0.5f);
    return cube;
}

std::vector<ModelImporter::PlacedMesh> MeshesOf(const Ingredient& ingredient, const AssetFile& recipe) {
    if (ingredient.model.empty()) return {{UnitCube()}};
    const std::filesystem::path folder = std::filesystem::path(ingredient.model).parent_path();
    const auto besideModel = [&](std::string_view path) { return recipe.readSibling((folder / path).string()); };
    return ModelImporter::ReadGeometry({ingredient.model, recipe.readSibling(ingredient.model), {}, besideModel});
}

NavSource Placed(MeshData mesh, const Matrix4& toWorld, int area) {
    for (Vector3& position : mesh.positions) position = TransformPoint(toWorld, position);
    // A mirror would turn floors into ceilings.
    if (glm::determinant(toWorld) < 0) std::ranges::reverse(mesh.indices);
    return {std::move(mesh.positions), std::move(mesh.indices), area};
}

}  // namespace

BakedNavMesh BakeNavRecipe(const AssetFile& file) {
    Recipe recipe;
    JsonLoader().Load(Json::Parse(AsText(file.bytes)), ViewOf(recipe));

    std::vector<NavSource> sources;
    for (const Ingredient& ingredient : recipe.sources) {
        const Matrix4 toWorld = Trs(ingredient.position, FromEuler(ingredient.rotation), ingredient.scale);
        const int area = ingredient.obstacle ? NavSource::kObstacle : ingredient.area;
        for (auto& [mesh, toModel] : MeshesOf(ingredient, file)) {
            sources.push_back(Placed(std::move(mesh), toWorld * toModel, area));
        }
    }
    return BakeNavMesh(sources, recipe.settings);
}

}  // namespace noxa
