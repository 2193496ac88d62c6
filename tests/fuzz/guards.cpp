/*
 * Watches a fuzzing process and, when an input crashes, hangs or allocates too much, names that
 * input, saves it and prints the command that repeats it. InstallGuards sets the limits and starts
 * a watcher thread; BeginInput and EndInput then bracket each input. The replaced global operator
 * new checks the caps, the watcher checks the time, and signal handlers or the address sanitizer's
 * callback catch crashes. All of them end in DescribeInput, which reports only the first fault.
 */
#include "fuzz/guards.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace noxa::fuzz {
namespace {

using Clock = std::chrono::steady_clock;

// Plain values, since the allocator reads them before main and from every thread.
constinit std::atomic<size_t> g_LargestAllocation{~size_t{0}};
// All bits set means no cap, since no size can be greater; that holds until InstallGuards runs.
constinit std::atomic<size_t> g_AllocationsPerInput{~size_t{0}};
// A running sum of the sizes requested during the input. Freeing does not lower it, so it limits
// total traffic and not memory held at one time.
constinit std::atomic<size_t> g_AllocatedThisInput{0};
constinit std::atomic<bool> g_InInput{false};
// Set by the first report and not cleared again.
constinit std::atomic<bool> g_Reporting{false};
// Microseconds on the steady clock, or 0 between inputs.
constinit std::atomic<int64_t> g_InputStarted{0};

struct CurrentInput {
    std::mutex mutex;
    std::string reader;
    uint64_t seed = 0;
    uint64_t index = 0;
    // A span, so the caller must keep the input's buffer alive until EndInput.
    ByteSpan bytes;
    std::string program;
    double secondsPerInput = 0;
};

CurrentInput& Current() {
    // Deliberately not destroyed: the detached watcher and the crash handlers may still need it
    // while the process exits.
    static CurrentInput& current = *new CurrentInput;
    return current;
}

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

/// Names the input and saves it; safe to call once from any thread, including while the process is dying.
void DescribeInput(const char* what) {
    // Only the first caller gets through. A fault reported here may go on to raise a signal or
    // trigger the sanitizer's callback, which would otherwise describe it again.
    if (g_Reporting.exchange(true)) return;
    CurrentInput& current = Current();
    if (!g_InInput) {
        std::fprintf(stderr, "noxa-fuzz: %s, outside any input\n", what);
        return;
    }
    char saved[256];
    // Reader "png", seed 7 and index 42 give fuzz-png-7-42.bin in the working folder.
    std::snprintf(saved, sizeof saved, "fuzz-%s-%llu-%llu.bin", current.reader.c_str(),
                  static_cast<unsigned long long>(current.seed), static_cast<unsigned long long>(current.index));
    if (FILE* file = std::fopen(saved, "wb")) {
        std::fwrite(current.bytes.data(), 1, current.bytes.size(), file);
        std::fclose(file);
    }
    std::fprintf(stderr,
                 "noxa-fuzz: FAULT: %s\n  reader %s, input %llu of seed %llu, %zu bytes, saved as %s\n"
                 "  again: %s --reader %s --seed %llu --first %llu --count 1\n",
                 what, current.reader.c_str(), static_cast<unsigned long long>(current.index),
                 static_cast<unsigned long long>(current.seed), current.bytes.size(), saved, current.program.c_str(),
                 current.reader.c_str(), static_cast<unsigned long long>(current.seed),
                 static_cast<unsigned long long>(current.index));
    std::fflush(stderr);
}

#if defined(__SANITIZE_ADDRESS__)
void OnDeath() {
    DescribeInput("the process died (see the report above)");
}
#else
void OnSignal(int signal) {
    DescribeInput(signal == SIGABRT ? "abort" : "a crash signal");
    // The default action must be back before the signal is raised again, or this handler would run
    // once more. The process then dies of the original signal, which its parent can see.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

void Watch() {
    while (true) {
        // A hang is noticed up to about 50 ms late, and later still if the machine is busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Read once into a local: if EndInput set the value to 0 between the check and the
        // subtraction, the elapsed time would come out huge.
        const int64_t started = g_InputStarted;
        if (!g_InInput || started == 0) continue;
        const double seconds = (Now() - started) / 1e6;
        if (seconds > Current().secondsPerInput) {
            ReportFault("a hang: one input has run for " + std::to_string(static_cast<int>(seconds)) + " s");
        }
    }
}

void* Allocate(size_t size, size_t alignment) {
    // Applies outside inputs as well, unlike the sum below.
    if (size > g_LargestAllocation) {
        ReportFault("an unbounded allocation: " + std::to_string(size) + " bytes at once");
    }
    // fetch_add returns the sum before this request, so the size is added again: with a cap of 100
    // and 60 already taken, a request for 50 gives 110 and is reported.
    if (g_InInput && g_AllocatedThisInput.fetch_add(size) + size > g_AllocationsPerInput) {
        g_AllocationsPerInput = ~size_t{0};  // The report allocates too.
        ReportFault("an unbounded allocation: more than " + std::to_string(g_AllocatedThisInput) +
                    " bytes for one input");
    }
    // malloc may return null for zero bytes, which operator new must not do, so one byte is asked
    // for. The aligned branch rounds up to a multiple of the alignment: 100 bytes at 64 become
    // 128.
    void* memory = alignment <= alignof(std::max_align_t)
                       ? std::malloc(size == 0 ? 1 : size)
                       : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!memory) throw std::bad_alloc();
    return memory;
}

// Only a failed system allocation becomes null here. Going over a cap still ends the process.
void* AllocateNoThrow(size_t size, size_t alignment) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// Call once, before the first input. The program name and time limit are stored before the watcher
// starts, so the thread reads finished values.
void InstallGuards(const Limits& limits) {
    CurrentInput& current = Current();
    current.program = limits.program;
    current.secondsPerInput = limits.secondsPerInput;
    g_LargestAllocation = limits.largestAllocation;
    g_AllocationsPerInput = limits.allocationsPerInput;
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(&OnDeath);
#else
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, &OnSignal);
#endif
    std::thread(&Watch).detach();
}

