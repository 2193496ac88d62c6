/*
 * Builds the table of readers that the fuzzer runs, pairing well-formed seeds for each format with
 * a function that puts bytes through the matching code. The seeds come from the program's own
 * writers, from text and bytes laid out by hand, and from sample files. Most reading functions go
 * on to use what they parsed, since damage may show only in a later lookup or save, and they drop
 * the results: what counts is that the call returns or throws a `std::exception`. Such a throw is
 * a plain refusal for a mutated input but a reported fault for a seed, so a seed builder and its
 * reader must change together. `MakeReaders` also sets up the files and objects that some readers
 * need while the passes run.
 */
#include "fuzz/readers.h"

#include <numeric>

#include "engine/assets/bundle_archive.h"
#include "engine/audio/sound.h"
#include "engine/core/json.h"
#include "engine/gfx/import/gltf_file.h"
#include "engine/gfx/resources/picture.h"
#include "engine/gui/text/markup.h"
#include "engine/gui/text/sdf_text.h"
#include "engine/nav/baked_nav_mesh.h"
#include "engine/os/files.h"
#include "engine/os/zip_directory.h"
#include "engine/reflect/conversion.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/scene_object.h"
#include "framework/data/config_manager.h"
#include "framework/data/file_package.h"
#include "framework/network/byte_buffer.h"
#include "framework/network/frame_assembler.h"
#include "framework/network/frame_cipher.h"
#include "framework/network/protocal.h"
#include "framework/util/util.h"
#include "platform/bridge/native_messages.h"
#include "platform/devtools/remote_debuger.h"
#include "resources/coders/coder.h"
#include "resources/data/file_hashes.h"
#include "resources/data/file_list.h"
#include "resources/data/localization.h"
#include "resources/data/manifest.h"
#include "resources/data/version_handle.h"
#include "support/folders.h"
#include "ui/text/links/rich_text.h"
#include "world/terrain/grass_patches.h"
#include "world/terrain/mesh_builder.h"

