/*
 * Takes wrappers from a shared pool, fills them with joined material lists and takes them back
 * emptied. A caller pairs each create with one release and does not use the wrapper afterwards.
 */
#include "rendering/effects/material_arrays.h"

#include "engine/core/pool.h"

namespace noxa {

using Manager = NoxaMaterialsPoolManager;

void Manager::NoxaMaterialArray::InitMatArray(int length) {
    // A negative length gives an empty list.
    if (std::ssize(materialArray) != length) materialArray = std::vector<Ref<Material>>(std::max(length, 0));
}

Manager::Wrapper Manager::CreateNoxaMaterialArray(std::span<const Ref<Material>> materials,
                                                  std::span<const Ref<Material>> addMaterials) {
    Wrapper wrapper = Pool<NoxaMaterialArray>::Shared().Get();
    std::vector<Ref<Material>> joined;
    joined.reserve(materials.size() + addMaterials.size());
    joined.insert(joined.end(), materials.begin(), materials.end());
    joined.insert(joined.end(), addMaterials.begin(), addMaterials.end());
    // The whole list is replaced, because a reused wrapper still has the length of its last use.
    wrapper->materialArray = std::move(joined);
    return wrapper;
}

Manager::Wrapper Manager::CreateNoxaMaterialArray(std::span<const Ref<Material>> materials,
                                                  const Ref<Material>& addMaterial) {
    return addMaterial ? CreateNoxaMaterialArray(materials, std::span(&addMaterial, 1))
                       : CreateNoxaMaterialArray(materials);
}

void Manager::ReleaseMaterialArray(Wrapper matArray) {
    if (!matArray) return;
    // Cleared before pooling, so that an idle wrapper does not keep materials referenced.
    matArray->Clear();
    Pool<NoxaMaterialArray>::Shared().Release(std::move(matArray));
}

}  // namespace noxa
