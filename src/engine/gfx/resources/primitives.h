#pragma once

#include "engine/gfx/resources/mesh.h"

namespace noxa {

class SceneObject;

/// Shapes about the origin: a cube and a sphere 1 across, a capsule 2 high, a plane 10 across that faces up, and a
/// quad 1 across that faces -z. Content refers to them as "builtin:Cube" and so on.
enum class Primitive { Sphere, Capsule, Cube, Plane, Quad };
void Describe(TypeBuilder<Primitive>& type);

/// The shared mesh of a shape.
Mesh& PrimitiveMesh(Primitive shape);
/// An object that draws a shape with the default material.
SceneObject& CreatePrimitive(Primitive shape);

}  // namespace noxa
