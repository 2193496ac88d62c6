#include "engine/os/this_process.h"

#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include "engine/core/text.h"
#include "engine/os/files.h"

namespace noxa::this_process {

namespace {

thread_local std::string threadName;

}  // namespace

int Id() {
    return getpid();
}

std::string ExecutablePath() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

int64_t HeapBytesInUse() {
    const auto heap = mallinfo2();
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
}

int64_t HeapBytesReserved() {
    const auto heap = mallinfo2();
    return static_cast<int64_t>(heap.arena + heap.hblkhd);
}

int64_t ResidentBytes() {
    const auto pageCounts = text::Split(ReadTextFile("/proc/self/statm"), ' ');
    return text::ParseInt64(pageCounts.at(1)).value_or(0) * sysconf(_SC_PAGESIZE);
}

int ThreadId() {
    return gettid();
}

const std::string& ThreadName() {
    return threadName;
}

void SetThreadName(std::string name) {
    constexpr size_t kLongestSystemName = 15;
    pthread_setname_np(pthread_self(), name.substr(0, kLongestSystemName).c_str());
    threadName = std::move(name);
}

}  // namespace noxa::this_process
