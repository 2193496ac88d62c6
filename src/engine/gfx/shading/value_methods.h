/*
 * Adds one shared set of scripted getters and setters to the type description of whichever class
 * is given as T, so that scripts see the same names and signatures on each class described through
 * it.
 */
#pragma once

#include "engine/gfx/shading/property_block.h"

namespace noxa {

/// Describes the getters and setters that blocks and materials have in common.
template <class T>
void DescribeValueMethods(TypeBuilder<T>& type) {
    // The lambda fixes the scripted signature to a whole vector, while the call inside it can
    // still convert that to what T takes.
    type.Method("SetFloat", &T::SetFloat, Scripted)
        .Method("SetInt", &T::SetInt, Scripted)
        .Method("SetVector", &T::SetVector, Scripted)
        .Method("SetColor", &T::SetColor, Scripted)
        .Method("SetMatrix", &T::SetMatrix, Scripted)
        .Method("SetTexture", &T::SetTexture, Scripted)
        .Method(
            "SetVectorArray",
            [](T& self, PropertyId id, const std::vector<Vector4>& values) { self.SetVectorArray(id, values); },
            Scripted)
        .Method("GetFloat", &T::GetFloat, Scripted)
        .Method("GetInt", &T::GetInt, Scripted)
        .Method("GetVector", &T::GetVector, Scripted)
        .Method("GetColor", &T::GetColor, Scripted)
        .Method("GetMatrix", &T::GetMatrix, Scripted)
        .Method("GetTexture", &T::GetTexture, Scripted);
}

}  // namespace noxa
