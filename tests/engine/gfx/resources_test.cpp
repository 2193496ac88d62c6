#include <chrono>
#include <ctime>
#include <thread>

#include "engine/gfx/device/graphics_info.h"
#include "engine/gfx/pipeline/painter.h"
#include "engine/gfx/resources/render_texture.h"
#include "engine/gfx/pipeline/quality.h"
#include "stage.h"

namespace noxa::test {
namespace {

using Resources = StageTest;
using ResourceData = EngineTest;

Texture2D& RedBelowGreen(bool mipmaps = false) {
    Picture picture(2, 2, {255, 0, 0});
    picture.At(0, 1) = picture.At(1, 1) = {0, 255, 0};
    Texture2D& texture = Create<Texture2D>(picture, mipmaps);
    texture.filterMode = FilterMode::Point;
    return texture;
}

double ThreadSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

// A call into the driver is timed where it is made, and the device's own scopes may hold such calls. What is counted
// is the thread's own work: a wait, for the driver's threads or while the system runs others, is not.
TEST(DriverTime, CountsTheThreadsWorkOnceAndNotItsWaits) {
    DrawStats::timeDriver = true;
    DrawStats::Current().driverSeconds = 0;
    DrawStats::Current().driverScopes = 0;
    const double start = ThreadSeconds();
    {
        const DriverTime outer;
        const DriverTime inner;
        const double opened = ThreadSeconds();
        while (ThreadSeconds() - opened < 0.005) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double worked = ThreadSeconds() - start;
    DrawStats::timeDriver = false;
    EXPECT_GE(DrawStats::Current().driverSeconds, 0.005);
    EXPECT_LE(DrawStats::Current().driverSeconds, worked);
    EXPECT_EQ(DrawStats::Current().driverScopes, 1);
}

// Programs keep what they bound for the rest of a run of draws, so nothing may free a texture on the device within
// one. Each way of doing so is reported, and the draws after it bind the texture afresh.
TEST_F(Resources, FreeingATextureOnTheDeviceWithinARunOfDrawsIsReported) {
    RenderTexture& target = Create<RenderTexture>(TargetDescription{8, 8});
    Texture2D& picture = RedBelowGreen();
    const std::array<std::pair<Texture*, std::function<void()>>, 2> ways{{
        {&target, [&] { target.Release(); }},
        {&picture, [&] { picture.Resize(4, 4); }},
    }};
    for (const auto& [texture, free] : ways) {
        Material& material = MaterialOf("Unlit");
        material.SetMainTexture(*texture);
        const DrawItem item{.mesh = &PrimitiveMesh(Primitive::Quad), .material = &material, .toWorld = Matrix4(1)};
        {
            Painter painter;
            painter.DrawPasses(item, -1, {});
            free();
            painter.DrawPasses(item, -1, {});
        }
        EXPECT_TRUE(log.TakeError("within a run of draws"));
        // Between runs it is as it should be.
        free();
        Step();
    }
}

// Side by side, two quads read their own textures in every frame, also once one of them has been replaced by a new
// texture, which the device may give the name of the one that went.
TEST_F(Resources, EachDrawReadsItsOwnTextureWhateverWasBoundBefore) {
    Material& left = MaterialOf("Unlit");
    Material& right = MaterialOf("Unlit");
    right.SetMainTexture(Create<Texture2D>(Picture(1, 1, {0, 0, 255})));
    AddQuad(left, {-0.5f, 0, 0}, 0.8f);
    AddQuad(right, {0.5f, 0, 0}, 0.8f);
    for (const Color32 color : {Color32{255, 0, 0}, Color32{0, 255, 0}, Color32{255, 255, 0}}) {
        if (Texture* old = left.MainTexture()) old->DestroyImmediate();
        left.SetMainTexture(Create<Texture2D>(Picture(1, 1, color)));
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_THAT(Draw({-0.5f, 0}), IsColor(color.r, color.g, color.b));
            EXPECT_THAT(Seen({0.5f, 0}), IsColor(0, 0, 255));
        }
    }
}

TEST_F(Resources, TexturesDrawUprightAndUploadOnlyWhenChanged) {
    Material& material = MaterialOf("Unlit");
    Texture2D& texture = RedBelowGreen();
    material.SetMainTexture(texture);
    AddQuad(material, {}, 2);
    EXPECT_THAT(Draw({-0.5f, -0.5f}), IsColor(255, 0, 0));
    EXPECT_THAT(Draw({-0.5f, 0.5f}), IsColor(0, 255, 0));
    EXPECT_EQ(DrawStats::Current().textureUploads + DrawStats::Current().meshUploads, 0);

    texture.SetPixel(1, 1, kBlue);
    texture.Apply(true);
    EXPECT_THAT(Draw({0.5f, 0.5f}), IsColor(0, 0, 255));
    EXPECT_EQ(DrawStats::Current().textureUploads, 1);
    EXPECT_THROW(texture.GetPixel(0, 0), Error);

    material.SetMainTextureOffset({0, 0.5f});
    EXPECT_THAT(Draw({-0.5f, 0.5f}), IsColor(255, 0, 0));
    texture.DestroyImmediate();
    EXPECT_THAT(Draw(), IsColor(255, 255, 255));
}

TEST_F(Resources, TheTextureLimitDropsTheLargestLevels) {
    Material& material = MaterialOf("Unlit");
    material.SetMainTexture(RedBelowGreen(true));
    AddQuad(material, {}, 2);
    EXPECT_THAT(Draw({0, 0.5f}), IsColor(0, 255, 0));
    Quality::SetTextureLimit(5);
    EXPECT_THAT(Draw({0, 0.5f}), IsColor(128, 128, 0));
}

TEST_F(Resources, TheScreenCanBeReadIntoATexture) {
    AddQuad(MaterialOf("Unlit", kRed), {0.5f, 0.5f, 0});
    Step();
    Texture2D& texture = Create<Texture2D>(4, 4, TextureFormat::RGB24);
    texture.ReadScreen({30, 30, 500, 500});
    EXPECT_EQ(texture.GetPixel(1, 1), Color::black);
    EXPECT_EQ(texture.GetPixel(2, 2), kRed);
}

TEST_F(Resources, AnInvalidMeshLogsOnceAndDrawsAgainWhenMended) {
    Mesh& mesh = AddQuad(MaterialOf("Unlit", kRed)).Owner().GetComponent<MeshFilter>()->OwnMesh();
    const uint32_t sound = std::exchange(mesh.Edit().indices[0], 4);
    Step(2);
    EXPECT_EQ(log.TakeErrors().size(), 1u);
    mesh.Edit().indices[0] = sound;
    mesh.DropCopy();
    Step();
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    EXPECT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.GetBounds().Size(), Vector3(1, 1, 0));
}

// Quads of a mesh edited in part go to the device in part while it has room for them, and as a whole once it has not.
TEST_F(Resources, AMeshEditedInPartSendsOnlyWhatChanged) {
    Mesh& mesh = AddQuad(MaterialOf("Particle")).Owner().GetComponent<MeshFilter>()->OwnMesh();
    const auto addQuad = [](MeshData& data, float left, float bottom) {
        data.AddQuadIndices(static_cast<uint32_t>(data.positions.size()));
        for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 0.4f), Vector2(0.4f, 0.4f), Vector2(0.4f, 0)}) {
            data.positions.emplace_back(left + corner.x, bottom + corner.y, 0);
            data.colors.push_back(Color32::From(Color::white));
            data.uvs[0].emplace_back(corner, 0, 0);
        }
    };
    MeshData& data = mesh.Edit();
    data.Clear();
    addQuad(data, -0.8f, -0.2f);
    addQuad(data, 0.4f, -0.2f);
    EXPECT_THAT(Draw({0.6f, 0}), IsColor(255, 255, 255));

    for (Color32& color :
         std::span(mesh.Edit({.firstVertex = 4, .vertexCount = 4, .streams = MeshChange::kColors}).colors).last(4))
        color = Color32::From(kRed);
    EXPECT_THAT(Draw({0.6f, 0}), IsColor(255, 0, 0));
    EXPECT_THAT(Seen({-0.6f, 0}), IsColor(255, 255, 255));
    EXPECT_EQ(DrawStats::Current().meshPartUploads, 1);
    EXPECT_EQ(DrawStats::Current().meshUploads, 0);

    // The first quad moves up, and its triangles are drawn the other way round.
    MeshData& moved = mesh.Edit(
        {.firstVertex = 0, .vertexCount = 4, .streams = MeshChange::kPositions, .firstIndex = 0, .indexCount = 6});
    for (Vector3& position : std::span(moved.positions).first(4)) position.y += 0.5f;
    std::ranges::reverse(std::span(moved.indices).first(6));
    EXPECT_THAT(Draw({-0.6f, 0.5f}), IsColor(255, 255, 255));
    EXPECT_THAT(Seen({-0.6f, 0}), IsColor(0, 0, 0));
    EXPECT_EQ(DrawStats::Current().meshPartUploads, 1);

    // A third quad finds no room and sends the whole mesh, which then keeps room for a fourth.
    addQuad(mesh.Edit({}), -0.2f, -0.8f);
    EXPECT_THAT(Draw({0, -0.6f}), IsColor(255, 255, 255));
    EXPECT_EQ(DrawStats::Current().meshUploads, 1);
    addQuad(mesh.Edit({}), -0.2f, 0.4f);
    EXPECT_THAT(Draw({0, 0.6f}), IsColor(255, 255, 255));
    EXPECT_THAT(Seen({0.6f, 0}), IsColor(255, 0, 0));
    EXPECT_EQ(DrawStats::Current().meshPartUploads, 1);
    EXPECT_EQ(DrawStats::Current().meshUploads, 0);

    // A bad index among those changed is found as it would be in a whole mesh.
    mesh.Edit({.firstIndex = 6, .indexCount = 1}).indices[6] = 99;
    EXPECT_THAT(Draw({0.6f, 0}), IsColor(0, 0, 0));
    EXPECT_EQ(log.TakeErrors().size(), 1u);
    mesh.Edit({.firstIndex = 6, .indexCount = 1}).indices[6] = 4;
    EXPECT_THAT(Draw({0.6f, 0}), IsColor(255, 0, 0));
}

