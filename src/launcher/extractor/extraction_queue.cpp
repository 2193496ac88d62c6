/*
 * Decodes packed files on pool threads. Tasks wait in two lists, of which the prior one is emptied
 * first; a worker decodes a task into a temporary file and puts it, with any error text, in a
 * third list for the owner to collect and rename. One mutex guards the three lists, and decoding
 * runs outside it.
 */
#include "launcher/extractor/extraction_queue.h"

#include "engine/core/threads.h"
#include "engine/os/device.h"
#include "engine/os/file_stream.h"
#include "engine/os/files.h"
#include "engine/os/zip_directory.h"
#include "launcher/update/stream_decoder.h"

namespace noxa {
namespace {

constexpr std::chrono::milliseconds kIdlePause{100};
constexpr int kPropertyBytes = 5;

int64_t DecodedSizeOf(const std::string& path, int64_t containerOffset) {
    FileStream file(path, FileStream::Mode::Read);
    // The decoded size follows the property bytes: for a container at 1000 it is read from bytes
    // 1005 to 1012.
    file.Seek(containerOffset + kPropertyBytes);
    const Bytes size = file.ReadExactly(sizeof(int64_t));
    return ByteReader(size).Read<int64_t>();
}

/// `archive` is the worker's own, opened when a task first needs it.
void Extract(ExtractionQueue::Task& task, std::optional<ZipDirectory>& archive) {
    int64_t offset = 0;
    if (task.isAndroid) {
        if (!archive) archive.emplace(task.inPath);
        const ZipDirectory::Entry* entry = archive->Find("assets/compressed/" + task.file);
        if (!entry) {
            task.error = "unfindinzip";
            return;
        }
        offset = archive->DataOffset(*entry);
    }
    // `needRename` stays false here, which tells the owner that there is nothing to move.
    if (FileExists(task.outPath)) return;

    MustCompressFileProcess* progress = task.mustDecompressProcess.get();
    // A negative size in the container leaves the listed size as the total.
    if (const int64_t size = DecodedSizeOf(task.inPath, offset); progress && size >= 0) progress->osize = size;
    MakeParentFolders(task.outPath);
    FileStream output(task.TemporaryPath(), FileStream::Mode::Create);
    DecodeContainer(task.inPath, offset, [&](ByteSpan block) {
        output.Write(block);
        if (progress) progress->size += std::ssize(block);
    });
    // Reached only after the whole container is decoded. The output closes on return, before the
    // owner can rename it.
    task.needRename = true;
}

}  // namespace

void ExtractionQueue::StartThread() {
    // One processor gives 2 workers, 6 give 4, and 12 give 6. Each holds a shared pointer, which
    // keeps the queue alive while it runs.
    for (int workers = std::clamp(Device::ProcessorCount() - 2, 2, 6); workers > 0; --workers) {
        ThreadPool().Post([self = shared_from_this()] { self->decompressThread(); });
    }
}

void ExtractionQueue::Add(Task task) { PushBack(taskList, std::move(task)); }
void ExtractionQueue::AddPrior(Task task) { PushBack(priorTaskList, std::move(task)); }
std::optional<ExtractionQueue::Task> ExtractionQueue::TakeFinished() { return PopFront(taskListForRelease); }

// Leaves out prior tasks, so they do not hold up the feeding of ordinary ones.
size_t ExtractionQueue::WaitingCount() {
    const std::lock_guard lock(m_Mutex);
    return taskList.size();
}

void ExtractionQueue::decompressThread() {
    std::optional<ZipDirectory> archive;
    for (bool running = true; running && !m_Closed;) {
        auto task = TakeWaiting();
        if (!task) {
            running = SleepFor(kIdlePause);
            continue;
        }
        try {
            Extract(*task, archive);
        } catch (const std::exception& error) {
            task->error = ErrorText::Of(error).ToString();
            // A failure ends this worker, but the task is still handed back below, so the owner
            // learns of the error.
            running = false;
        }
        PushBack(taskListForRelease, std::move(*task));
    }
}

std::optional<ExtractionQueue::Task> ExtractionQueue::TakeWaiting() {
    auto prior = PopFront(priorTaskList);
    return prior ? prior : PopFront(taskList);
}

std::optional<ExtractionQueue::Task> ExtractionQueue::PopFront(std::deque<Task>& tasks) {
    const std::lock_guard lock(m_Mutex);
    if (tasks.empty()) return std::nullopt;
    Task task = std::move(tasks.front());
    tasks.pop_front();
    return task;
}

void ExtractionQueue::PushBack(std::deque<Task>& tasks, Task task) {
    const std::lock_guard lock(m_Mutex);
    tasks.push_back(std::move(task));
}

}  // namespace noxa
