#include "resources/download/download_package.h"

#include <cmath>

#include "engine/reflect/type_builder.h"
#include "resources/base/patcher_log.h"
#include "resources/download/back_download.h"

namespace noxa {
namespace {

void SetBytes(GP_ProgressData& progress, int64_t present, int64_t total, bool complete) {
    const auto y = static_cast<float>(total);
    progress.SetValue({complete ? y : std::min(static_cast<float>(present), std::nextafter(y, -1.f)), y});
}

}  // namespace

bool MeasureDownloads(std::span<const std::shared_ptr<GP_BackDownloadRequest>> tasks, GP_ProgressData& progress) {
    int64_t present = 0;
    int64_t total = 0;
    bool complete = true;
    for (const auto& task : tasks) {
        const int64_t length = task->FileListItem->L;
        const bool done = task->IsDone();
        present += done ? length : std::min(task->DownloadSize.load(), length);
        total += length;
        complete = complete && done;
    }
    SetBytes(progress, present, total, complete);
    progress.Update();
    return complete;
}

void GP_PackageDownloadRequest::Describe(TypeBuilder<GP_PackageDownloadRequest>& type) {
    using Self = GP_PackageDownloadRequest;
    type.Constructor<std::string>()
        .Method("AddTask", &Self::AddTask, Scripted)
        .Method("GetAssetCount", &Self::GetAssetCount, Scripted)
        .Method("GetDownloadProgress", &Self::GetDownloadProgress, Scripted)
        .Method("RequestDownload", &Self::RequestDownload, Scripted)
        .Defaults(false)
        .Property("IsDone", &Self::IsDone, Scripted);
}

void GP_PackageDownloadRequest::AddTask(TaskPtr request) {
    if (!request) return;
    m_DoneWhenAdded += request->DownloadSize;
    m_TotalSize += request->FileListItem->L;
    m_Pending = m_Pending || !request->IsDone();
    SetBytes(progressData, m_DoneWhenAdded, m_TotalSize, !m_Pending);
    m_TaskList.push_back(std::move(request));
}

bool GP_PackageDownloadRequest::IsDone() const {
    return !m_Pending || std::ranges::all_of(m_TaskList, &GP_BackDownloadRequest::IsDone);
}

Vector4 GP_PackageDownloadRequest::GetDownloadProgress() {
    if (m_Pending && MeasureDownloads(m_TaskList, progressData)) {
        m_Pending = false;
        GP_Debug::Log("PackageDownloadRequest>> finished! Name = {0}", Name);
    }
    return progressData.WithSpeed();
}

void GP_PackageDownloadRequest::RequestDownload(bool preLoad) {
    const int stack = preLoad ? GP_BackDownload::kPreloadStack : GP_BackDownload::kRequestedStack;
    if (stack >= BeenRequested) return;
    BeenRequested = stack;
    for (const TaskPtr& task : m_TaskList) GP_BackDownload::SetPriority(task, stack);
    GP_Debug::Log("PackageDownload>> Name = {0} Weight = {1}", Name, stack);
}

}  // namespace noxa
