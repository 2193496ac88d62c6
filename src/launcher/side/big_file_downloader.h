#pragma once

#include <atomic>
#include <thread>

#include "engine/core/threads.h"
#include "engine/scene/component.h"

namespace noxa {

/// Makes room for a file of up to 2 GiB, and fetches it in parts that can each be resumed. When it starts, it begins
/// with the settings "BigFileUrl" and "BigFileSavePath".
class BigFileDownloader final : public Component {
public:
    /// One part. Its record, "<savePath>.info<id>", holds the offset, the size and the bytes written.
    struct threadParam {
        int id = 0;
        int fileOffset = 0;
        int size = 0;
        bool forceReDownload = false;
    };

    static void Describe(TypeBuilder<BigFileDownloader>& type);

    /// Asks for the length and sizes the file, on a thread of its own. A file that has that length is left alone.
    void Begin(std::string address, std::string path);
    /// Fetches one part into the prepared file, and blocks meanwhile.
    void Worker(const threadParam& part, const CancelToken& cancel = {});
    /// Told of a part's progress; there is nothing to show it on.
    void OnDownInfo(int /*id*/, int /*complete*/) {}

    std::string url;
    std::string savePath;
    /// Set for good by a failure that no repeat would mend.
    std::atomic<bool> fatalError = false;

private:
    void Start() override;
    void Dispose() override;

    void MainWorker(const std::string& address, const std::string& path, const CancelToken& cancel);
    void RunOrFail(const std::function<void()>& step);

    std::vector<std::jthread> m_Probes;
};

}  // namespace noxa