// An index past the vertices is found wherever it stands among many, however large it is, and only among those looked
// at.
TEST_F(ResourceData, AnIndexPastTheVerticesIsFoundWhereverItStands) {
    MeshData data{.positions = std::vector<Vector3>(30)};
    for (uint32_t index = 0; index < 30; ++index) data.indices.push_back(index);
    EXPECT_NO_THROW(data.Validate());
    for (const size_t place : {size_t{0}, size_t{5}, size_t{11}, size_t{24}, size_t{29}}) {
        for (const uint32_t bad : {30u, 0x80000000u, UINT32_MAX}) {
            SCOPED_TRACE(testing::Message() << place << ", " << bad);
            MeshData broken = data;
            broken.indices[place] = bad;
            EXPECT_THROW(broken.Validate(), Error);
            EXPECT_NO_THROW(broken.Validate(place + 1, 30));
        }
    }
}

TEST_F(Resources, EveryPrimitiveFacesOutwards) {
    for (const Primitive shape :
         {Primitive::Sphere, Primitive::Capsule, Primitive::Cube, Primitive::Plane, Primitive::Quad}) {
        MeshData data = PrimitiveMesh(shape).Data();
        const size_t middle = data.normals.size() / 2;
        const Vector3 given = data.normals[middle];
        data.RecalculateNormals();
        EXPECT_GT(glm::dot(given, data.normals[middle]), 0.9f) << PrimitiveMesh(shape).Name();
    }
    Transform& quad = AddQuad(MaterialOf("Unlit")).GetTransform();
    quad.SetLocalScale({-1, 1, 1});
    EXPECT_THAT(Draw(), IsColor(255, 255, 255)) << "A mirrored object keeps its front";
    quad.SetEulerAngles({0, 180, 0});
    EXPECT_THAT(Draw(), IsColor(0, 0, 0));
}

