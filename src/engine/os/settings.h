#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace noxa {

/// Deployment and device settings: the package's "settings.json", overridden by `--set KEY=VALUE`. Every value is a
/// text. Any thread may read them.
class Settings {
public:
    static std::optional<std::string> Find(std::string_view key);
    static std::string Text(std::string_view key, std::string_view fallback = {});
    /// These throw `Error` for a value that is not what is asked for.
    static int Integer(std::string_view key, int fallback);
    static int64_t Integer64(std::string_view key, int64_t fallback);
    static float Number(std::string_view key, float fallback);
    static bool Flag(std::string_view key, bool fallback);

    static void Set(std::string_view key, std::string value);
    /// Takes the members of a JSON object; what is not a text is kept as its JSON.
    static void Load(const Json& object);
};

}  // namespace noxa
