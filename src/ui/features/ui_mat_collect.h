#pragma once

#include <map>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/scene/component.h"

namespace noxa {

class Graphic;
class Material;
class SdfText;

/// Gives a list of graphics one of the shared image-effect materials, such as grey, and takes it back again.
class UIMatCollect final : public Component {
public:
    static void Describe(TypeBuilder<UIMatCollect>& type);

    /// Reverts first. False if the type has no material, or the list is empty.
    bool ReplaceImgMatByType(std::string_view panelName, int matType);
    void RevertImgMat();

    std::vector<Ref<Graphic>> graphicList;
    Ref<Material> GraphicMaterial;

    // Scripts use these, but texts keep their materials.
    std::vector<Ref<SdfText>> sdfTextList;
    std::vector<Ref<Material>> SdfTextMaterials;
    OrderedMap<std::string, Ref<Material>> Materials;

private:
    int m_CurMaterialType = -1;
    std::map<Ref<Graphic>, Ref<Material>> m_GraphicMatRecords;
};

}  // namespace noxa
