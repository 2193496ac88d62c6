/*
 * Carries buffers between the socket threads and the main thread, through pools and event rings. A
 * poster takes a buffer from a pool, fills it and queues it with its code; released buffers go
 * back to the pool they came from.
 */
#include "framework/network/network_queues.h"

#include "engine/core/threads.h"

namespace noxa {

SharedBuffer BufferPool::Alloc() {
    SharedBuffer buffer = m_Free.Dequeue();
    if (!buffer) return std::make_shared<ByteBuffer>();
    // Pooled buffers are marked as away. The mark is cleared here so that `PostBuffer` accepts the
    // buffer on this thread.
    if (MainThread::IsCurrent()) buffer->TakeBack();
    return buffer;
}

void BufferPool::Free(SharedBuffer buffer) {
    // `SendAway` answers false for a buffer given up before, so a second call cannot put it in the
    // pool twice.
    if (buffer && buffer->SendAway()) Recycle(std::move(buffer));
}

void BufferPool::Recycle(SharedBuffer buffer) {
    if (buffer->PrepareForReuse(m_LargestKept)) m_Free.Enqueue(std::move(buffer));
}

void EventQueue::Post(int code, ByteSpan content) {
    SharedBuffer buffer = buffers.Alloc();
    buffer->WriteRawBuffer(content);
    buffer->SeekFromBegin(0);
    PostBuffer(code, std::move(buffer));
}

void EventQueue::PostBuffer(int code, SharedBuffer buffer) {
    if (buffer && MainThread::IsCurrent() && !buffer->SendAway()) throw Error("The buffer has been handed back already");
    events.Enqueue(QueuedEvent{.cmd = code, .byteBuffer = std::move(buffer)});
}

void EventQueue::PostSlices(int code, ByteSpan run, std::span<const uint32_t> lengths) {
    if (lengths.empty()) return;
    SharedBuffer batch = batches.Alloc();
    batch->WriteRawBuffer(run);
    ByteBuffer* const slices = batch.get();
    uint32_t offset = 0;
    // Lengths 20, 12 and 30 give offsets 0, 20 and 32. With room for only two events, `last` is
    // true for the second, so the batch still has its holder and the third message is dropped.
    events.EnqueueEach(lengths.size(), [&](size_t i, bool last) {
        return QueuedEvent{.cmd = code,
                           .byteBuffer = last ? std::move(batch) : nullptr,
                           .slices = slices,
                           .offset = std::exchange(offset, offset + lengths[i]),
                           .length = lengths[i]};
    });
}

void EventQueue::ReleaseSlice(SharedBuffer batch) {
    // The last slice: the thread that posted has let go of it, and no other holds it.
    if (!batch || batch.use_count() > 1) return;
    batch->SendAway();  // A new one was not away yet.
    batches.Recycle(std::move(batch));
}

}  // namespace noxa
