#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/bytes.h"
#include "engine/core/hash.h"
#include "engine/core/task.h"

namespace noxa {

class GP_FileListHandle;

/// "filelist.sha256" beside a version's "filelist.json": the SHA-256 of every file of the version as a mirror serves
/// it, by its path on the mirror (its version folder, "/" and its relative path), and of the application package by
/// its file name. Its lines are those of `sha256sum`: 64 lower-case hexadecimal digits, two spaces and the path.
///
/// A CRC-32 can be forged to order, so it is this list, signed, that says which bytes a file must have.
class FileHashes {
public:
    static constexpr const char* FileName = "filelist.sha256";

    /// Throws `Error` for a line of another form, or a path that is listed twice.
    static FileHashes Parse(ByteSpan text);
    /// Fetches the list beside a version's file list (`listUrl`) and its signature; throws `Error` unless they verify.
    static Task<FileHashes> Download(std::string listUrl);
    /// The signed list beside `listPath`, or none if it is missing or does not verify, which is logged.
    static std::optional<FileHashes> LoadBeside(const std::string& listPath);

    void Add(std::string path, const Sha256::Digest& digest);
    /// Empty if the path is not listed.
    std::string Find(std::string_view path) const;
    /// Sorted by path, as the publisher writes it.
    Bytes Text() const;

    /// Writes the list and the signature that it came with beside `listPath`. Nothing if it came without one.
    void SaveBeside(const std::string& listPath) const;
    /// The signature that it was loaded with, if it was.
    const Bytes& Signature() const { return m_Signature; }

private:
    std::map<std::string, std::string, std::less<>> m_Digests;
    Bytes m_Signed;
    Bytes m_Signature;
};

}  // namespace noxa