namespace noxa::fuzz {
namespace {

// Shared by `FrameOf` and `ReadFrame`. Both must use the same key, or the bodies of the seed
// frames would not decipher to the fields that were written.
constexpr std::array<uint8_t, 16> kFrameKey{7, 1, 4, 9, 2, 8, 5, 3, 6, 0, 11, 13, 12, 15, 14, 10};

Bytes Text(std::string_view text) {
    return ToBytes(text);
}

/// Plainly, not atomically: the readers only need the bytes on the disk, and a million renames would take a while.
void Put(const std::string& path, ByteSpan input) {
    // Opening with "wb" empties the file first, so a short input leaves no tail of a longer one
    // before it. Closing flushes the bytes before the caller opens the path again.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("Cannot write " + path);
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
}

// ---- Patch data files

Bytes FileListSeed(int count) {
    // Odd and even items take different path shapes, and the remainders by 3, 4 and 2 give
    // neighbouring items different flags. The index is part of each path, so no item replaces
    // another in the map.
    GP_FileListHandle list;
    for (int i = 0; i < count; ++i) {
        const std::string path = i % 2 ? Format("res/{0:x2}/{1:x4}.chs", i, i * 7) : Format("l64/ui/panel{0}.lua", i);
        auto item = std::make_shared<GP_FileListItem>(path, Format("1.0.{0}", i), i * 3, i % 3 == 0, i % 4 == 0,
                                                      i % 2 == 1, true, true);
        item->L = 100 + i * 37;
        // The product is unsigned, so it wraps by definition: for `i` 1 it is 0x3C6EF372, the low
        // 32 bits of 0x13C6EF372.
        item->C = 0x9E3779B9u * (i + 1);
        list.Content.insert_or_assign(path, item);
    }
    return list.SaveToBytes();
}

// Item 0 becomes "1.0.0/res/00/0000.chs", the name that `ReadHashList` looks up, so both seeds
// hold a match for it.
Bytes HashListSeed(int count) {
    FileHashes hashes;
    for (int i = 0; i < count; ++i)
        hashes.Add(Format("1.0.{0}/res/{0:x2}/{1:x4}.chs", i, i * 7), Sha256::Of(AsBytes(Format("{0}", i))));
    return hashes.Text();
}

void ReadHashList(ByteSpan input) {
    const FileHashes hashes = FileHashes::Parse(input);
    hashes.Find("1.0.0/res/00/0000.chs");
    hashes.Text();
}

void ReadFileList(ByteSpan input) {
    GP_FileListHandle list;
    // A list refused by `false` ends the reading quietly. The tally in main.cpp counts as refused
    // only what throws, so this input shows up as read.
    if (!list.LoadFromBytes(input)) return;
    for (const auto& [path, item] : list.Content) item->GetBundleId();
    list.SaveToBytes();
}

// Writes each bundle id once per variant, with 0 and 1 as indices into `Variants`. Five bundles
// therefore give ten items and fifteen asset names.
Bytes ManifestSeed(int bundles) {
    GP_Manifest manifest;
    manifest.Variants = {"chs", "eng"};
    for (int id = 0; id < bundles; ++id) {
        for (uint32_t variant = 0; variant < 2; ++variant) {
            auto item = std::make_shared<GP_Manifest::BundleItem>(&manifest);
            item->BundleId = 300 + id;
            item->VariantId = variant;
            item->BundleCrc = 0x1234567u * (id + 1);
            // A bundle depends on each bundle before it and on none after, so the seed has no
            // cycles: 304 lists 300, 301, 302 and 303, and 300 lists nothing.
            for (int dependency = 0; dependency < id; ++dependency) item->Dependences.push_back(300 + dependency);
            manifest.Bundles.push_back(item);
        }
        for (int asset = 0; asset < 3; ++asset) {
            // "ui/bundle1" with "asset2" leads to 301, the pair that `ReadManifest` asks for. The
            // seed with one bundle lacks it, so the lookup meets a miss as well as a hit.
            manifest.ToBundleIds.insert_or_assign(
                GP_Manifest::GenerateHashcode(Format("ui/bundle{0}", id), Format("asset{0}", asset)), 300 + id);
        }
    }
    return manifest.SaveToBytes();
}

void ReadManifest(ByteSpan input) {
    GP_Manifest manifest;
    manifest.LoadFromBytes(input);
    manifest.SetVariants(".eng", "chs");
    for (const auto& bundle : manifest.Bundles) {
        // Looked up by id rather than taken from the loop, so that the manifest's own search runs
        // too. The seeds hold two variants under one id, so the item found need not be the one
        // that the loop is at.
        const GP_Manifest::BundleItem& item = manifest.FindInternal(bundle->BundleId);
        item.BundlePath();
        for (const GP_Manifest::BundleItem* dependency : manifest.GetDependences(&item)) dependency->BundlePath();
    }
    manifest.GetBundleId("ui/bundle1", "asset2");
    manifest.SaveToString();
}

// Sets the channel, the deploy addresses, the languages and the exchange flag because
// `ReadVersion` asks for each of them after loading.
Bytes VersionSeed() {
    GP_VersionHandle version;
    version.SetAppVersion("1.2.0");
    version.SetResVersion("1.2.7");
    version.SetBuildType("MicroApp");
    version.SetChannelId("2");
    version.SetDeployUrls({"http://127.0.0.1:8000", "http://127.0.0.2:8000"});
    version.SetLangsCodes({"chs", "eng"});
    version.SetSubmitVersion("0");
    version.SetExchangeBuild(true);
    return Text(version.SaveToString());
}

void ReadVersion(ByteSpan input) {
    GP_VersionHandle version;
    if (!version.LoadFromString(AsText(input))) return;
    version.DeployUrls();
    version.LangsCodes();
    version.ResPatchCDNs();
    version.IsMicro();
    version.IsValidChannel();
    version.ExchangeBuild();
    // A second handle loads the text that the first has just accepted. Its override entry is filed
    // under the channel that it read itself, with the whole input as the entry's text, so
    // `Override` has an entry for whatever channel a mutation leaves.
    GP_VersionHandle local;
    local.LoadFromString(AsText(input));
    local.OverrideVersions = TextFields{{local.ChannelId(), std::string(AsText(input))}};
    local.Override(version);
    version.SaveToString();
}

Bytes TextsSeed() {
    GP_Localization texts;
    texts.nations = {"eng", "chs"};
    // The words of a row stand in the order of `nations`, English first. The doubled backslash
    // leaves a backslash and an "n" in the text instead of a line break.
    const std::pair<int, std::vector<std::string>> rows[] = {
        {1, {"Cancel", "取消"}},
        {7, {"Installed  {0}", "当前版本  {0}"}},
        {10001, {"{0}", "{0}"}},
        {30105, {"The update failed: {0}\\n{1}", "更新失败：{0}\\n{1}"}}};
    for (const auto& [code, words] : rows) {
        // Only 30105 lies above 30000 and gets the prompt 304; 1, 7 and 10001 get 0.
        texts.items.push_back({.Code = static_cast<GP_CODE>(code), .PromptId = code > 30000 ? 304 : 0, .words = words});
    }
    return Text(texts.SaveToString());
}

// After loading, the work goes through static calls, which are not given `texts`. They see its
// content only as far as loading has passed it on to the class.
void ReadTexts(ByteSpan input) {
    GP_Localization texts;
    if (!texts.LoadFromString(AsText(input))) return;
    try {
        GP_Localization::UpdateDicByNation();
    } catch (const std::exception&) {
        // Refused; the lookups below must still hold.
    }
    int promptId = 0;
    // These are the four codes of `TextsSeed`. Its highest placeholder is {1}, so the two
    // arguments suffice for the seed, while a mutated text may ask for more.
    for (const int code : {1, 7, 10001, 30105}) {
        GP_Localization::I18NFormat(static_cast<GP_CODE>(code), promptId, std::vector<std::string>{"a", "b"});
        GP_Localization::I18N(static_cast<GP_CODE>(code));
    }
}

// ---- Script package, containers and bundles

Bytes PackageSeed(int files) {
    std::vector<std::pair<std::string, Bytes>> entries;
    for (int i = 0; i < files; ++i) {
        // The doubled braces stand for single ones in the result: file 2 reads "return {value =
        // 22}".
        entries.emplace_back(Format("l64/system/file{0}.lua", i), Text(Format("return {{value = {0}}}\n", i * 11)));
    }
    // An entry without content, so that the seeds cover a length of zero as well.
    entries.emplace_back("l64/removed.lua", Bytes());
    return FilePackage::Build(entries);
}

// Collects the ids first and reads the files afterwards, so that `ReadFile` is not called from
// inside the traversal. The last name is in neither seed and tries the path for a file that is not
// there.
void ReadPackage(const std::string& path, ByteSpan input) {
    Put(path, input);
    FilePackage package(path, FileAccess::Read);
    std::vector<std::string> ids;
    package.Traverse([&](const FilePackage::FileIndex& index) {
        ids.push_back(index._id);
        return false;
    });
    for (const std::string& id : ids) package.ReadFile(id);
    package.ReadFile("l64/missing.lua");
}

// Gives the entry the name "content.bin", which `ReadZipDirectory` looks up in the seed that it
// gets from here.
Bytes Encoded(GP_CodeType type, std::string_view content) {
    Bytes encoded;
    GP_Coder::Get(type)->Encode(AsBytes(content), encoded, "content.bin");
    return encoded;
}

void Decode(GP_CodeType type, ByteSpan input) {
    Bytes decoded;
    GP_Coder::Get(type)->Encode(input, decoded);
}

std::string Repetitive(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += Format("line {0}: the quick brown fox {1}\n", i, i * i % 17);
    return text;
}

// The variant sets the sizes: 0 gives 3 lines of notes and 64 zero bytes of data, 1 gives 23 lines
// and 564 bytes of value 1.
Bytes BundleSeed(int variant) {
    std::map<std::string, Bytes> files;
    files["panel.prefab"] =
        Text(R"({"name": "Panel", "components": [{"type": "RectTransform"}], "icon": "bag@uires/icons"})");
    files["look.mat"] = Text(R"({"type": "Material", "shader": "UI/Default"})");
    files["notes/readme.txt"] = Text(Repetitive(3 + variant * 20));
    files["data.bytes"] = Bytes(64 + variant * 500, static_cast<uint8_t>(variant));
    return BundleArchive::Write(Format("ui/panel{0}", variant), {"uires/icons"}, files);
}

void ReadBundle(ByteSpan input) {
    // The archive gets its own copy of the input. Damage that makes the constructor throw refuses
    // the whole input, while damage inside one entry is caught in the loop below.
    const BundleArchive archive(Bytes(input.begin(), input.end()), 0);
    for (const BundleArchive::File& file : archive.Files()) {
        try {
            const Bytes content = archive.Read(file.path);
            // Only descriptions are parsed as JSON. Other files, such as the raw bytes of
            // "data.bytes", are just unpacked.
            if (IsDescription(file.extension)) {
                std::vector<std::string> texts;
                CollectTexts(Json::Parse(AsText(content)), texts);
            }
        } catch (const std::exception&) {
            // One damaged entry; the others are read still.
        }
        archive.Find(file.name);
    }
    archive.AssetNames(".prefab");
}

void ReadZipDirectory(const std::string& path, ByteSpan input) {
    Put(path, input);
    const ZipDirectory directory(path);
    // The names "panel.prefab" and "data.bytes" are in the bundle seed and "content.bin" is what
    // `Encoded` asks for, so both seeds of this reader have names to find. A name that is missing
    // is passed over.
    for (const char* name : {"bundle.json", "panel.prefab", "data.bytes", "content.bin"}) {
        if (const ZipDirectory::Entry* entry = directory.Find(name)) directory.DataOffset(*entry);
    }
}

// ---- What bundles hold

std::vector<Bytes> PictureSeeds() {
    Picture picture(24, 16);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The casts lose nothing at this size: the channels reach at most 230, 225 and 255. A
            // picture wider than 25 would wrap the red channel.
            picture.At(x, y) = {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 15), 90,
                                static_cast<uint8_t>(255 - x)};
        }
    }
    // The order matters: `PngClaiming` takes the PNG at 0 and `JpegWithoutItsAcTable` the JPEG at
    // 1.
    return {picture.EncodePng(), picture.EncodeJpeg(80),
            ReadFile(test::SourcePath("sample/bundles/scene/meadow_props/grass.png"))};
}

