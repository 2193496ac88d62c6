/*
 * Measures whether the streamer's work for each piece stays level as a scene grows from 2000 to
 * 20,000 pieces. `Strip` builds a scene of evenly spaced pieces and moves the camera along it, and
 * `CostPerPiece` times that and divides by the count. Each strip is destroyed before the next is
 * built, so that only one is ever streamed.
 */
#include "engine/scene/scene_object.h"
#include "harness.h"
#include "support/test_engine.h"
#include "world/streaming/scene_manager.h"

namespace noxa {
namespace {

constexpr int kPiecesAbreast = 20;
constexpr float kSpacing = 4;
constexpr int kFramesPerCrossing = 200;

/// A strip of pieces of three layers, as long as its count makes it. They hold no objects, so that only the
/// streamer's own work is measured.
class Strip {
public:
    // The division is of integers and gives whole rows: 2000 pieces make 100 rows and a length of
    // 400.
    explicit Strip(int count) : m_Length(count / kPiecesAbreast * kSpacing) {
        SceneObject& object = SceneObject::Create("Strip");
        // Inactive while it is filled, so that the manager is switched on with its distances and
        // all its pieces in place.
        object.SetActive(false);
        m_Manager = object.AddComponent<DS_SceneManager>();
        m_Manager->cullingSphereCount = count;
        m_Manager->levelDistances = {90, 60, 45};
        for (int layer = 1; layer <= 3; ++layer) {
            // Each layer takes every third place from its own start, 0, 1 or 2, so that each place
            // is filled once and the layers are mixed along the strip.
            for (int place = layer - 1; place < count; place += 3) AddPiece(layer, place);
        }
        object.SetActive(true);
    }

    ~Strip() { m_Manager->Owner().DestroyImmediate(); }

    void Cross(test::TestEngine& engine, Transform& camera) const {
        for (int frame = 0; frame <= kFramesPerCrossing; ++frame) {
            // Keeps to the middle, at x 40, and runs from z -50 to 50 short of the end. A step is
            // 2 units on the strip of 2000 pieces and 20 on that of 20,000.
            camera.SetPosition({kPiecesAbreast * kSpacing / 2, 5, m_Length * frame / kFramesPerCrossing - 50});
            engine.Step();
        }
    }

private:
    void AddPiece(int layer, int place) {
        auto piece = std::make_shared<DS_ScenePiece>();
        // The index is the piece's position in the list, so it is taken before the push. It has 16
        // bits, which holds up to 32,768 pieces.
        piece->pieceIndex = static_cast<int16_t>(m_Manager->scenePieces.size());
        piece->layerIndex = static_cast<int16_t>(layer);
        // Place 45 is the sixth of the third row, at x 20 and z 8.
        piece->spheres = {{place % kPiecesAbreast * kSpacing, 0, place / kPiecesAbreast * kSpacing, 1}};
        piece->virtualAsset->asset = m_Manager;
        m_Manager->scenePieces.push_back(std::move(piece));
    }

    float m_Length;
    Ref<DS_SceneManager> m_Manager;
};

/// The seconds that a crossing takes for each piece. Both sizes are crossed in the same number of frames.
double CostPerPiece(test::TestEngine& engine, Transform& camera, int count) {
    const Strip strip(count);
    // An untimed crossing, so that first-time work stays out of the measurement.
    strip.Cross(engine, camera);
    const double crossing = bench::Best([&] { strip.Cross(engine, camera); }, 5);

    // Time for the work left over from the last crossing to end before allocations are counted.
    engine.Step(200);
    const std::function<void()> frame = [&] { engine.Step(); };
    bench::Require(bench::CountAllocations(frame) == 0, "a frame with the camera at rest allocates nothing");
    return crossing / count;
}

BENCH_ROW(streaming_scaling, 1.25) {
    test::TestEngine engine;
    SceneObject& camera = SceneObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    DS_SceneManager::IsCameraReady = DS_SceneManager::AutoUnloadInstances = true;
    return {CostPerPiece(engine, camera.GetTransform(), 20000), CostPerPiece(engine, camera.GetTransform(), 2000)};
}

}  // namespace
}  // namespace noxa
