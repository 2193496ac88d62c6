#pragma once

#include <map>
#include <string>

#include "engine/core/bytes.h"
#include "engine/core/signature.h"

namespace noxa {

/// Reads a private key's PEM file; throws `Error`, naming the file, for anything else.
SigningKey ReadSigningKey(const std::string& path);

/// Writes `file` + ".sig": the detached signature of its exact bytes.
void SignFile(const SigningKey& key, const std::string& file);

/// Signs the version that a content server's tree offers: it writes the hash list of every file that the version's
/// file list names, as the tree holds it, and of each application package (by its name), then signs the file list,
/// the hash list and "version.json", in that order. Throws `Error` for a file that the tree lacks.
void SignServerVersion(const std::string& serverFolder, const SigningKey& key,
                       const std::map<std::string, Bytes>& applicationPackages = {});

}  // namespace noxa
