#pragma once

#include <functional>
#include <vector>

#include "engine/core/bytes.h"

namespace noxa {

/// Cuts the server's byte stream into frames, each of which begins with its whole length in four big-endian bytes.
/// Bytes of a frame that has not wholly arrived are kept for the next call; the store grows to fit a long frame.
class FrameAssembler {
public:
    /// The whole frames of one commit, which lie one after another in `run` with these lengths. One call for many
    /// frames keeps a busy stream cheap.
    using Sink = std::function<void(ByteSpan run, std::span<const uint32_t> lengths)>;

    static constexpr int kLongestFrame = 64 << 20;

    explicit FrameAssembler(size_t capacity = 131072);

    /// Where the next bytes of the stream go. Never empty.
    std::span<uint8_t> Space() { return std::span(m_Bytes).subspan(m_Held); }
    size_t Capacity() const { return m_Bytes.size(); }

    /// Takes `count` bytes that were written to `Space()`, and hands the whole frames to `sink`. Throws `Error` for a
    /// length that no frame can have, after which the stream cannot be followed; the frames before it are handed on.
    void Commit(size_t count, const Sink& sink);

private:
    Bytes m_Bytes;
    size_t m_Held = 0;
    std::vector<uint32_t> m_Lengths;
};

/// Hands each frame of a datagram to `sink`; a frame never spans datagrams. One that is too short or does not fit
/// ends the datagram.
void CutDatagram(ByteSpan datagram, const std::function<void(ByteSpan frame)>& sink);

}  // namespace noxa
