#pragma once

#include <string>
#include <string_view>

#include "engine/core/bytes.h"
#include "engine/core/task.h"

namespace noxa {

/// How the client knows that an update comes from its publisher.
///
/// The publisher signs "version.json", each version's "filelist.json" and its hash list: a detached Ed25519 signature
/// over the file's exact bytes lies beside it, in a file named after it with ".sig" added. The public key is
/// "update_key.pem" at the top of the installed package. That is the only key that counts: nothing from the data
/// folder or from a mirror can bring another, and a package without one takes no update at all.
struct UpdateSignature {
    static constexpr const char* KeyFileName = "update_key.pem";
    static constexpr const char* Extension = ".sig";

    /// Throws `Error`, naming `what`, unless the installed package's key made `signature` over exactly `content`.
    static void Check(ByteSpan content, ByteSpan signature, std::string_view what);
    /// Fetches the signature from beside `url`, checks `content` with it and answers it; throws `Error` otherwise.
    static Task<Bytes> CheckRemote(std::string url, Bytes content);

    struct Signed {
        Bytes content;
        Bytes signature;
    };
    /// Fetches `url` and its signature, and answers both once they verify; throws `Error` otherwise.
    static Task<Signed> FetchSigned(std::string url);
    /// Reads a file and its signature; throws `Error` unless they verify.
    static Bytes ReadSigned(const std::string& path);
};

}  // namespace noxa
