/*
 * Computes CRC-32 through zlib, and MD5 and SHA-256 through OpenSSL's EVP digests. Each hasher
 * owns one digest context for its whole life: the constructor starts it, `Add` feeds it block by
 * block and `Finish` closes it, so nothing can be added after that. The static helpers run this
 * sequence over one span or over a file.
 */
#include "engine/core/hash.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>

#include "engine/core/error.h"

namespace noxa {

// The empty case must not reach zlib: for a null buffer `crc32_z` answers its start value 0, which
// would lose `previous`.
uint32_t Crc32(ByteSpan bytes, uint32_t previous) {
    return bytes.empty() ? previous : crc32_z(previous, bytes.data(), bytes.size());
}

Md5::Digest Md5::Of(ByteSpan bytes) {
    Md5 md5;
    md5.Add(bytes);
    return md5.Finish();
}

Md5::Md5() : m_Context(EVP_MD_CTX_new(), [](void* context) { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context)); }) {
    if (!EVP_DigestInit(static_cast<EVP_MD_CTX*>(m_Context.get()), EVP_md5())) throw Error("MD5 is not available");
}

void Md5::Add(ByteSpan bytes) {
    EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_Context.get()), bytes.data(), bytes.size());
}

Md5::Digest Md5::Finish() {
    Digest digest{};
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_Context.get()), digest.data(), nullptr);
    return digest;
}

Sha256::Digest Sha256::Of(ByteSpan bytes) {
    Sha256 sha;
    sha.Add(bytes);
    return sha.Finish();
}

Sha256::Digest Sha256::OfFile(const std::string& path) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) throw Error("Cannot read " + path);
    Sha256 sha;
    std::array<uint8_t, 64 * 1024> block{};
    // `fread` answers 0 both at the end and on a failure, which is why `ferror` is asked
    // afterwards. A file of 70000 bytes gives blocks of 65536 and 4464, and only the filled part
    // is hashed.
    while (const size_t count = std::fread(block.data(), 1, block.size(), file.get()))
        sha.Add(ByteSpan(block).first(count));
    if (std::ferror(file.get())) throw Error("Cannot read " + path);
    return sha.Finish();
}

Sha256::Sha256()
    : m_Context(EVP_MD_CTX_new(), [](void* context) { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context)); }) {
    if (!EVP_DigestInit(static_cast<EVP_MD_CTX*>(m_Context.get()), EVP_sha256()))
        throw Error("SHA-256 is not available");
}

void Sha256::Add(ByteSpan bytes) {
    EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_Context.get()), bytes.data(), bytes.size());
}

Sha256::Digest Sha256::Finish() {
    Digest digest{};
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_Context.get()), digest.data(), nullptr);
    return digest;
}

}  // namespace noxa
