#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/gfx/shading/material.h"

namespace noxa {

/// Joins a renderer's materials with those that an effect adds, in wrappers that are reused.
///
/// A wrapper is the caller's until it gives it back with `ReleaseMaterialArray`; each join makes a new list.
class NoxaMaterialsPoolManager {
public:
    class NoxaMaterialArray {
    public:
        /// Empties every slot and keeps the length.
        void Clear() { std::ranges::fill(materialArray, nullptr); }
        /// Makes a new list only when the length differs.
        void InitMatArray(int length);

        std::vector<Ref<Material>> materialArray;
    };
    using Wrapper = std::shared_ptr<NoxaMaterialArray>;

    /// `materials`, then `addMaterials`.
    static Wrapper CreateNoxaMaterialArray(std::span<const Ref<Material>> materials,
                                           std::span<const Ref<Material>> addMaterials = {});
    /// A null `addMaterial` adds nothing.
    static Wrapper CreateNoxaMaterialArray(std::span<const Ref<Material>> materials, const Ref<Material>& addMaterial);
    /// Null is ignored.
    static void ReleaseMaterialArray(Wrapper matArray);
};

}  // namespace noxa
