#include "engine/core/signature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "engine/core/error.h"

namespace noxa {
namespace {

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

Bio ReadingBio(std::string_view pem) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    if (!bio) throw Error("Out of memory for a key");
    return bio;
}

std::shared_ptr<void> Ed25519Only(EVP_PKEY* key, const char* kind) {
    std::shared_ptr<void> owned(key, [](void* held) { EVP_PKEY_free(static_cast<EVP_PKEY*>(held)); });
    if (!key || EVP_PKEY_id(key) != EVP_PKEY_ED25519) throw Error(std::string("This is not an Ed25519 ") + kind);
    return owned;
}

EVP_PKEY* Key(const std::shared_ptr<void>& key) {
    return static_cast<EVP_PKEY*>(key.get());
}

DigestContext NewContext() {
    DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context) throw Error("Out of memory for a signature");
    return context;
}

}  // namespace

VerifyingKey VerifyingKey::FromPem(std::string_view pem) {
    const Bio bio = ReadingBio(pem);
    return VerifyingKey(Ed25519Only(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), "public key"));
}

bool VerifyingKey::Verifies(ByteSpan message, ByteSpan signature) const {
    if (signature.size() != SigningKey::kSignatureLength) return false;
    const DigestContext context = NewContext();
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, Key(m_Key)) != 1) return false;
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

SigningKey SigningKey::FromPem(std::string_view pem) {
    const Bio bio = ReadingBio(pem);
    return SigningKey(Ed25519Only(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), "private key"));
}

SigningKey::Signature SigningKey::Sign(ByteSpan message) const {
    const DigestContext context = NewContext();
    Signature signature{};
    size_t length = signature.size();
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, Key(m_Key)) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &length, message.data(), message.size()) != 1 ||
        length != signature.size()) {
        throw Error("Signing failed");
    }
    return signature;
}

std::string SigningKey::PublicPem() const {
    const Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), Key(m_Key)) != 1) throw Error("Cannot write the public key");
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(length));
}

}  // namespace noxa
