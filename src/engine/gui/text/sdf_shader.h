#pragma once

namespace noxa {

class Material;

/// Makes the shader "Builtin/SdfText" and its material, "builtin:SdfTextMaterial", known to content.
void RegisterSdfShader();

/// The shared material of that shader, with its defaults: a plain face.
Material& DefaultSdfMaterial();

}  // namespace noxa
