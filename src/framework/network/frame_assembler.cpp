/*
 * Turns a stream that arrives in arbitrary pieces into whole frames, and cuts datagrams separately
 * without keeping anything. A caller fills Space, then calls Commit, which hands on the finished
 * frames and moves the unfinished rest to the front for the next round.
 */
#include "framework/network/frame_assembler.h"

#include <bit>

#include "engine/core/byte_order.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "framework/network/protocal.h"

namespace noxa {

FrameAssembler::FrameAssembler(size_t capacity) : m_Bytes(capacity) {
    // As many frames as the store can hold, so that cutting never allocates.
    m_Lengths.reserve(capacity / kFrameHeaderLength);
}

void FrameAssembler::Commit(size_t count, const Sink& sink) {
    if (count > Space().size()) throw Error("More bytes were taken than there was room for");
    ByteSpan rest(m_Bytes.data(), m_Held + count);
    const auto handOn = [&] {
        // The run is all that has been cut off so far: 30 bytes held, 200 new and 50 left over
        // give a run of 180.
        if (!m_Lengths.empty()) sink({m_Bytes.data(), m_Held + count - rest.size()}, m_Lengths);
        m_Lengths.clear();
    };
    size_t unfinished = 0;
    while (rest.size() >= sizeof(int32_t)) {
        const auto length = LoadBigEndian<int32_t>(rest.data());
        if (length < kFrameHeaderLength || length > kLongestFrame) {
            handOn();
            m_Held = 0;
            throw Error(Format("A frame cannot have {0} bytes", length));
        }
        if (rest.size() < static_cast<size_t>(length)) {
            unfinished = length;
            break;
        }
        m_Lengths.push_back(length);
        rest = rest.subspan(length);
    }
    handOn();
    // Only after the sink has returned, because its view lies in the bytes overwritten here.
    std::memmove(m_Bytes.data(), rest.data(), rest.size());
    m_Held = rest.size();
    // A frame of 200000 bytes enlarges a store of 131072 to 262144. This keeps Space from ever
    // being empty, and makes spans taken from it earlier invalid.
    if (unfinished > m_Bytes.size()) m_Bytes.resize(std::bit_ceil(unfinished));
}

void CutDatagram(ByteSpan datagram, const std::function<void(ByteSpan frame)>& sink) {
    ByteSpan rest = datagram;
    while (rest.size() >= kFrameHeaderLength) {
        const auto length = ByteReader(rest, std::endian::big).Read<uint32_t>();
        // A length of 0 has to stop here, or the loop would never advance.
        if (length < kFrameHeaderLength || length > rest.size()) return;
        sink(rest.first(length));
        rest = rest.subspan(length);
    }
}

}  // namespace noxa