void BeginInput(const std::string& reader, uint64_t seed, uint64_t index, ByteSpan input) {
    CurrentInput& current = Current();
    {
        const std::scoped_lock lock(current.mutex);
        // The name is copied only when the reader changes.
        if (current.reader != reader) current.reader = reader;
        current.seed = seed;
        current.index = index;
        current.bytes = input;
    }
    // The sum and the start time are reset before the flag goes up, so the allocator and the
    // watcher do not judge the new input by the old one's numbers.
    g_AllocatedThisInput = 0;
    g_InputStarted = Now();
    g_InInput = true;
}

void EndInput() {
    // The flag goes down first, the reverse of BeginInput.
    g_InInput = false;
    g_InputStarted = 0;
}

// Does not return. The input has been described by then, so SIGABRT gets its default action back
// and the abort does not pass through OnSignal.
void ReportFault(const std::string& what) {
    DescribeInput(what.c_str());
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace noxa::fuzz

// Every allocation of the program goes through the caps.
void* operator new(size_t size) {
    // An alignment of 0 selects the plain malloc branch.
    return noxa::fuzz::Allocate(size, 0);
}
void* operator new[](size_t size) {
    return noxa::fuzz::Allocate(size, 0);
}
void* operator new(size_t size, std::align_val_t alignment) {
    return noxa::fuzz::Allocate(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return noxa::fuzz::Allocate(size, static_cast<size_t>(alignment));
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return noxa::fuzz::AllocateNoThrow(size, 0);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return noxa::fuzz::AllocateNoThrow(size, 0);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return noxa::fuzz::AllocateNoThrow(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return noxa::fuzz::AllocateNoThrow(size, static_cast<size_t>(alignment));
}
// Memory from malloc and from aligned_alloc is released by the same free, so every form of delete
// can ignore its size and alignment.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

#if defined(__SANITIZE_ADDRESS__)
// Allocations by C libraries are capped too, and the report is enough without a leak check at the end.
extern "C" const char* __asan_default_options() {
    // Here max_allocation_size_mb caps one allocation at 512 MB and hard_rss_limit_mb the whole
    // process at 6144 MB. With allocator_may_return_null=0 a refused request is fatal instead of
    // returning null, and handle_abort=1 sends aborts through the sanitizer's report, and so to
    // OnDeath.
    return "max_allocation_size_mb=512:allocator_may_return_null=0:detect_leaks=0:hard_rss_limit_mb=6144:handle_abort="
           "1";
}
#endif
