/*
 * Takes the JSON out of a glTF file, text or binary, and checks it against a small schema held as
 * strings. DocumentOf only parses; Check then tests the version, the types of the members and the
 * required extensions, in that order, and throws an Error at the first fault. The schema walk is a
 * pair of functions that call each other: CheckObject goes through the members of a kind, and
 * CheckValue tests one value and returns to CheckObject when the type names another kind. Both
 * carry the path walked so far, so that a message can point at the exact member.
 */
#include "engine/gfx/import/gltf_document.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"

namespace noxa::gltf {
namespace {

constexpr uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
// Decides both which required extensions let a file through and, by way of IsSupported, which used
// ones count as drawn. A name belongs here only once the importer handles its effect.
constexpr std::array kSupportedExtensions = {std::string_view("KHR_mesh_quantization")};

/// Each kind of object, with its members as "name:type". A type is written as the format's schema gives it: "uint",
/// "number", "string", "bool", "object" (any members), "<T>" (an object whose members are all T), "[T]" (an array of
/// T) or the name of a kind below. A leading "!" makes the member required. Every object may also have a "name" and
/// "extensions".
struct Kind {
    std::string_view name;
    std::string_view members;
};

// The "glTF" kind must stay first, since Check starts from the front of the table. No kind
// contains itself, directly or through others, so the depth of the walk is bounded by this table
// and not by how deeply a file nests.
constexpr std::array kKinds = {
    Kind{"glTF",
         "asset:!asset scene:uint scenes:[scene] nodes:[node] meshes:[mesh] accessors:[accessor] bufferViews:[view] "
         "buffers:[buffer] materials:[material] textures:[texture] images:[image] samplers:[sampler] skins:[skin] "
         "animations:[animation] cameras:[camera] extensionsUsed:[string] extensionsRequired:[string]"},
    Kind{"asset", "version:!string minVersion:string generator:string copyright:string"},
    Kind{"scene", "nodes:[uint]"},
    Kind{"node",
         "camera:uint children:[uint] skin:uint matrix:[number] mesh:uint rotation:[number] scale:[number] "
         "translation:[number] weights:[number]"},
    Kind{"mesh", "primitives:![primitive] weights:[number]"},
    Kind{"primitive", "attributes:!<uint> indices:uint material:uint mode:uint targets:[<uint>]"},
    Kind{"accessor",
         "bufferView:uint byteOffset:uint componentType:!uint normalized:bool count:!uint type:!string max:[number] "
         "min:[number] sparse:sparse"},
    Kind{"sparse", "count:!uint indices:!sparseIndices values:!sparseValues"},
    Kind{"sparseIndices", "bufferView:!uint byteOffset:uint componentType:!uint"},
    Kind{"sparseValues", "bufferView:!uint byteOffset:uint"},
    Kind{"view", "buffer:!uint byteOffset:uint byteLength:!uint byteStride:uint target:uint"},
    Kind{"buffer", "uri:string byteLength:!uint"},
    Kind{"material",
         "pbrMetallicRoughness:pbr normalTexture:textureInfo occlusionTexture:textureInfo "
         "emissiveTexture:textureInfo emissiveFactor:[number] alphaMode:string alphaCutoff:number doubleSided:bool"},
    Kind{"pbr",
         "baseColorFactor:[number] baseColorTexture:textureInfo metallicFactor:number roughnessFactor:number "
         "metallicRoughnessTexture:textureInfo"},
    Kind{"textureInfo", "index:!uint texCoord:uint scale:number strength:number"},
    Kind{"texture", "sampler:uint source:uint"},
    Kind{"image", "uri:string mimeType:string bufferView:uint"},
    Kind{"sampler", "magFilter:uint minFilter:uint wrapS:uint wrapT:uint"},
    Kind{"skin", "inverseBindMatrices:uint skeleton:uint joints:![uint]"},
    Kind{"animation", "channels:![channel] samplers:![animationSampler]"},
    Kind{"channel", "sampler:!uint target:!target"},
    Kind{"target", "node:uint path:!string"},
    Kind{"animationSampler", "input:!uint interpolation:string output:!uint"},
    Kind{"camera", "type:!string orthographic:object perspective:object"},
};

// Checked for every kind after its own members. Each entry of "extensions" must be an object, but
// what lies inside it is not looked at.
constexpr std::string_view kCommonMembers = "name:string extensions:<object>";

// The path reads like an expression, so a message may say that "nodes[3].mesh is not a whole
// number of 0 or more".
[[noreturn]] void Refuse(const std::string& path, std::string_view wanted) {
    throw Error(Format("The model breaks the glTF format: {0} is not {1}", path, wanted));
}

void CheckValue(const Json& value, std::string_view type, const std::string& path);

// Walks the members of the schema rather than those of the file, so a member that the schema does
// not list passes unnoticed.
void CheckObject(const Json& value, const Kind& kind, const std::string& path) {
    if (!value.IsObject()) Refuse(path, "an object");
    for (const std::string_view members : {kind.members, kCommonMembers}) {
        for (const std::string& member : text::SplitNonEmpty(members, ' ')) {
            // For "version:!string" the name is "version" and the type "!string"; taking off the
            // mark leaves "string" and makes the member required.
            const size_t colon = member.find(':');
            const std::string name = member.substr(0, colon);
            std::string_view type = std::string_view(member).substr(colon + 1);
            const bool required = type.starts_with('!');
            if (required) type.remove_prefix(1);
            // The root has an empty path, so its members are named "nodes" and not ".nodes".
            const std::string where = path.empty() ? name : Format("{0}.{1}", path, name);
            if (const Json* found = value.Find(name)) {
                CheckValue(*found, type, where);
            } else if (required) {
                throw Error(Format("The model breaks the glTF format: {0} is missing", where));
            }
        }
    }
}

void CheckValue(const Json& value, std::string_view type, const std::string& path) {
    if (type == "uint") {
        // JSON has a single kind of number, so 2.0 passes as whole while 2.5 and -1 do not. The
        // negated comparison would refuse a NaN as well.
        if (!value.IsNumber() || !(value.AsNumber() >= 0) || std::floor(value.AsNumber()) != value.AsNumber())
            Refuse(path, "a whole number of 0 or more");
    } else if (type == "number") {
        if (!value.IsNumber()) Refuse(path, "a number");
    } else if (type == "string") {
        if (!value.IsString()) Refuse(path, "a string");
    } else if (type == "bool") {
        if (!value.IsBool()) Refuse(path, "true or false");
    } else if (type == "object") {
        if (!value.IsObject()) Refuse(path, "an object");
    } else if (type.starts_with('[')) {
        if (!value.IsArray()) Refuse(path, "an array");
        // Takes off the outer pair of brackets only, so nested types unwrap one level with each
        // call: "[<uint>]" becomes "<uint>", and that becomes "uint".
        const std::string_view items = type.substr(1, type.size() - 2);
        for (size_t index = 0; index < value.Items().size(); ++index)
            CheckValue(value.Items()[index], items, Format("{0}[{1}]", path, index));
    } else if (type.starts_with('<')) {
        if (!value.IsObject()) Refuse(path, "an object");
        const std::string_view members = type.substr(1, type.size() - 2);
        for (const auto& [name, member] : value.GetMembers()) CheckValue(member, members, path + "." + name);
    } else {
        // What is left must be the name of a kind. Failing to find it is a mistake in the table
        // above, not in the file, hence the different message.
        const auto kind = std::ranges::find(kKinds, type, &Kind::name);
        if (kind == kKinds.end()) throw Error(Format("The glTF schema names an unknown kind {0}", type));
        CheckObject(value, *kind, path);
    }
}

// Runs before the schema check, so it can rely on no types. A version that is neither a number nor
// a string gives an empty text, which passes here and is left for CheckObject to report.
void CheckVersion(const Json& document) {
    const Json& version = document["asset"]["version"];
    // glTF 1.0 files were written with a number, too.
    const std::string text = version.IsNumber()   ? Format("{0}", version.AsNumber())
                             : version.IsString() ? version.AsString()
                                                  : "";
    if (text.starts_with("1")) throw Error("The model is of glTF 1.0; only glTF 2.0 files are read");
    // The dot matters: "2.0" and "2.1" pass, while "20.0" is refused.
    if (!text.empty() && !text.starts_with("2.") && text != "2")
        throw Error(Format("The model is of glTF {0}; only glTF 2.0 files are read", text));
}

// Relies on CheckObject having run, which makes the list an array of strings if it is there. A
// file without the list requires nothing.
void CheckRequiredExtensions(const Json& document) {
    const Json* required = document.Find("extensionsRequired");
    for (const Json& extension : required ? required->Items() : Json::Array()) {
        if (!IsSupported(extension.AsString())) {
            throw Error(
                Format("The model requires the extension {0}, which the importer does not have", extension.AsString()));
        }
    }
}

// Gives the parser's own message a start that tells the user it is the model that cannot be read.
Json Parsed(std::string_view text) {
    try {
        return Json::Parse(text);
    } catch (const Error& error) {
        throw Error(Format("The model is damaged: {0}", error.what()));
    }
}

}  // namespace

Json DocumentOf(ByteSpan file) {
    const std::string_view text = AsText(file);
    // A binary file begins with these four bytes, which no JSON text can begin with, so they alone
    // tell the two forms apart.
    if (!text.starts_with("glTF")) return Parsed(text);
    // The header is the mark, the version and the length of the whole file, four bytes each. The
    // first chunk follows with its length, its type and its content, so the JSON starts at byte
    // 20. The length of the file is skipped, and the order of the reads must stay as the bytes
    // lie.
    ByteReader reader(file);
    reader.Skip(4);
    const auto version = reader.Read<uint32_t>();
    if (version == 1) throw Error("The model is a binary of glTF 1.0; only glTF 2.0 files are read");
    if (version != 2)
        throw Error(Format("The model is a binary of glTF version {0}; only glTF 2.0 files are read", version));
    reader.Skip(4);
    const auto length = reader.Read<uint32_t>();
    if (reader.Read<uint32_t>() != kJsonChunk) throw Error("The model's binary does not begin with its JSON");
    return Parsed(reader.ReadText(length));
}

void Check(const Json& document) {
    // Before the schema, so that an older file is named for what it is rather than for its first odd member.
    CheckVersion(document);
    CheckObject(document, kKinds.front(), "");
    CheckRequiredExtensions(document);
}

bool IsSupported(std::string_view extension) {
    return std::ranges::find(kSupportedExtensions, extension) != kSupportedExtensions.end();
}

}  // namespace noxa::gltf