/// A sound PNG whose big-endian word at `offset` from the named chunk's type says `value` instead.
Bytes PngClaiming(std::string_view chunk, ptrdiff_t offset, uint32_t value) {
    Bytes file = PictureSeeds().at(0);
    const auto type = std::search(file.begin(), file.end(), chunk.begin(), chunk.end());
    // A PNG chunk is a length, a type, the data and a checksum. From the type, -4 reaches the
    // length, and in "IHDR" 4 is the width and 8 the height. The value 16384 is written as 00 00
    // 40 00. The name must occur in the file, and the checksum is left as it was.
    for (int i = 0; i < 4; ++i) type[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    return file;
}

/// A sound JPEG whose second Huffman table is redefined as the first, so that a scan uses a table that it lacks.
Bytes JpegWithoutItsAcTable() {
    Bytes file = PictureSeeds().at(1);
    constexpr std::array<uint8_t, 2> marker{0xFF, 0xC4};
    // Skips the two marker bytes and the two length bytes, and so lands on the byte that holds the
    // class and number of the first table.
    const auto segment = std::search(file.begin(), file.end(), marker.begin(), marker.end()) + 4;
    const auto symbols = std::accumulate(segment + 1, segment + 17, ptrdiff_t{0});
    // Sixteen counts follow that byte, and their sum is the number of symbols. With 12 symbols the
    // next table starts at `segment[29]`; the zero there names it as DC table 0. This relies on
    // the encoder putting its tables into one segment.
    segment[17 + symbols] = 0x00;
    return file;
}

void ReadPicture(ByteSpan input) {
    Picture::Decode(input);
}

void ReadSound(ByteSpan input) {
    Sound::FromWav(input);
}

Bytes NavMeshSeed() {
    BakedNavMesh mesh;
    mesh.min = {0, 0, 0};
    mesh.max = {10, 2, 10};
    mesh.cellSize = 0.5f;
    mesh.cellHeight = 0.25f;
    mesh.agentRadius = 0.4f;
    mesh.agentHeight = 1.8f;
    mesh.agentClimb = 0.5f;
    // Vertices count cells, while the detail vertices below are in world units: 20 cells of 0.5
    // make 10, and a height of 1 cell makes 0.25. No polygon uses the fifth vertex.
    mesh.vertices = {{0, 0, 0}, {20, 0, 0}, {20, 1, 20}, {0, 0, 20}, {30, 2, 10}};
    const auto polygon = [](std::array<uint16_t, 3> corners, std::array<uint16_t, 3> neighbours,
                            const std::vector<Vector3>& detail) {
        BakedNavMesh::Polygon result;
        // Filled first and then copied over, so that slots past the three given values say
        // `kNone`.
        result.corners.fill(BakedNavMesh::kNone);
        result.neighbours.fill(BakedNavMesh::kNone);
        std::copy(corners.begin(), corners.end(), result.corners.begin());
        std::copy(neighbours.begin(), neighbours.end(), result.neighbours.begin());
        result.detailVertices = detail;
        result.detailTriangles = {{0, 1, 2, 7}};
        return result;
    };
    mesh.polygons = {
        polygon({0, 1, 2}, {BakedNavMesh::kNone, 1, BakedNavMesh::kNone}, {{0, 0, 0}, {10, 0, 0}, {10, 0.25f, 10}}),
        polygon({0, 2, 3}, {0, BakedNavMesh::kNone, BakedNavMesh::kNone}, {{0, 0, 0}, {10, 0.25f, 10}, {0, 0, 10}})};
    return mesh.Write();
}

void ReadNavMesh(ByteSpan input) {
    BakedNavMesh::Read(input);
}

/// One triangle, with its buffer in a data address or in the binary chunk of a ".glb".
Bytes ModelSeed(bool binary) {
    ByteWriter buffer;
    for (const float value : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) buffer.Write(value);
    // The fourth index is padding. Nine floats and four indices make 36 + 8 = 44 bytes, the
    // `byteLength` in the JSON, while the second view covers only the 6 bytes of the real indices.
    for (const uint16_t index : {0, 1, 2, 0}) buffer.Write(index);
    const Bytes data = buffer.Take();
    // Without a "uri", a ".glb" buffer means the binary chunk that follows the JSON.
    const std::string uri = binary ? "" : R"(, "uri": "data:application/octet-stream;base64,)" + ToBase64(data) + "\"";
    const std::string json = R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 44)" + uri + R"(}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0})";
    if (!binary) return Text(json);
    // Chunks of a ".glb" end on a multiple of four, and a JSON chunk is padded with spaces. The 44
    // bytes of the buffer need no padding.
    std::string paddedJson = json;
    while (paddedJson.size() % 4) paddedJson += ' ';
    ByteWriter glb;
    glb.WriteText("glTF");
    glb.Write(uint32_t{2});
    // The total counts the 12-byte header and 8 bytes of length and type before each of the two
    // chunks. It uses the padded JSON, so the padding has to come first.
    glb.Write(static_cast<uint32_t>(12 + 8 + paddedJson.size() + 8 + data.size()));
    glb.Write(static_cast<uint32_t>(paddedJson.size()));
    glb.WriteText("JSON");
    glb.WriteText(paddedJson);
    glb.Write(static_cast<uint32_t>(data.size()));
    // The chunk's type is four bytes long: these three letters and the zero written next.
    glb.WriteBytes(AsBytes("BIN"));
    glb.Write(uint8_t{0});
    glb.WriteBytes(data);
    return glb.Take();
}

