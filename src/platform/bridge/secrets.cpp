/*
 * Masks login secrets in JSON by two functions that call each other: `WithoutSecrets` parses a
 * text, and `Masked` rebuilds the tree, handing each string it meets back to `WithoutSecrets`.
 */
#include "platform/bridge/secrets.h"

#include <algorithm>
#include <array>

#include "engine/core/error.h"
#include "engine/core/json.h"
#include "engine/core/text.h"

namespace noxa {

namespace {

constexpr std::array<std::string_view, 3> kSecretKeys{"token", "SdkAccessToken", "SdkUserPlatLoginJson"};

// Builds a copy and leaves `value` alone. `{"a":{"token":"x"}}` becomes `{"a":{"token":"***"}}`; a
// secret key's value is replaced whole, even if it is an object.
Json Masked(const Json& value) {
    if (value.IsString()) return WithoutSecrets(value.AsString());  // Parameters often hold JSON of their own.
    if (value.IsArray()) {
        Json items = Json::MakeArray();
        for (const Json& item : value.Items()) items.Add(Masked(item));
        return items;
    }
    if (!value.IsObject()) return value;
    Json members = Json::MakeObject();
    for (const auto& [key, member] : value.GetMembers()) {
        members.Set(key, std::ranges::count(kSecretKeys, key) > 0 ? Json("***") : Masked(member));
    }
    return members;
}

}  // namespace

std::string WithoutSecrets(const std::string& json) {
    // A text that names no key goes back unparsed, with its layout intact.
    if (std::ranges::none_of(kSecretKeys, [&](std::string_view key) { return text::Contains(json, key); })) return json;
    try {
        return Masked(Json::Parse(json)).Dump();
    } catch (const Error&) {
        return "***";  // There is no telling where the secret ends.
    }
}

}  // namespace noxa
