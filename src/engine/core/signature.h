#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/bytes.h"

namespace noxa {

/// An Ed25519 public key, which tells whether a detached signature was made by its private half.
class VerifyingKey {
public:
    /// From the PEM text of a public key ("BEGIN PUBLIC KEY"); throws `Error` for anything else.
    static VerifyingKey FromPem(std::string_view pem);

    /// Whether `signature` is this key's over exactly `message`. Any other length of signature is false.
    bool Verifies(ByteSpan message, ByteSpan signature) const;

private:
    explicit VerifyingKey(std::shared_ptr<void> key) : m_Key(std::move(key)) {}

    std::shared_ptr<void> m_Key;
};

/// An Ed25519 private key, for the publisher's tools. It is never part of what a client holds.
class SigningKey {
public:
    static constexpr size_t kSignatureLength = 64;
    using Signature = std::array<uint8_t, kSignatureLength>;

    /// From the PEM text of a private key ("BEGIN PRIVATE KEY"); throws `Error` for anything else.
    static SigningKey FromPem(std::string_view pem);

    Signature Sign(ByteSpan message) const;
    /// The PEM text of the public half, which `VerifyingKey::FromPem` reads.
    std::string PublicPem() const;

private:
    explicit SigningKey(std::shared_ptr<void> key) : m_Key(std::move(key)) {}

    std::shared_ptr<void> m_Key;
};

}  // namespace noxa
