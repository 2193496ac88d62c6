#pragma once

#include <string>

#include "engine/core/bytes.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

/// An engine object that is data: a texture, a mesh, a material, a clip. Made by `Create<T>()` or loaded from a
/// bundle, and owned by the engine until it is destroyed, its bundle is unloaded, or `UnloadUnused` finds no `Ref`
/// to it. A registered asset type can be written as content without further code: see docs/content.md.
class Asset : public Object {
public:
    static void Describe(TypeBuilder<Asset>& type);

    /// Destroys every asset that nothing refers to. It runs at the end of the frame, when no pointer is in use.
    static void UnloadUnused();
    /// Lets `UnloadUnused` collect a template that no bundle keeps any more.
    static void Abandon(Object& loaded);

    const std::string& Name() const final { return m_Name; }
    void SetName(std::string name) final { m_Name = std::move(name); }

    /// A new asset with copies of the stored members.
    virtual Asset& Clone() const;

private:
    static bool DestroyUnused();

    std::string m_Name;
};

/// A file of content that no importer knows, as it stands.
class TextAsset final : public Asset {
public:
    static void Describe(TypeBuilder<TextAsset>& type);

    std::string_view Text() const { return AsText(bytes); }

    Bytes bytes;
};

}  // namespace noxa
