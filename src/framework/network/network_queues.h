#pragma once

#include <climits>

#include "engine/core/service.h"
#include "framework/facade/socket_command.h"
#include "framework/network/byte_buffer.h"
#include "framework/network/ring_buffer.h"

namespace noxa {

inline constexpr size_t kNetworkRingCapacity = 8192;

/// One network event: a code of `Protocal`, and its buffer.
using SocketCommandBody = SocketCommand::SocketCommandBody;

/// Message buffers for reuse. Any thread may use it.
class BufferPool {
public:
    explicit BufferPool(int largestKept = INT_MAX) : m_LargestKept(largestKept) {}

    SharedBuffer Alloc();
    /// For the main thread, which may have given the buffer up before; that is harmless.
    void Free(SharedBuffer buffer);
    /// For a buffer that is away already.
    void Recycle(SharedBuffer buffer);

private:
    int m_LargestKept;
    RingBuffer<SharedBuffer> m_Free{kNetworkRingCapacity};
};

/// An event on its way. The messages of one receive travel as slices of one buffer, so that a burst of them takes one
/// buffer and one copy, and the main thread reads them in the order in which they lie in memory.
///
/// Only the last slice of a buffer holds it, in `byteBuffer`: the others come out of the queue before it, and so need
/// no count of their own, which two threads would otherwise change for every message.
struct QueuedEvent {
    bool IsSlice() const { return length > 0; }

    int cmd = 0;
    SharedBuffer byteBuffer;
    ByteBuffer* slices = nullptr;  // The buffer that a slice lies in.
    uint32_t offset = 0;
    uint32_t length = 0;  // 0: the event has the whole buffer.
};

/// The events of one transport on their way to the main thread. A full queue drops the event. Records are held in the
/// ring by value, so they need no pool.
struct EventQueue {
    /// Posts an event with a pooled buffer that holds `content` and stands at its start.
    void Post(int code, ByteSpan content = {});
    /// Posts a buffer of the caller's, who gives it up.
    void PostBuffer(int code, SharedBuffer buffer);
    /// Posts one event for each message of `run`, in which they lie one after the other with the given lengths.
    void PostSlices(int code, ByteSpan run, std::span<const uint32_t> lengths);
    /// For the main thread, done with a slice; `batch` is empty but for the last one of its buffer.
    void ReleaseSlice(SharedBuffer batch);

    BufferPool buffers;
    /// Of slices; they never reach the scripts. One that grew for a rare large frame does not keep its memory.
    BufferPool batches{128 << 10};
    RingBuffer<std::optional<QueuedEvent>> events{kNetworkRingCapacity};
};

/// All that the socket threads share with the main thread.
struct NetworkQueues {
    static NetworkQueues& Get() { return Service<NetworkQueues>(); }

    EventQueue tcp;
    EventQueue udp;
    /// A rare large message does not keep its memory.
    BufferPool sendBuffers{5120};
};

}  // namespace noxa