void ReadModel(ByteSpan input) {
    // A mutated address may name another file. `readSibling` throws for any name, so a model can
    // get no other file through it.
    const GltfFile model(AssetFile{
        .name = "model", .bytes = Bytes(input.begin(), input.end()), .readSibling = [](std::string_view) -> Bytes {
            throw Error("The bundle has no other file");
        }});
    model.ReadMesh(0);
}

// ---- The game-server connection

/// A frame as the client sends one: length, message id, serial, and an enciphered body.
Bytes FrameOf(uint32_t message, uint32_t serial, std::string_view text) {
    // `ReadFrame` reads these fields back in the same order: the text, a number, and the first
    // half of the text again as a buffer.
    ByteBuffer body;
    body.WriteString(text);
    body.Write<int32_t>(static_cast<int32_t>(serial * 3));
    body.WriteBuffer(AsBytes(text.substr(0, text.size() / 2)));
    const int length = frame_cipher::XXTEA_En(body, kFrameKey, 0);
    ByteWriter frame(std::endian::big);
    // The length counts the header too, and the body counts at its enciphered length. That is why
    // the body is enciphered before the header is written.
    frame.Write(static_cast<int32_t>(kFrameHeaderLength + length));
    frame.Write(message);
    frame.Write(serial);
    frame.WriteBytes(body.GetStream().First(length));
    return frame.Take();
}

