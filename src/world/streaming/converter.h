#pragma once

#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace noxa {

/// The value texts of property modifications: numbers joined by ",". The readers ignore extra parts, and throw
/// `Error` for too few and for one that is no number.
struct DS_Converter {
    static int ToInteger(std::string_view text);
    static float ToNumber(std::string_view text);
    static Color ToColor(std::string_view text);
    static Vector2 ToVector2(std::string_view text);
    static Vector3 ToVector3(std::string_view text);
    static Vector4 ToVector4(std::string_view text);
    static Quaternion ToQuaternion(std::string_view text);

    static std::string FromColor(Color color);
    static std::string FromVector2(Vector2 vector);
    static std::string FromVector3(Vector3 vector);
    static std::string FromVector4(Vector4 vector);
    static std::string FromQuaternion(Quaternion rotation);
};

}  // namespace noxa
