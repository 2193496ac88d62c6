/*
 * Converts between comma-separated number texts and the engine's value types. The vector-like
 * readers go through ReadVector, which parses each part with ToNumber, so a bad part raises the
 * same Error as a bad single number. The writers go through WriteVector.
 */
#include "world/streaming/converter.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"

namespace noxa {
namespace {

template <int N>
VectorOf<N> ReadVector(std::string_view text) {
    const std::vector<std::string> parts = text::Split(text, ',');
    // Tested before the loop, which indexes the parts up to N. With N = 3, "1,2" throws, while
    // "1,2,3,4" gives 1, 2, 3.
    if (parts.size() < N) throw Error(Format("\"{0}\" has fewer than {1} numbers", text, N));
    VectorOf<N> vector;
    for (int i = 0; i < N; ++i) vector[i] = DS_Converter::ToNumber(parts[i]);
    return vector;
}

template <int N>
std::string WriteVector(VectorOf<N> vector, std::string_view style = "F5") {
    std::string text;
    // The comma goes in front of each number but the first, so the text has no trailing separator
    // and Split returns exactly N parts.
    for (int i = 0; i < N; ++i) text += (i ? "," : "") + ToText(vector[i], style);
    return text;
}

}  // namespace

int DS_Converter::ToInteger(std::string_view text) {
    if (const auto number = text::ParseInt(text)) return *number;
    throw Error(Format("\"{0}\" is not an integer", text));
}

float DS_Converter::ToNumber(std::string_view text) {
    if (const auto number = text::ParseFloat(text)) return *number;
    throw Error(Format("\"{0}\" is not a number", text));
}

Color DS_Converter::ToColor(std::string_view text) { return Color::FromVector(ReadVector<4>(text)); }
Vector2 DS_Converter::ToVector2(std::string_view text) { return ReadVector<2>(text); }
Vector3 DS_Converter::ToVector3(std::string_view text) { return ReadVector<3>(text); }
Vector4 DS_Converter::ToVector4(std::string_view text) { return ReadVector<4>(text); }

Quaternion DS_Converter::ToQuaternion(std::string_view text) {
    const Vector4 parts = ReadVector<4>(text);
    // The text holds x, y, z, w, but this constructor takes w first. "0,0,0,1" therefore gives w =
    // 1 and zero for the rest, the identity rotation.
    return {parts.w, parts.x, parts.y, parts.z};
}

// Colours use the style "F4"; the other writers keep the default "F5".
std::string DS_Converter::FromColor(Color color) { return WriteVector(color.ToVector(), "F4"); }
std::string DS_Converter::FromVector2(Vector2 vector) { return WriteVector(vector); }
std::string DS_Converter::FromVector3(Vector3 vector) { return WriteVector(vector); }
std::string DS_Converter::FromVector4(Vector4 vector) { return WriteVector(vector); }

std::string DS_Converter::FromQuaternion(Quaternion rotation) {
    return WriteVector(Vector4(rotation.x, rotation.y, rotation.z, rotation.w));
}

}  // namespace noxa
