#pragma once

#include "engine/core/bytes.h"

namespace noxa {

/// CRC-64/WE: the ECMA-182 polynomial, not reflected, starting from and ending with all ones.
class CRC64 {
public:
    static constexpr uint64_t ResetValue = ~uint64_t{0};

    void Reset() { m_Value = ResetValue; }
    uint64_t Value() const { return m_Value ^ ResetValue; }

    /// Lower-cased, with one "?" for each character outside ASCII.
    void Update(std::string_view text);
    void Update(ByteSpan bytes);
    /// The last argument is an end position, not a length.
    void Update(ByteSpan bytes, size_t offset, size_t end);
    void Update(uint8_t byte);

private:
    uint64_t m_Value = ResetValue;
};

}  // namespace noxa