TEST_F(ResourceData, PicturesSurviveEncodingAndBadOnesAreRefused) {
    Texture2D& texture = RedBelowGreen();
    const Bytes png = texture.EncodeToPng();
    for (size_t length = 0; length + 16 < png.size(); ++length)
        EXPECT_FALSE(texture.LoadImage(ByteSpan(png).first(length)));
    EXPECT_EQ(texture.GetPixelBilinear(0.5f, 0.5f), Color(0.5f, 0.5f, 0));

    Texture2D& loaded = Create<Texture2D>();
    ASSERT_TRUE(loaded.LoadImage(png));
    EXPECT_EQ(loaded.GetPixel(0, 1), kGreen);
    ASSERT_TRUE(loaded.LoadImage(Picture(16, 8, {200, 100, 50}).EncodeJpeg(90)));
    EXPECT_EQ(loaded.Size(), Vector2(16, 8));
    EXPECT_THAT(Color32::From(loaded.GetPixel(3, 3)), IsColor(200, 100, 50));
    EXPECT_THROW(Create<Texture2D>(0, 4), Error);
}

TEST_F(ResourceData, TemporaryTargetsAreReusedAndDestroyedWhenIdle) {
    const Ref<RenderTexture> first = RenderTexture::GetTemporary({8, 8, 16});
    const Ref<RenderTexture> second = RenderTexture::GetTemporary({8, 8, 16});
    EXPECT_NE(first, second);
    RenderTexture::ReleaseTemporary(first.Get());
    EXPECT_EQ(first, &RenderTexture::GetTemporary({8, 8, 16}));
    RenderTexture::ReleaseTemporary(first.Get());
    Step(20);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

}  // namespace
}  // namespace noxa::test
