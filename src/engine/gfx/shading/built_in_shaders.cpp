/*
 * Finds built-in shaders and include files by name and makes each shader from its text when it is
 * first wanted. Two locked tables hold the texts, and a service holds the finished shaders. `Add`
 * puts a text in the table and offers its name to content, while `Register` only offers names,
 * since the table fills itself with the module's own texts.
 */
#include "engine/gfx/shading/built_in_shaders.h"

#include <mutex>

#include "engine/assets/importer.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/service.h"
#include "engine/gfx/shading/built_in_texts.h"
#include "engine/gfx/shading/shader.h"

namespace noxa {
namespace {

/// Shaders are parsed on the pool, so the texts are locked.
class TextTable {
public:
    explicit TextTable(std::span<const NamedText> texts) {
        for (const NamedText& each : texts) Add(each.name, each.text);
    }

    void Add(std::string_view name, std::string_view text) {
        const std::scoped_lock lock(m_Mutex);
        // A later text replaces an earlier one of the same name. Only views are stored, not
        // copies.
        m_Texts.insert_or_assign(name, text);
    }

    std::optional<std::string_view> Find(std::string_view name) {
        const std::scoped_lock lock(m_Mutex);
        const auto found = m_Texts.find(name);
        return found == m_Texts.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::mutex m_Mutex;
    std::unordered_map<std::string_view, std::string_view> m_Texts;
};

// Filled at the first call, so other modules can add shaders in any order.
TextTable& ShaderTexts() {
    static TextTable table(BuiltInShaderTexts());
    return table;
}

TextTable& IncludeTexts() {
    static TextTable table(BuiltInIncludeTexts());
    return table;
}

struct MadeShaders {
    TextMap<Ref<Shader>> byName;
};

void OfferToContent(std::string_view name) {
    // "Builtin/Lit" becomes "Lit". A name without a slash stays whole, because `npos` + 1 is 0.
    Importers::AddBuiltIn(std::string(name.substr(name.find('/') + 1)),
                          [name]() -> Object& { return BuiltInShaders::Get(name); });
}

}  // namespace

void BuiltInShaders::Add(std::string_view name, std::string_view text) {
    ShaderTexts().Add(name, text);
    OfferToContent(name);
}

Shader* BuiltInShaders::Find(std::string_view name) {
    TextMap<Ref<Shader>>& made = Service<MadeShaders>().byName;
    // An entry whose shader was destroyed does not count, and the shader is made again below.
    if (const auto found = made.find(name); found != made.end() && found->second) return found->second.Get();
    const auto text = ShaderTexts().Find(name);
    if (!text) return nullptr;
    // The right side runs first, so a text that makes `FromText` throw leaves no entry behind.
    return (made[std::string(name)] = Shader::FromText(*text)).Get();
}

Shader& BuiltInShaders::Get(std::string_view name) {
    Shader* shader = Find(name);
    if (!shader) throw Error(Format("There is no built-in shader \"{0}\"", name));
    return *shader;
}

std::optional<std::string_view> BuiltInShaders::FindInclude(std::string_view path) {
    return IncludeTexts().Find(path);
}

void BuiltInShaders::Register() {
    for (const NamedText& shader : BuiltInShaderTexts()) OfferToContent(shader.name);
}

}  // namespace noxa
