/*
 * Describes the vector, quaternion and matrix types to the reflection system, which serves both
 * storage and scripts. DescribeVector registers what vectors of two to four components share, and
 * each vector overload then adds its constructor and named directions. Operators are registered as
 * statics with double-underscore names, several under one name where the argument types differ.
 * Most entries forward to the functions of the math headers, so scripts inherit their handling of
 * zero vectors and clamping.
 */
#include "engine/core/format.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

// Wrap an overloaded function such as Angle or Lerp in a lambda here: its bare name does not say
// which overload is meant, while SqrLength<N> and Normalized<N> can be passed directly.
template <int N>
void DescribeVector(TypeBuilder<VectorOf<N>>& type) {
    using V = VectorOf<N>;
    type.Name(Format("Vector{0}", N)).ByValue().template Constructor<>();
    type.Field("x", &V::x, Stored | Scripted).Field("y", &V::y, Stored | Scripted);
    // Must be decided at compile time, as a Vector2 has no z member to point to.
    if constexpr (N > 2) type.Field("z", &V::z, Stored | Scripted);
    if constexpr (N > 3) type.Field("w", &V::w, Stored | Scripted);

    // Of the products, (1, 2) times 3 gives (3, 6) in either order, and (1, 2) times (3, 4) works
    // by component and gives (3, 8). Equality is approximate: vectors less than 1e-5 apart are
    // equal to a script, though not to `==` in C++.
    type.Constant("zero", V(0))
        .Constant("one", V(1))
        .Property("magnitude", [](const V& v) { return glm::length(v); }, Scripted)
        .Property("sqrMagnitude", &SqrLength<N>, Scripted)
        .Property("normalized", &Normalized<N>, Scripted)
        .Static("Dot", [](const V& a, const V& b) { return glm::dot(a, b); }, Scripted)
        .Static("Distance", [](const V& a, const V& b) { return glm::distance(a, b); }, Scripted)
        .Static("Angle", [](const V& a, const V& b) { return Angle(a, b); }, Scripted)
        .Static("Lerp", [](const V& a, const V& b, float t) { return Lerp(a, b, t); }, Scripted)
        .Static("MoveTowards", [](const V& a, const V& b, float step) { return MoveTowards(a, b, step); }, Scripted)
        .Static("__add", [](const V& a, const V& b) { return a + b; }, Scripted)
        .Static("__sub", [](const V& a, const V& b) { return a - b; }, Scripted)
        .Static("__mul", [](const V& a, float k) { return a * k; }, Scripted)
        .Static("__mul", [](float k, const V& a) { return a * k; }, Scripted)
        .Static("__mul", [](const V& a, const V& b) { return a * b; }, Scripted)
        .Static("__div", [](const V& a, float k) { return a / k; }, Scripted)
        .Static("__unm", [](const V& a) { return -a; }, Scripted)
        .Static("__eq", [](const V& a, const V& b) { return Approximately(a, b); }, Scripted)
        .Method("ToString", [](const V& v) {
            std::string text;
            // The first component brings the opening bracket, each later one its separator.
            for (int i = 0; i < N; ++i) text += Format("{0}{1}", i == 0 ? "(" : ", ", v[i]);
            return text + ")";
        }, Scripted);
}

}  // namespace

void Describe(TypeBuilder<Vector2>& type) {
    DescribeVector<2>(type);
    type.Constructor<float, float>().Constant("right", Vector2(1, 0)).Constant("up", Vector2(0, 1));
}

void Describe(TypeBuilder<Vector3>& type) {
    DescribeVector<3>(type);
    // Defaults belongs to the entry just before it, so it must stay next to the constructor: two
    // numbers leave z at 0.
    type.Constructor<float, float, float>()
        .Defaults(0.f)
        .Constant("right", kRight)
        .Constant("up", kUp)
        .Constant("forward", kForward)
        .Constant("left", -kRight)
        .Constant("down", -kUp)
        .Constant("back", -kForward)
        .Static("Cross", [](const Vector3& a, const Vector3& b) { return glm::cross(a, b); }, Scripted);
}

