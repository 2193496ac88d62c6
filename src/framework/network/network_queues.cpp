#include "framework/network/network_queues.h"

#include "engine/core/threads.h"

namespace noxa {

SharedBuffer BufferPool::Alloc() {
    SharedBuffer buffer = m_Free.Dequeue();
    if (!buffer) return std::make_shared<ByteBuffer>();
    if (MainThread::IsCurrent()) buffer->TakeBack();
    return buffer;
}

void BufferPool::Free(SharedBuffer buffer) {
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
    events.Enqueue(SocketCommandBody{code, std::move(buffer)});
}

}  // namespace noxa
