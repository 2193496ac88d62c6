#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/shading/material.h"
#include "engine/scene/component.h"

namespace noxa {

class FadInOut;
class SkinnedMeshRenderer;

/// One afterimage: a hidden object that shows a mesh of its own. It is in use while that object is active.
class CanYingGo {
public:
    explicit CanYingGo(Ref<Material> skinMat);
    /// The object goes with it, or when its fade ends.
    ~CanYingGo();
    CanYingGo(const CanYingGo&) = delete;
    CanYingGo& operator=(const CanYingGo&) = delete;

    bool IsUsing() const;
    /// Shows the renderer's present pose a little behind it, and fades that over so many seconds.
    void Show(SkinnedMeshRenderer& source, float lifeCycle);

private:
    void Build();

    Ref<Material> m_SkinMat;
    Ref<Mesh> m_Mesh;
    Ref<FadInOut> m_Fade;
};

/// A ring of afterimages.
class CanYingManager {
public:
    /// Throws `Error` for more items than any trail could show.
    CanYingManager(int num, Ref<Material> skinMat);

    /// The next item in the ring; null if that one is still fading, or if there are none.
    CanYingGo* GetOne();

private:
    std::vector<std::unique_ptr<CanYingGo>> m_CacheList;
    size_t m_NowIdx = 0;
};

/// Leaves fading copies of the poses of the skinned renderers on its object and below.
class CanYing final : public Component {
public:
    static void Describe(TypeBuilder<CanYing>& type);

    /// Replaces the pool.
    void InitCanYingMgr(int num, Ref<Material> skinMat);

    float interval = 0.03f;
    float lifeCycle = 0.3f;
    std::shared_ptr<CanYingManager> _canYingMgr;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override { _canYingMgr.reset(); }

    float m_LastCombinedTime = 0;
    std::vector<Ref<SkinnedMeshRenderer>> m_Renderers;
};

/// Fades its renderer's "_Color": the alpha is the number of seconds that are left.
class FadInOut final : public Component {
public:
    static void Describe(TypeBuilder<FadInOut>& type);

    /// Ends the fade. An afterimage goes back to its pool, or is destroyed if that is gone.
    void Back();
    void ReplaceShader();

    float lifeCycle = 2;

private:
    friend class CanYingGo;
    enum class Belonging { None, Pooled, Orphaned };

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    Belonging m_Belonging = Belonging::None;
    float m_StartTime = 0;
    Ref<Material> m_Mat;
    Ref<Mesh> m_OwnMesh;
};

}  // namespace noxa
