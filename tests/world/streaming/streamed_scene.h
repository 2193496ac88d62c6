/*
 * Writes a streamed scene as JSON text, installs it as bundles and loads it through the Lua level
 * manager. AddPiece and AddValue only collect text that Open joins into the scene, so pieces,
 * values and changes to `props` or `tables` must come before Open. Open then sets `manager`, here
 * and as a Lua global, and FinishLoading, AwaitPiece and MoveCamera work on the running scene.
 */
#pragma once

#include "engine/assets/scene_loader.h"
#include "engine/core/json.h"
#include "engine/gfx/resources/picture.h"
#include "engine/gfx/resources/texture.h"
#include "support/world/world_test.h"
#include "world/streaming/scene_manager.h"

namespace noxa::test {

/// Builds a streamed scene, whose camera stands at (0, 0, -5) and looks along z, and loads it as the game does.
class StreamedSceneTest : public WorldTest {
protected:
    /// Adds a piece that clones a template of the bundle "props", named `name` and placed at `at`. `more` holds further
    /// members of the piece, and `keys` further modification keys.
    void AddPiece(int layer, const std::string& name, Vector3 at, const std::string& prop = "crate", std::string more = "",
                  const std::string& keys = "") {
        // Serves both as the center of the culling sphere, whose radius is 1, and as the local
        // position. For a piece with a virtual parent the two are different points in the world.
        const std::string place = Format("{0},{1},{2}", at.x, at.y, at.z);
        // Values that the caller added for `keys` are already in the table, so these two indices
        // come after them.
        const int nameIndex = AddValue("m_Name", name), placeIndex = AddValue("m_LocalPosition", place);
        // The size is read before the push, so pieces are numbered from 0. Commas are added around
        // `more` and `keys` only when these hold something, or the JSON would not parse.
        m_Pieces.push_back(Format(
            R"({{"pieceIndex": {0}, "layerIndex": {1}, "spheres": [[{2}, 1]], {3}
                "virtualAsset": {{"bundleName": "props", "assetName": "{4}", "needCreate": true}},
                "modifications": {{"ModificationKeys": [["", "GameObject", [{5}]], ["", "Transform", [{6}]] {7}]}}}})",
            m_Pieces.size(), layer, place, more.empty() ? "" : more + ",", prop, nameIndex, placeIndex, keys.empty() ? "" : "," + keys));
    }

    // Returns the index by which modification keys refer to the value. Equal values are not
    // merged, and the text is not escaped, so it must not contain quotes or backslashes.
    int AddValue(const std::string& path, const std::string& value) {
        m_Values.push_back(Format(R"(["{0}", "{1}"])", path, value));
        return static_cast<int>(m_Values.size()) - 1;
    }

    void Open(const std::string& type = "DS_SceneManager") {
        auto& orange = Create<Texture2D>(1, 1);
        orange.SetPixel(0, 0, {0.5f, 0.25f, 0, 1});
        props["baked.png"] = AsText(orange.EncodeToPng());
        // Each piece has exactly one sphere, so the number of pieces is also the sphere count. The
        // three distances are for layers 1, 2 and 3.
        const std::string scene = Format(
            R"({{"objects": [{{"name": "Streamer", "components": [{{"type": "{0}", "cullingSphereCount": {1},
                "levelDistances": [60, 40, 30], "scenePieces": [{2}], "ModificationValues": [{3}], {4}}}]}},
                {{"name": "Camera", "tag": "MainCamera", "position": [0, 0, -5], "components": [{{"type": "Camera"}}]}}]}})",
            type, m_Pieces.size(), text::Join(m_Pieces, ","), text::Join(m_Values, ","), tables);
        Install({{"props", props}, {"scene/field", {{"field.scene", scene}}}});
        Boot({});
        RunLua("LuaHelper.GetLevelLoadManager():LoadLevelAsync('field')");
        StepUntil([] { return SceneObject::Find("Streamer"); });
        // `type` must name a component that can be found as a DS_SceneManager, as `manager` is
        // taken from it.
        manager = Find<DS_SceneManager>("Streamer");
        SetGlobal("manager", manager);
    }

    void FinishLoading() {
        RunLua("DS_SceneManager.IsCameraReady = true");
        StepUntil([&] { return Eval<bool>("manager.LevelLoadingProgress == 1 and not manager.IsLoading"); });
    }

    Ref<SceneObject> AwaitPiece(const std::string& name) {
        StepUntil([&] { return SceneObject::Find(name); });
        return SceneObject::Find(name);
    }

    static void MoveCamera(Vector3 position) { SceneObject::Find("Camera")->GetTransform().SetPosition(position); }

    // "crate" draws at its root and has an empty child to hang things on, while "shed" draws only
    // in its child "walls".
    Files props{{"crate.template", R"({"name": "crate", "children": [{"name": "lid"}], "components": [
            {"type": "MeshFilter", "sharedMesh": "builtin:Cube"},
            {"type": "MeshRenderer", "sharedMaterials": ["builtin:DefaultMaterial"]}]})"},
                {"shed.template", R"({"name": "shed", "children": [{"name": "walls", "components": [
            {"type": "MeshFilter", "sharedMesh": "builtin:Cube"},
            {"type": "MeshRenderer", "sharedMaterials": ["builtin:DefaultMaterial"]}]}]})"},
                {"green.asset", R"({"type": "Material", "shader": "builtin:Unlit", "colors": {"_Color": "#00FF00"}})"}};
    // Lightmap records and modification keys refer to these tables by index: 0 is the lightmap
    // "baked" in the first and the material "green", for the first material slot, in the second.
    std::string tables = R"(
        "lightPieces": [{"lightMaps": [{"bundleName": "props", "assetName": "baked", "assetType": "TEXTURE2D"}, {}, {}]}],
        "ModificationAssets": [["m_Materials.Array.data[0]", {"bundleName": "props", "assetName": "green", "assetType": "MATERIAL"}]])";
    Ref<DS_SceneManager> manager;

private:
    std::vector<std::string> m_Pieces;
    std::vector<std::string> m_Values;
};

}  // namespace noxa::test
