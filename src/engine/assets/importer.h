#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/bytes.h"
#include "engine/reflect/serializer.h"

namespace noxa {

/// One file of a bundle, on its way to becoming assets.
struct AssetFile {
    std::string name;  ///< Its path in the bundle's folder, without the extension.
    Bytes bytes;
    Json settings;  ///< The content of "<file>.json" beside it, or null.
    /// Reads another file of the bundle by its path relative to this one, or throws. Only valid inside the importer.
    std::function<Bytes(std::string_view path)> readSibling;
};

/// Takes the objects that a file turns into. They belong to the bundle from then on.
class ImportSink {
public:
    /// An object that goes by the file's name. A file may give several of different types, such as a texture and its
    /// sprite; a request for any type gets the first.
    virtual void Add(Object& object) = 0;
    /// An object that content refers to as "file/part", and that is named `part`.
    virtual void AddPart(std::string_view part, Object& object) = 0;
    /// Loads stored members, and resolves the references in them as seen from this file.
    virtual const JsonLoader& Loader() = 0;
    /// Something of the file that is left out, or odd, but does not stop it from being used; said with its place.
    virtual void Warn(std::string_view message) = 0;

protected:
    ~ImportSink() = default;
};

/// Decodes a file on any thread, touching no engine object, and returns the step that makes the objects on the main
/// thread. Either step throws `Error` for a bad file.
using Importer = std::function<std::function<void(ImportSink&)>(const AssetFile&)>;

/// Each module adds its file formats and built-in assets where it registers its types.
class Importers {
public:
    /// `extension` is lower-case, with its dot.
    static void Add(std::string extension, Importer importer);
    static const Importer* Find(std::string_view extension);

    /// Content refers to it as "builtin:name". `get` keeps the object, and makes it again if it was destroyed.
    static void AddBuiltIn(std::string name, std::function<Object&()> get);
    static Object* FindBuiltIn(std::string_view name);
};

}  // namespace noxa
