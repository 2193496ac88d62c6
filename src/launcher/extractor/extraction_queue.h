#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace noxa {

/// How far one file has been decoded. A worker writes it while the main thread reads it.
struct MustCompressFileProcess {
    explicit MustCompressFileProcess(int64_t listedSize) : osize(listedSize) {}

    void Done() { size = osize.load(); }

    std::atomic<int64_t> size = 0;
    std::atomic<int64_t> osize;
};

/// The extractor's workers, and what goes to and comes from them. Any thread may use it; the workers share it.
class ExtractionQueue : public std::enable_shared_from_this<ExtractionQueue> {
public:
    struct Task {
        std::string file;
        std::string outPath;
        /// On Android, the archive that holds the file.
        std::string inPath;
        bool isAndroid = false;
        std::shared_ptr<MustCompressFileProcess> mustDecompressProcess;

        /// The result lies in `TemporaryPath`; otherwise the output was there already.
        bool needRename = false;
        std::string error;

        std::string TemporaryPath() const { return outPath + ".tmp"; }
    };

    /// Starts 2 to 6 workers, which end with `Close` or with the application.
    void StartThread();
    void Close() { m_Closed = true; }

    void Add(Task task);
    /// The next free worker takes it, ahead of those that wait.
    void AddPrior(Task task);
    size_t WaitingCount();
    std::optional<Task> TakeFinished();

private:
    void decompressThread();
    std::optional<Task> TakeWaiting();
    std::optional<Task> PopFront(std::deque<Task>& tasks);
    void PushBack(std::deque<Task>& tasks, Task task);

    std::mutex m_Mutex;
    std::deque<Task> priorTaskList;
    std::deque<Task> taskList;
    std::deque<Task> taskListForRelease;
    std::atomic<bool> m_Closed = false;
};

}  // namespace noxa