Bytes StreamSeed(int frames) {
    Bytes stream;
    for (int i = 0; i < frames; ++i) {
        // The texts vary in length from empty upwards: frame 0 has none, and frame 5 has "fffff",
        // as 45 % 40 is 5.
        const Bytes frame = FrameOf(1000 + i, i, std::string(static_cast<size_t>(i * 9 % 40), 'a' + i % 26));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

/// What the scripts do with a frame: read the header, decipher the body and read its fields.
void ReadFrame(ByteSpan frame) {
    // Cuts at `kFrameHeaderLength` without looking at the size, so a caller must pass a frame that
    // is at least that long.
    ByteBuffer header(Bytes(frame.begin(), frame.begin() + kFrameHeaderLength));
    header.Read<int32_t, std::endian::big>();
    header.Read<uint32_t, std::endian::big>();
    Bytes body(frame.begin() + kFrameHeaderLength, frame.end());
    const int length = frame_cipher::XXTEA_De(body, kFrameKey);
    // A negative length means that the body did not decipher. It has to be caught before `resize`,
    // which would take it as a huge unsigned size.
    if (length < 0) return;
    body.resize(length);
    ByteBuffer plain{std::move(body)};
    plain.ReadString();
    // The number is read only if its four bytes are there; the buffer after it is tried in either
    // case.
    if (plain.GetLength() - plain.GetPosition() >= 4) plain.Read<int32_t>();
    plain.ReadBuffer();
}

/// The stream arrives in pieces of the sizes that its own bytes pick, as a socket might cut it.
void ReadStream(ByteSpan input) {
    FrameAssembler frames(256);  // Small, so that long frames make it grow.
    size_t at = 0;
    uint32_t cut = 0x811C9DC5;
    while (at < input.size()) {
        // The hash takes in the first byte of each piece, so the same input is cut the same way on
        // each run and a fault can be made again. A first byte "a" gives 0xE40C292C, and so a
        // piece of 221 bytes if the input and the free space allow it.
        cut = (cut ^ input[at]) * 0x01000193;
        // The free space must not be empty here: a piece of 0 bytes would leave `at` where it is
        // and the loop would not end.
        const size_t piece = std::min({input.size() - at, frames.Space().size(), size_t{1} + cut % 1500});
        std::copy_n(input.begin() + static_cast<ptrdiff_t>(at), piece, frames.Space().begin());
        // One commit may complete several frames, which arrive as a single run with their lengths.
        // Each step reads the front frame and then moves the run past it.
        frames.Commit(piece, [](ByteSpan run, std::span<const uint32_t> lengths) {
            for (const uint32_t length : lengths) {
                ReadFrame(run.first(length));
                run = run.subspan(length);
            }
        });
        at += piece;
    }
}

void ReadDatagram(ByteSpan input) {
    // Passes on at most the first 576 bytes, so a longer mutated input is cut before it is split
    // into frames.
    CutDatagram(input.first(std::min<size_t>(input.size(), 576)), &ReadFrame);
}

// ---- Game data

void ReadTable(const std::string& path, ByteSpan input) {
    // The parser gets the path but no separator. The two table readers share this function and
    // differ in the file's ending and in the separator of their seeds.
    Put(path, input);
    const auto table = ConfigParser::ParseConfig(path, nullptr);
    for (const std::string& key : table->GetLineKeys()) table->GetLine(key);
    table->GetLineVaLues();
    table->GetKeyNames();
}

std::vector<Bytes> TableSeeds(char separator) {
    const std::string s(1, separator);
    // The first table has one [K] column and the second has two, where both rows start with 1 and
    // only the level tells them apart. The quoted "Sword, long" holds a comma, so the
    // comma-separated seed needs its quotes respected.
    return {
        Text("Weapons\n[K][C]id" + s + "[C]name" + s + "[S]price" + s + "valid\n1001" + s + "\"Sword, long\"" + s +
             "250" + s + "1\n1002" + s + "Bow\\tshort" + s + "90" + s + "0\n1003" + s + "Axe" + s + "120" + s + "1\n"),
        Text("Roles\n[K][C]id" + s + "[K][C]level" + s + "[C]title\n1" + s + "1" + s + "Squire\n1" + s + "2" + s +
             "Knight\\nof old\n")};
}

void ReadMarkup(ByteSpan input) {
    // Each mode parses into its own `StyledText`, so nothing of the extended pass carries over
    // into the basic one.
    StyledText styled;
    styled.Parse(AsText(input), Markup::Extended, StyledCharacter{.size = 20});
    StyledText basic;
    basic.Parse(AsText(input), Markup::Basic, StyledCharacter{.size = 20});
}

/// A text of the chat: emoji and links, on a text of its own.
void ReadRichText(SceneObject& holder, ByteSpan input) {
    // One object takes the inputs in turn, so each text also has to replace what the input before
    // it left.
    holder.GetComponent<RichText>()->SetText(std::string(AsText(input)));
}

Bytes GrassSeed(int side, int cellsPerPatch, int layers) {
    Bytes stream;
    for (int patch = 0; patch < side * side; ++patch) {
        for (int layer = 0; layer < layers; ++layer) {
            // Leaves out some layers so that patches differ: with two layers, patch 0 takes 35
            // bytes and patch 1 only 18. With one layer, patch 2 is nothing but its end byte.
            if ((patch + layer) % 3 == 2) continue;
            stream.push_back(static_cast<uint8_t>(layer));
            for (int cell = 0; cell < cellsPerPatch * cellsPerPatch; ++cell) {
                stream.push_back(static_cast<uint8_t>((cell * 7 + patch + layer) % 5));
            }
        }
        // Ends the patch. A layer byte must therefore never be 0xFF, which holds for the one or
        // two layers used here.
        stream.push_back(0xFF);
    }
    return stream;
}

void ReadGrass(std::span<const ET_DetailPrototype> kinds, ByteSpan input) {
    // 16 and 4 fit the seeds, whose 4 patches of 4 cells make 16 cells a side.
    const GrassPatches patches(input, 16, 4, kinds, 0.75f);
    ET_MeshBuilder mesh;
    mesh.BeginEditMesh();
    // Flat ground at height 1 that is missing beyond 0.9 along x, so both answers of the callback
    // occur. A point at x 0.5 stands at 32.
    const GrassPatches::Ground ground = [](Vector2 point) -> std::optional<GrassFooting> {
        if (point.x > 0.9f) return std::nullopt;
        return GrassFooting{{point.x * 64, 1, point.y * 64}, {0, 1, 0}, point};
    };
    patches.Generate({0, 0}, {patches.PatchesPerSide(), patches.PatchesPerSide()}, ground, mesh);
}

// ---- The phone bridge and the developer's console

Bytes BridgeSeed(MsgCMD cmd, std::shared_ptr<NativeCmd> record) {
    // Changes the caller's record in place, so each command needs a record of its own.
    record->Cmd = static_cast<int32_t>(cmd);
    return Text(ToJson(ToValue(std::shared_ptr<NativeCmd>(record))).Dump());
}

void ReadBridge(ByteSpan input) {
    NativeDatas::Parse(AsText(input));
}

std::vector<Bytes> RemoteDebugSeeds() {
    std::vector<Bytes> seeds;
    for (const char* body :
         {R"({"Command": "echo"})", R"({"Command": "dostring", "script": "return 1 + 1"})",
          R"({"Command": "CreateDir", "fullpath": "/probe/inner"})", R"({"Command": "QueryDirctory", "path": "probe"})",
          R"({"Command": "OperGameObject", "id": 7, "subcommand": "inactive"})",
          R"({"Command": "openfile", "path": "probe/none.txt"})"}) {
        seeds.push_back(Text(std::string("B") + body));
    }
    // The one seed that is a letter and a number instead of a letter and JSON, so that mutations
    // start from both shapes.
    seeds.push_back(Text("C42"));
    return seeds;
}

}  // namespace

std::vector<Reader> MakeReaders(const std::string& scratch) {
    // Static because the "grass" reader uses it without a capture, long after this function has
    // returned.
    static std::vector<ET_DetailPrototype> grassKinds(3);
    for (size_t kind = 0; kind < grassKinds.size(); ++kind) {
        grassKinds[kind].minWidth = 0.5f;
        grassKinds[kind].maxWidth = 1.5f + kind;
        grassKinds[kind].minHeight = 0.4f;
        grassKinds[kind].maxHeight = 1.2f;
        grassKinds[kind].noiseSpread = 0.1f;
        grassKinds[kind].healthyColor = {0.2f, 0.8f, 0.2f, 1};
        grassKinds[kind].dryColor = {0.7f, 0.6f, 0.2f, 1};
        grassKinds[kind].coordinate = {0.25f * kind, 0, 0.25f, 1};
    }
    // The grass seeds write only the layer bytes 0 and 1, so a layer byte of 2 comes up only
    // through mutation.
    grassKinds[2].renderMode = 1;

    // The lines start with 1, 2 and 12, the numbers that follow "&" in the rich-text seeds. The &3
    // there has no line, which covers an unknown number.
    WriteFileAtomically(Util::DataPath() + "/faces.txt",
                        "1|0|0|0.125|0.125|4|32\n2|0|0|0.5|0|1|9\n12|0.5|0|0.125|0.125|2|24\n");
    // Needs the `Application` that main.cpp creates before it calls this function. The "rich-text"
    // reader keeps a `Ref` to the object and uses it throughout its pass.
    SceneObject& chat = SceneObject::Create("Chat line");
    chat.AddComponent<SdfText>();
    chat.AddComponent<RichText>();
    chat.KeepAcrossScenes();

    auto permissions = std::make_shared<RequestUserPermissionsArgs>();
    permissions->Param0 = {"android.permission.CAMERA", "android.permission.RECORD_AUDIO"};
    permissions->Param1 = "To talk to the party";
    permissions->Param2 = "False";
    auto reply = std::make_shared<NativeDatas>();
    reply->Param0 = "True";
    reply->Param1 = "udid-0123";

    // Each row holds a name, the seeds, the regressions and the function. Regressions run once as
    // they are and may be refused; seeds may not. The name goes into the hash in `Mutate`, so a
    // renamed reader gets other inputs for the same index. The first row is what `--write` uses
    // when no reader is chosen. Readers that work on files have a path each under `scratch`, which
    // must outlive them.
    return {
        {"file-list", {FileListSeed(1), FileListSeed(12)}, {}, &ReadFileList},
        {"hash-list", {HashListSeed(1), HashListSeed(9)}, {}, &ReadHashList},
        {"manifest", {ManifestSeed(1), ManifestSeed(5)}, {}, &ReadManifest},
        {"version", {VersionSeed()}, {}, &ReadVersion},
        {"launcher-texts", {TextsSeed()}, {}, &ReadTexts},
        {"script-package",
         {PackageSeed(1), PackageSeed(6)},
         {},
         [path = scratch + "/package.bin"](ByteSpan input) { ReadPackage(path, input); }},
        {"lzma-container",
         {Encoded(GP_CodeType::LZMAZip, Repetitive(4)), Encoded(GP_CodeType::LZMAZip, Repetitive(60))},
         {},
         [](ByteSpan input) { Decode(GP_CodeType::LZMAZip, input); }},
        {"zip-container",
         {Encoded(GP_CodeType::Zip, Repetitive(4)), Encoded(GP_CodeType::Zip, Repetitive(60))},
         {},
         [](ByteSpan input) { Decode(GP_CodeType::Zip, input); }},
        {"bundle", {BundleSeed(0), BundleSeed(1)}, {}, &ReadBundle},
        {"picture",
         PictureSeeds(),
         // A chunk that claims 1.3 GB, a header that claims 16384 by 16384 pixels for a few bytes of data, and a scan
         // whose table is missing, which the decoder read from memory that it never filled.
         {PngClaiming("IDAT", -4, 0x500003AE), PngClaiming("IHDR", 4, 16384), PngClaiming("IHDR", 8, 16384),
          JpegWithoutItsAcTable()},
         &ReadPicture},
        {"wav-sound", {ReadFile(test::SourcePath("sample/bundles/actor/player/footstep.wav"))}, {}, &ReadSound},
        {"nav-mesh", {NavMeshSeed()}, {}, &ReadNavMesh},
        {"model", {ModelSeed(false), ModelSeed(true)}, {}, &ReadModel},
        {"zip-directory",
         {BundleSeed(0), Encoded(GP_CodeType::Zip, Repetitive(10))},
         {},
         [path = scratch + "/archive.zip"](ByteSpan input) { ReadZipDirectory(path, input); }},
        {"tcp-frames", {StreamSeed(1), StreamSeed(8)}, {}, &ReadStream},
        {"udp-frames", {StreamSeed(1), StreamSeed(4)}, {}, &ReadDatagram},
        {"csv-table",
         TableSeeds(','),
         {},
         [path = scratch + "/weapons.csv"](ByteSpan input) { ReadTable(path, input); }},
        {"txt-table",
         TableSeeds('\t'),
         {},
         [path = scratch + "/weapons.txt"](ByteSpan input) { ReadTable(path, input); }},
        {"markup",
         {Text("<b>Bold</b> <i>it</i> <size=30>big</size> <color=#f80a>orange</color> <quad size=32 width=1.5/>"),
          Text("<#48f>blue</color> <u>under</u> <s>struck</s><br><link=bag>the bag</link> 剑 <b><i>both</i></b>")},
         {},
         &ReadMarkup},
        {"rich-text",
         {Text("剑&2<href=Talk(ranger)>&1 the ranger</href> <href=Bag>盾</href>"),
          Text("a&12b&3 plain <href=x>y</href>")},
         {},
         [holder = Ref(chat)](ByteSpan input) { ReadRichText(*holder, input); }},
        {"grass", {GrassSeed(4, 4, 2), GrassSeed(4, 4, 1)}, {}, [](ByteSpan input) { ReadGrass(grassKinds, input); }},
        {"bridge",
         {BridgeSeed(MsgCMD::APP_REQUEST_USER_PERMISSIONS, permissions), BridgeSeed(MsgCMD::APP_GET_UDID, reply),
          BridgeSeed(MsgCMD::APP_ON_BACKPRESSED, std::make_shared<NativeCmd>())},
         {},
         &ReadBridge},
        {"remote-debug",
         RemoteDebugSeeds(),
         {},
         [](ByteSpan input) { NoxaRemoteDebuger::Instance().OnMessage(AsText(input)); }},
    };
}

}  // namespace noxa::fuzz