void Describe(TypeBuilder<Vector4>& type) {
    DescribeVector<4>(type);
    type.Constructor<float, float, float, float>();
}

void Describe(TypeBuilder<Quaternion>& type) {
    using Q = Quaternion;
    // New exists because the C++ constructor takes w first, while scripts pass it last; its
    // defaults spell the identity. In a product of two rotations the right one acts first, and a
    // rotation times a vector turns the vector. Equality ignores the sign of the whole quaternion,
    // so both forms of one rotation are equal.
    type.Name("Quaternion")
        .ByValue()
        .Field("x", &Q::x, Stored | Scripted)
        .Field("y", &Q::y, Stored | Scripted)
        .Field("z", &Q::z, Stored | Scripted)
        .Field("w", &Q::w, Stored | Scripted)
        .Constant("identity", Q())
        .Property("eulerAngles", &ToEuler, Scripted)
        .Static("New", [](float x, float y, float z, float w) { return Q(w, x, y, z); }, Scripted)
        .Defaults(0.f, 0.f, 0.f, 1.f)
        .Static("Euler", &FromEuler, Scripted)
        .Static("Euler", [](float x, float y, float z) { return FromEuler({x, y, z}); }, Scripted)
        .Static("AngleAxis", &AngleAxis, Scripted)
        .Static("LookRotation", &LookRotation, Scripted)
        .Defaults(kUp)
        .Static("FromToRotation", &FromToRotation, Scripted)
        .Static("Slerp", &Slerp, Scripted)
        .Static("Angle", [](Q a, Q b) { return Angle(a, b); }, Scripted)
        .Static("RotateTowards", [](Q a, Q b, float degrees) { return RotateTowards(a, b, degrees); }, Scripted)
        .Static("Inverse", [](Q q) { return glm::inverse(q); }, Scripted)
        .Static("__mul", [](Q a, Q b) { return a * b; }, Scripted)
        .Static("__mul", [](Q q, Vector3 v) { return q * v; }, Scripted)
        .Static("__eq", [](Q a, Q b) { return Approximately(a, b); }, Scripted)
        .Method("ToString", [](Q q) { return Format("({0}, {1}, {2}, {3})", q.x, q.y, q.z, q.w); }, Scripted);
}

void Describe(TypeBuilder<Matrix4>& type) {
    using M = Matrix4;
    // Expands to column0 to column3. The index is a template parameter, so the getters and setters
    // need no capture. These columns are the only stored entries of the matrix, so their names are
    // part of saved data.
    [&]<int... I>(std::integer_sequence<int, I...>) {
        (type.Property(
             Format("column{0}", I), [](const M& m) { return m[I]; }, [](M& m, Vector4 column) { m[I] = column; },
             Stored | Scripted),
         ...);
    }(std::make_integer_sequence<int, 4>());
    // MultiplyPoint applies the translation and divides by w, while MultiplyVector ignores the
    // translation: with a matrix that only moves by (5, 0, 0), the zero vector becomes (5, 0, 0)
    // through the first and stays zero through the second. Equality is exact here, unlike for
    // vectors and quaternions.
    type.Name("Matrix4")
        .ByValue()
        .Constructor<>()
        .Constant("identity", M())
        .Property("inverse", [](const M& m) { return glm::inverse(m); }, Scripted)
        .Static("TRS", &Trs, Scripted)
        .Method("MultiplyPoint", &ProjectPoint, Scripted)
        .Method("MultiplyVector", &TransformVector, Scripted)
        .Static("__mul", [](const M& a, const M& b) { return a * b; }, Scripted)
        .Static("__mul", [](const M& m, Vector4 v) { return m * v; }, Scripted)
        .Static("__eq", [](const M& a, const M& b) { return a == b; }, Scripted);
}

}  // namespace noxa
